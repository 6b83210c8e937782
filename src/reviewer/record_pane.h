#pragma once

#include <QScrollBar>
#include <QWidget>
#include <optional>

#include "review/beat_point_name.h"
#include "review/record_figure.h"
#include "review/record_layout.h"

namespace examview {

class ExamReview;

// The record on one time axis, its beats' points marked: zoomed by the wheel (about the pointer)
// or the keys + and -, scrolled by dragging the curves, the keys and the scroll bar. A point of a
// beat (Q, B, C, X) is dragged along its curve, landing on a sample; the chosen point moves one
// sample with the keys ← and →. The beat under the pointer is highlighted.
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
    QPoint pointPosition(std::size_t beat, BeatPointName point) const;

    // The point chosen by a click on it, which the keys move; nothing when none is.
    struct ChosenPoint {
        std::size_t beat;
        BeatPointName point;
    };
    const std::optional<ChosenPoint>& chosenPoint() const { return m_chosenPoint; }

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
    void syncScrollBar();

    ExamReview& m_review;
    RecordView m_view;
    QScrollBar* m_scrollBar;
    std::optional<std::size_t> m_hoveredBeat;
    std::optional<std::size_t> m_chosenBeat;
    std::optional<ChosenPoint> m_chosenPoint;
    bool m_draggingPoint = false;
    // A drag of the curves: where it started and the view then.
    std::optional<int> m_panStartX;
    RecordView m_panStartView;
};

}  // namespace examview
