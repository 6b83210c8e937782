/*
 * Draws the averaged beat and turns mouse and key input into moves of its points. Painting and
 * hit-testing build the figure and its layout in the same way from the current analysis and widget
 * size, so a click is judged by the geometry on screen. The pane itself holds just the chosen
 * point and whether a drag is on; moves go to ExamReview, whose changed signal brings the repaint.
 */
#include "examreview_app/average_pane.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "examreview_app/exam_review.h"
#include "examreview_app/figure_painting.h"
#include "examreview_app/pane_keys.h"
#include "review_page/beat_figures.h"

namespace examview {

namespace {

constexpr int kReachPixels = 8;
// Room for the labels of the time axis that stand centred on its ends.
constexpr int kMarginPixels = 16;

}  // namespace

AveragePane::AveragePane(ExamReview& review, QWidget* parent) : QWidget(parent), m_review(review) {
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(300, 240);
    connect(&m_review, &ExamReview::changed, this, qOverload<>(&QWidget::update));
}

Box AveragePane::figureBox() const {
    return Box{kMarginPixels, kMarginPixels, width() - kMarginPixels, height() - kMarginPixels};
}

AverageFigure AveragePane::figure() const {
    AverageFigure figure =
        averageFigureOf(m_review.analysis().average, m_review.analysis().summary.accepted);
    for (AveragePoint& point : figure.points) {
        // With nothing chosen the empty optional equals no point, so none is emphasised.
        point.emphasised = m_chosenPoint == point.point;
    }
    return figure;
}

QPoint AveragePane::pointPosition(BeatPoint name) const {
    const AverageFigure drawn = figure();
    const AverageLayout layout(screenPage(*this, width(), height()), figureBox(), drawn);
    for (const AveragePoint& point : drawn.points) {
        if (point.point == name) {
            return QPoint(layout.time().at(point.ms), layout.yOf(point));
        }
    }
    // The figure may lack the point; the answer then lies outside the widget.
    return QPoint(-1, -1);
}

void AveragePane::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const AverageFigure drawn = figure();
    const ReviewPage page = screenPage(*this, width(), height());
    paintFigure(painter, [&](PageCanvas& canvas) {
        canvas.setBrushStyle(BrushStyle::Clear);
        drawAverageFigure(canvas, page, figureBox(), drawn);
    });
}

void AveragePane::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const AverageFigure drawn = figure();
    const AverageLayout layout(screenPage(*this, width(), height()), figureBox(), drawn);
    const QPoint at = event->position().toPoint();
    const AveragePoint* point = averagePointNear(drawn, layout, at.x(), at.y(), kReachPixels);
    // Cleared before the hit is looked at, so a click on an empty spot lets the point go;
    // pointChosen is emitted either way.
    m_chosenPoint.reset();
    if (point != nullptr) {
        m_chosenPoint = point->point;
        m_dragging = true;
        // The point is sent its own place, which changes nothing but opens a new undo run: the
        // moves that follow join into one step and not into the drag before. `point` leads into
        // the local `drawn`, so it outlives a change of the analysis.
        m_review.moveAveragePoint(point->point, point->ms, MoveKind::DragStart);
    }
    update();
    emit pointChosen();
}

void AveragePane::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging || !m_chosenPoint) {
        return;
    }
    const AverageFigure drawn = figure();
    const AverageLayout layout(screenPage(*this, width(), height()), figureBox(), drawn);
    m_review.moveAveragePoint(*m_chosenPoint, layout.msAt(static_cast<int>(event->position().x())),
                              MoveKind::DragMove);
}

void AveragePane::mouseReleaseEvent(QMouseEvent*) {
    // The button is not asked, so the release of any one ends the drag. The point stays chosen for
    // the keys.
    m_dragging = false;
}

void AveragePane::keyPressEvent(QKeyEvent* event) {
    // A nudge with no point chosen falls through to QWidget, which ignores the event and so leaves
    // it to the parent.
    if (const std::optional<int> samples = nudgeOf(*event); samples && m_chosenPoint) {
        m_review.nudgeAveragePoint(*m_chosenPoint, *samples);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        m_chosenPoint.reset();
        update();
        emit pointChosen();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace examview
