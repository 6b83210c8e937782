#pragma once

#include <QWidget>
#include <optional>

#include "beats/beat_point.h"
#include "review_page/average_figure.h"

namespace examview {

class ExamReview;

// The averaged beat, large, with its points: a point (Q, B, C, X) is dragged along its curve,
// landing on a sample of the average, and the chosen point moves one sample with ← and →.
class AveragePane : public QWidget {
    Q_OBJECT

  public:
    explicit AveragePane(ExamReview& review, QWidget* parent = nullptr);

    // Where a point of the averaged beat lies in the widget, for whoever points at it.
    QPoint pointPosition(BeatPoint point) const;
    // The point chosen by a click on it, which the keys move; nothing when none is.
    std::optional<BeatPoint> chosenPoint() const { return m_chosenPoint; }

  signals:
    // A point was chosen or let go.
    void pointChosen();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    Box figureBox() const;
    AverageFigure figure() const;

    ExamReview& m_review;
    std::optional<BeatPoint> m_chosenPoint;
    bool m_dragging = false;
};

}  // namespace examview
