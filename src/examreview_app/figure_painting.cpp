/*
 * Draws figures for the screen in two passes: the drawing is first recorded, with text measured in
 * the review font, then played onto the painter in that same font.
 */
#include "examreview_app/figure_painting.h"

#include "canvas/canvas_recording.h"
#include "qt/painter_canvas.h"
#include "qt/review_output.h"

namespace examview {

namespace {

constexpr double kMmPerInch = 25.4;

}  // namespace

ReviewPage screenPage(const QPaintDevice& device, int widthDots, int heightDots) {
    // At 96 dpi this is 96 / 25.4, about 3.78 dots a millimetre.
    return ReviewPage{widthDots, heightDots, device.logicalDpiX() / kMmPerInch};
}

void paintFigure(QPainter& painter, const std::function<void(PageCanvas&)>& draw) {
    const QFont font = reviewFont();
    CanvasRecording drawn(textMeasureOf(font));
    draw(drawn);
    PainterCanvas(font).play(drawn, painter);
}

}  // namespace examview
