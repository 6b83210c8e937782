/*
 * Lays out and paints the one-line key to the record's colours: the points first, then the beat
 * shades, both read from constant tables. The same layout routine measures and paints. The
 * constructor runs it without a painter to learn the width, and a paint runs it again with one, so
 * what is measured and what is drawn stay in step. A new table entry therefore both appears and
 * widens the legend.
 */
#include "examreview_app/point_legend.h"

#include <QPainter>

#include "qt/image_canvas.h"
#include "review_page/beat_figures.h"

namespace examview {

namespace {

constexpr int kMarkHalfPixels = 3;
constexpr int kGapPixels = 12;

struct PointEntry {
    BeatPoint point;
    const char* name;
};

// Shown from left to right in this order; the colour and the letter come from pointColour and
// pointLetter.
constexpr PointEntry kPoints[] = {{BeatPoint::Q, "начало QRS"},
                                  {BeatPoint::R, "пик R"},
                                  {BeatPoint::B, "открытие аортального клапана"},
                                  {BeatPoint::C, "(dZ/dt)max"},
                                  {BeatPoint::X, "закрытие аортального клапана"}};

constexpr std::pair<Colour, const char*> kShades[] = {{Colour::PaleBlue, "удар под указателем"},
                                                      {Colour::PaleRed, "отклонён или отложен"}};

// Lays the legend out along a line `height` high from x = 0 in the fonts given, the letters
// in `bold`, drawing it when there is a painter; returns how wide it comes out. In the tool
// bar's own font, whose glyphs its labels have made ready.
int layOut(QPainter* painter, const QFont& plain, const QFont& bold, int height) {
    const QFontMetrics plainMetrics(plain);
    const QFontMetrics boldMetrics(bold);
    const int middle = height / 2;
    // Does nothing while measuring, so the steps along x are taken outside it, the same in both
    // passes. The 1000 pixels only leave the left-aligned text ample room.
    const auto write = [&](int x, const QString& text, const QFont& font, Colour colour) {
        if (painter != nullptr) {
            painter->setFont(font);
            painter->setPen(QColor(toQRgb(colour)));
            painter->drawText(QRect(x, 0, 1000, height), Qt::AlignLeft | Qt::AlignVCenter, text);
        }
    };
    int x = 2;
    for (const PointEntry& entry : kPoints) {
        const Colour colour = pointColour(entry.point);
        if (painter != nullptr) {
            // The record's mark: a filled square.
            painter->fillRect(x, middle - kMarkHalfPixels, 2 * kMarkHalfPixels + 1,
                              2 * kMarkHalfPixels + 1, QColor(toQRgb(colour)));
        }
        // The square is 2 * 3 + 1 = 7 pixels wide and the step 10, which leaves 3 before the
        // letter: the first square starts at 2, its letter at 12.
        x += 2 * kMarkHalfPixels + 4;
        const QString letter = QString::fromLatin1(pointLetter(entry.point));
        write(x, letter, bold, colour);
        x += boldMetrics.horizontalAdvance(letter) + 3;
        const QString name = QString::fromUtf8(entry.name);
        write(x, name, plain, Colour::Black);
        x += plainMetrics.horizontalAdvance(name) + kGapPixels;
    }
    const int side = plainMetrics.height() - 2;
    for (const auto& [colour, text] : kShades) {
        if (painter != nullptr) {
            painter->fillRect(x, middle - side / 2, side, side, QColor(toQRgb(colour)));
        }
        x += side + 4;
        const QString name = QString::fromUtf8(text);
        write(x, name, plain, Colour::Black);
        // Also added after the last entry, so the width returned ends with a gap of 12 pixels.
        x += plainMetrics.horizontalAdvance(name) + kGapPixels;
    }
    return x;
}

QFont boldOf(QFont font) {
    font.setBold(true);
    return font;
}

}  // namespace

PointLegend::PointLegend(QWidget* parent) : QWidget(parent) {
    // The size hint returns this height, so it is fixed before a layout can ask for it.
    setFixedHeight(fontMetrics().height() + 6);
    m_width = layOut(nullptr, font(), boldOf(font()), height());
    setMinimumWidth(m_width);
}

QSize PointLegend::sizeHint() const {
    return QSize(m_width, height());
}

void PointLegend::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    layOut(&painter, font(), boldOf(font()), height());
}

}  // namespace examview
