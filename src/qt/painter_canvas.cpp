#include "qt/painter_canvas.h"

#include "qt/image_canvas.h"

namespace examview {

PrintDevice printDeviceOf(const QPaintDevice& device) {
    return PrintDevice{device.width(), device.height(), device.logicalDpiX(), device.logicalDpiY()};
}

PainterCanvas::PainterCanvas(QFont font) : m_font(std::move(font)) {}

void PainterCanvas::play(const CanvasRecording& page, QPainter& painter) {
    attach(&painter);
    page.playOn(*this);
    attach(nullptr);
}

void PainterCanvas::attach(QPainter* painter) {
    m_painter = painter;
    m_position = QPoint();
    if (m_painter == nullptr) {
        return;
    }
    m_painter->setFont(m_font);
    m_painter->setBackground(Qt::white);
    setPenColour(m_pen);
    setBrushStyle(m_brush);
}

void PainterCanvas::setPenColour(Colour colour) {
    m_pen = colour;
    if (m_painter != nullptr) {
        // Width 0: the device's thinnest line, one dot.
        m_painter->setPen(QPen(QColor(toQRgb(colour)), 0));
    }
}

void PainterCanvas::setBrushStyle(BrushStyle style) {
    m_brush = style;
    if (m_painter != nullptr) {
        // The brush fills the background of text.
        m_painter->setBackgroundMode(style == BrushStyle::Solid ? Qt::OpaqueMode
                                                                : Qt::TransparentMode);
    }
}

void PainterCanvas::setFontColour(Colour colour) {
    m_fontColour = colour;
}

void PainterCanvas::moveTo(std::int32_t x, std::int32_t y) {
    m_position = QPoint(x, y);
}

void PainterCanvas::lineTo(std::int32_t x, std::int32_t y) {
    const QPoint to(x, y);
    if (m_painter != nullptr) {
        m_painter->drawLine(m_position, to);
    }
    m_position = to;
}

void PainterCanvas::textOut(std::int32_t x, std::int32_t y, const std::string& text) {
    if (m_painter == nullptr) {
        return;
    }
    const QPen linePen = m_painter->pen();
    m_painter->setPen(QColor(toQRgb(m_fontColour)));
    m_painter->drawText(x, y + m_painter->fontMetrics().ascent(), QString::fromStdString(text));
    m_painter->setPen(linePen);
}

}  // namespace examview
