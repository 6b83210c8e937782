#pragma once

#include <QFont>
#include <QImage>
#include <QSize>

#include "canvas/canvas.h"

namespace examview {

// The bitmap of the picture: it comes into being, white and of the picture's size, on the first
// use of the canvas, as the picture's bitmap does; clear() drops it again.
class ImageCanvas : public Canvas {
  public:
    ImageCanvas(QSize size, QFont font);

    // Null until the canvas is first used after construction or clear().
    const QImage& image() const { return m_image; }
    void clear();

    void setPenColour(Colour colour) override;
    void setBrushStyle(BrushStyle style) override;
    void setFontColour(Colour colour) override;
    void moveTo(std::int32_t x, std::int32_t y) override;
    void lineTo(std::int32_t x, std::int32_t y) override;
    void textOut(std::int32_t x, std::int32_t y, const std::string& text) override;

  private:
    void ensureImage();

    QSize m_size;
    QFont m_font;
    QImage m_image;
    QRgb m_pen = qRgb(0, 0, 0);
    QRgb m_fontColour = qRgb(0, 0, 0);
    BrushStyle m_brush = BrushStyle::Solid;
    std::int32_t m_x = 0;
    std::int32_t m_y = 0;
};

QRgb toQRgb(Colour colour);

}  // namespace examview
