#pragma once

#include <QScrollBar>
#include <QWidget>
#include <optional>

#include "beats/beat_analysis.h"
#include "beats/beat_point.h"
#include "review_page/record_figure.h"
#include "review_page/record_layout.h"

namespace examview {

class ExamReview;

// The record on one time axis, its beats' points marked: zoomed by the wheel (about the pointer)
// or the keys + and -, scrolled by dragging the curves, the keys and the scroll bar. A point of a
// beat (Q, R, B, C, X) is dragged along its curve, landing on a sample, or chosen by its letter
// (pane_keys.h); the chosen point moves one sample with the keys ← and →, five with Shift, and S
// snaps it. The letter of a point the beat lacks places it where the next click lands; so does
// the R of a beat being added (startAddingBeat). Space goes to the next beat, N to the next
// rejected one, D to the next in doubt (Shift: the one before). The beat under the pointer is
// highlighted.
class RecordPane : public QWidget {
    Q_OBJECT

  public:
    explicit RecordPane(ExamReview& review, QWidget* parent = nullptr);

    const RecordView& view() const { return m_view; }
    void setView(const RecordView& view);
    // Shows `seconds` of the record from where the view starts now.
    void setSpanSeconds(double seconds);
    void setDeltaZShown(bool shown);
    void zoom(double factor);
    // Brings beat `beat` into the view when it is not and chooses it.
    void showBeat(std::size_t beat);
    std::optional<std::size_t> chosenBeat() const { return m_chosenBeat; }
    // Where a point of a beat lies in the widget, for whoever points at it.
    QPoint pointPosition(std::size_t beat, BeatPoint point) const;

    // The point chosen by a click on it or its letter, which the keys move; nothing when none is.
    struct ChosenPoint {
        std::size_t beat;
        BeatPoint point;
    };
    const std::optional<ChosenPoint>& chosenPoint() const { return m_chosenPoint; }
    // The next click on the record adds a beat with its R there; Esc gives up.
    void startAddingBeat();
    // Where a sample of the record lies across the widget.
    int xOfSample(int sample) const;

  signals:
    void beatChosen(std::size_t beat);
    // The samples shown changed: zoomed, scrolled or the span chosen.
    void viewChanged();
    // A point was chosen or let go.
    void pointChosen();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    Box figureBox() const;
    RecordLayout layout() const;
    RecordFigure figure() const;
    void choose(std::optional<std::size_t> beat);
    void choosePoint(std::optional<ChosenPoint> point);
    // Chooses `point` of the chosen beat, as its letter does: to be placed by the next click when
    // the beat lacks it.
    void chooseLetter(BeatPoint point);
    // Goes to the next beat (`direction` 1) or the one before (-1) that `wanted` holds for,
    // keeping the point chosen.
    void stepToBeat(int direction, bool (*wanted)(const Beat&));
    // Goes to the beat after the chosen one (`direction` 1) in the order of doubt, the most
    // doubtful first, or the one before it (-1); ties in the order of the record.
    void stepByDoubt(int direction);
    // Shows and chooses `beat`, keeping the point chosen.
    void goToBeat(std::size_t beat);
    void syncScrollBar();

    ExamReview& m_review;
    RecordView m_view;
    QScrollBar* m_scrollBar;
    std::optional<std::size_t> m_hoveredBeat;
    std::optional<std::size_t> m_chosenBeat;
    std::optional<ChosenPoint> m_chosenPoint;
    bool m_draggingPoint = false;
    // What the next click does besides choosing: places the chosen point the beat lacks, or adds
    // a beat.
    enum class Placing { Nothing, Point, Beat } m_placing = Placing::Nothing;
    // A drag of the curves: where it started and the view then.
    std::optional<int> m_panStartX;
    RecordView m_panStartView;
};

}  // namespace examview
