#include "qt/painter_canvas.h"

#include <stdexcept>

#include "qt/image_canvas.h"

namespace examview {

PainterCanvas::PainterCanvas(QFont font) : m_font(std::move(font)) {}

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

QPainter& PainterCanvas::painter() {
    if (m_painter == nullptr) {
        throw std::logic_error("The canvas has no document to draw on");
    }
    return *m_painter;
}

void PainterCanvas::setPenColour(Colour colour) {
    m_pen = colour;
    // Width 0: the device's thinnest line, one dot.
    painter().setPen(QPen(QColor(toQRgb(colour)), 0));
}

void PainterCanvas::setBrushStyle(BrushStyle style) {
    m_brush = style;
    painter().setBackgroundMode(style == BrushStyle::Solid ? Qt::OpaqueMode : Qt::TransparentMode);
}

void PainterCanvas::setFontColour(Colour colour) {
    m_fontColour = colour;
}

void PainterCanvas::moveTo(std::int32_t x, std::int32_t y) {
    m_position = QPoint(x, y);
}

void PainterCanvas::lineTo(std::int32_t x, std::int32_t y) {
    const QPoint to(x, y);
    painter().drawLine(m_position, to);
    m_position = to;
}

void PainterCanvas::textOut(std::int32_t x, std::int32_t y, const std::string& text) {
    QPainter& p = painter();
    const QPen linePen = p.pen();
    p.setPen(QColor(toQRgb(m_fontColour)));
    p.drawText(x, y + p.fontMetrics().ascent(), QString::fromStdString(text));
    p.setPen(linePen);
}

}  // namespace examview
