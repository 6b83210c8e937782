#include "qt/image_canvas.h"

#include <QPainter>
#include <new>

#include "canvas/line_raster.h"

namespace examview {

QRgb toQRgb(Colour colour) {
    return static_cast<QRgb>(colour) | 0xFF000000u;
}

ImageCanvas::ImageCanvas(QSize size, QFont font) : m_size(size), m_font(std::move(font)) {}

void ImageCanvas::clear() {
    m_image = QImage();
    m_pen = qRgb(0, 0, 0);
    m_fontColour = qRgb(0, 0, 0);
    m_brush = BrushStyle::Solid;
    m_x = 0;
    m_y = 0;
}

void ImageCanvas::ensureImage() {
    if (m_image.isNull()) {
        m_image = QImage(m_size, QImage::Format_RGB32);
        if (m_image.isNull()) {
            throw std::bad_alloc();  // Qt gives a null image for want of memory
        }
        m_image.fill(Qt::white);
    }
}

void ImageCanvas::setPenColour(Colour colour) {
    ensureImage();
    m_pen = toQRgb(colour);
}

void ImageCanvas::setBrushStyle(BrushStyle style) {
    ensureImage();
    m_brush = style;
}

void ImageCanvas::setFontColour(Colour colour) {
    ensureImage();
    m_fontColour = toQRgb(colour);
}

void ImageCanvas::moveTo(std::int32_t x, std::int32_t y) {
    ensureImage();
    m_x = x;
    m_y = y;
}

void ImageCanvas::lineTo(std::int32_t x, std::int32_t y) {
    ensureImage();
    rasterLine(m_x, m_y, x, y, m_image.width(), m_image.height(), [this](int px, int py) {
        reinterpret_cast<QRgb*>(m_image.scanLine(py))[px] = m_pen;
    });
    m_x = x;
    m_y = y;
}

void ImageCanvas::textOut(std::int32_t x, std::int32_t y, const std::string& text) {
    ensureImage();
    QPainter painter(&m_image);
    painter.setFont(m_font);
    painter.setPen(QColor(m_fontColour));
    if (m_brush == BrushStyle::Solid) {
        painter.setBackgroundMode(Qt::OpaqueMode);
        painter.setBackground(Qt::white);
    }
    painter.drawText(x, y + painter.fontMetrics().ascent(), QString::fromStdString(text));
}

}  // namespace examview
