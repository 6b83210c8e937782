#include "reviewer/point_legend.h"

#include <QPainter>

#include "canvas/canvas_recording.h"
#include "qt/painter_canvas.h"
#include "qt/review_output.h"
#include "review/beat_figures.h"
#include "review/page_drawing.h"
#include "review/review_text.h"
#include "reviewer/figure_painting.h"

namespace examview {

namespace {

constexpr int kHeightPixels = 22;
constexpr int kTextPixels = 13;
constexpr int kMarkHalfPixels = 3;
constexpr int kGapPixels = 12;

struct PointEntry {
    BeatPointName point;
    const char* name;
};

constexpr PointEntry kPoints[] = {{BeatPointName::Q, "начало QRS"},
                                  {BeatPointName::R, "пик R"},
                                  {BeatPointName::B, "открытие аортального клапана"},
                                  {BeatPointName::C, "(dZ/dt)max"},
                                  {BeatPointName::X, "закрытие аортального клапана"}};

// Draws the legend along a line `height` high from x = 0; returns how wide it came out.
int drawLegend(PageCanvas& canvas, int height) {
    const int middle = height / 2;
    const TextStyle letter{kTextPixels, true, TextAlign::Left};
    const TextStyle plain{kTextPixels, false, TextAlign::Left};
    const int textTop = middle - kTextPixels * 3 / 5;
    int x = 2;
    for (const PointEntry& entry : kPoints) {
        const Colour colour = pointColour(entry.point);
        drawPointMark(canvas, x + kMarkHalfPixels, middle, kMarkHalfPixels, colour);
        x += 2 * kMarkHalfPixels + 4;
        writeText(canvas, x, textTop, pointLetter(entry.point), letter, colour);
        x += canvas.textWidth(pointLetter(entry.point)) + 3;
        writeText(canvas, x, textTop, entry.name, plain, Colour::Black);
        x += canvas.textWidth(entry.name) + kGapPixels;
    }
    const std::pair<Colour, const char*> shades[] = {{Colour::PaleBlue, "удар под указателем"},
                                                     {Colour::PaleRed, "отклонён или отложен"}};
    for (const auto& [colour, name] : shades) {
        canvas.fillRect(x, middle - kTextPixels / 2, x + kTextPixels, middle + kTextPixels / 2,
                        colour);
        x += kTextPixels + 4;
        writeText(canvas, x, textTop, name, plain, Colour::Black);
        x += canvas.textWidth(name) + kGapPixels;
    }
    return x;
}

}  // namespace

PointLegend::PointLegend(QWidget* parent) : QWidget(parent) {
    CanvasRecording measured(textMeasureOf(reviewFont()));
    m_width = drawLegend(measured, kHeightPixels);
    setFixedHeight(kHeightPixels);
    setMinimumWidth(m_width);
}

QSize PointLegend::sizeHint() const {
    return QSize(m_width, kHeightPixels);
}

void PointLegend::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintFigure(painter, [&](PageCanvas& canvas) {
        canvas.setBrushStyle(BrushStyle::Clear);
        drawLegend(canvas, height());
    });
}

}  // namespace examview
