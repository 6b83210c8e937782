#include "qt/painter_canvas.h"

#include "canvas/line_raster.h"
#include "qt/image_canvas.h"

namespace examview {

namespace {

// `font` as `style` sets it; the default style keeps the canvas's font as it is.
QFont styledFont(const QFont& font, const TextStyle& style) {
    if (style == TextStyle{}) {
        return font;
    }
    QFont styled = font;
    if (style.heightDots > 0) {
        styled.setPixelSize(style.heightDots);
    }
    styled.setBold(style.bold);
    return styled;
}

}  // namespace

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
    m_painter->setFont(styledFont(m_font, m_textStyle));
    m_painter->setBackground(Qt::white);
    setPenColour(m_pen);
    setBrushStyle(m_brush);
}

void PainterCanvas::setPenColour(Colour colour) {
    m_pen = colour;
    if (m_painter != nullptr) {
        // Width 0: the device's thinnest line, one dot. Wider segments end round, so that the
        // segments of a curve meet without gaps or corners.
        const Qt::PenCapStyle cap = m_penWidth == 0 ? Qt::SquareCap : Qt::RoundCap;
        m_painter->setPen(QPen(QColor(toQRgb(colour)), m_penWidth, Qt::SolidLine, cap));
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
    if (m_painter != nullptr && m_painter->testRenderHint(QPainter::Antialiasing)) {
        // A smoothing painter takes a dot's centre at +0.5: there a line of one dot covers its
        // dots in full instead of half of two rows each.
        const QPointF centre(0.5, 0.5);
        m_painter->drawLine(QPointF(m_position) + centre, QPointF(to) + centre);
    } else if (m_painter != nullptr) {
        // The line stops one dot short of `to`, where the next segment of a curve starts, as
        // the screen's lines do.
        if (const auto last = lastRasterPixel(m_position.x(), m_position.y(), x, y)) {
            const QPoint end(last->first, last->second);
            if (end == m_position) {
                m_painter->drawPoint(end);
            } else {
                m_painter->drawLine(m_position, end);
            }
        }
    }
    m_position = to;
}

void PainterCanvas::textOut(std::int32_t x, std::int32_t y, const std::string& text) {
    if (m_painter == nullptr) {
        return;
    }
    const QString line = QString::fromStdString(text);
    const QTransform transform = m_painter->worldTransform();
    if (transform.m11() == transform.m22()) {
        drawText(QPoint(x, y), line);
        return;
    }
    // Dots of different sizes across and down: the text keeps the font's own shape and size,
    // drawn unscaled from the point that (x, y) lies on.
    m_painter->save();
    m_painter->resetTransform();
    drawText(transform.map(QPoint(x, y)), line);
    m_painter->restore();
}

void PainterCanvas::drawText(QPoint at, const QString& line) {
    const QFontMetrics metrics = m_painter->fontMetrics();
    std::int32_t left = at.x();
    if (m_textStyle.align == TextAlign::Centre) {
        left -= metrics.horizontalAdvance(line) / 2;
    } else if (m_textStyle.align == TextAlign::Right) {
        left -= metrics.horizontalAdvance(line);
    }
    const QPen linePen = m_painter->pen();
    m_painter->setPen(QColor(toQRgb(m_fontColour)));
    m_painter->drawText(left, at.y() + metrics.ascent(), line);
    m_painter->setPen(linePen);
}

void PainterCanvas::setPenWidth(std::int32_t dots) {
    m_penWidth = dots;
    setPenColour(m_pen);
}

void PainterCanvas::setTextStyle(const TextStyle& style) {
    m_textStyle = style;
    if (m_painter != nullptr) {
        m_painter->setFont(styledFont(m_font, m_textStyle));
    }
}

void PainterCanvas::fillRect(std::int32_t left, std::int32_t top, std::int32_t right,
                             std::int32_t bottom, Colour colour) {
    if (m_painter != nullptr) {
        m_painter->fillRect(QRect(left, top, right - left, bottom - top), QColor(toQRgb(colour)));
    }
}

namespace {

std::int32_t measuredWidth(const QFont& font, const TextStyle& style, const std::string& text) {
    return QFontMetrics(styledFont(font, style)).horizontalAdvance(QString::fromStdString(text));
}

}  // namespace

std::int32_t PainterCanvas::textWidth(const std::string& text) const {
    return measuredWidth(m_font, m_textStyle, text);
}

CanvasRecording::TextMeasure textMeasureOf(QFont font) {
    return [font = std::move(font)](const TextStyle& style, const std::string& text) {
        return measuredWidth(font, style, text);
    };
}

}  // namespace examview
