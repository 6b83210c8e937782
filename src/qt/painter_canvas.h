#pragma once

#include <QFont>
#include <QPainter>

#include "canvas/canvas_recording.h"
#include "canvas/page_canvas.h"
#include "print/page_geometry.h"

namespace examview {

// What a print device reports of its page: printable area and resolution, in its own dots.
PrintDevice printDeviceOf(const QPaintDevice& device);

// Measures text as a PainterCanvas with `font` sets it: for drawing a page beforehand.
CanvasRecording::TextMeasure textMeasureOf(QFont font);

// A canvas on a QPainter in device dots (a printer, a PDF or an image). The settings belong to the
// canvas, not to the painter: they carry over from one document to the next, as the printer's
// canvas keeps them for the whole run. Settings made while no painter is attached are kept for
// the next.
class PainterCanvas : public PageCanvas {
  public:
    explicit PainterCanvas(QFont font);

    // Plays a page drawn beforehand onto `painter`, with the canvas's settings as they stand.
    void play(const CanvasRecording& page, QPainter& painter);

    void setPenColour(Colour colour) override;
    void setBrushStyle(BrushStyle style) override;
    void setFontColour(Colour colour) override;
    void moveTo(std::int32_t x, std::int32_t y) override;
    void lineTo(std::int32_t x, std::int32_t y) override;
    void textOut(std::int32_t x, std::int32_t y, const std::string& text) override;
    void setPenWidth(std::int32_t dots) override;
    void setTextStyle(const TextStyle& style) override;
    void fillRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                  Colour colour) override;
    std::int32_t textWidth(const std::string& text) const override;

  private:
    // Draws on `painter` from now on (nullptr: on nothing); applies the canvas's settings to it.
    void attach(QPainter* painter);
    // Draws `line` in the font colour with its top-left corner, as the text style aligns it, at
    // `at` in the painter's coordinates.
    void drawText(QPoint at, const QString& line);

    QPainter* m_painter = nullptr;
    QFont m_font;
    TextStyle m_textStyle;
    std::int32_t m_penWidth = 0;
    Colour m_pen = Colour::Black;
    Colour m_fontColour = Colour::Black;
    BrushStyle m_brush = BrushStyle::Solid;
    QPoint m_position;
};

}  // namespace examview
