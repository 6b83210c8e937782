/*
 * Paints the canvas's bitmap unscaled from the widget's top left corner; canvas and widget share
 * one fixed size, so canvas coordinates are widget coordinates.
 */
#include "examview_app/picture_box.h"

#include <QPainter>

#include "commands/data_command.h"

namespace examview {

namespace {

constexpr QSize kPictureSize(kPictureWidthPx, kPictureHeightPx);

}  // namespace

PictureBox::PictureBox(QWidget* parent) : QWidget(parent), m_canvas(kPictureSize, font()) {
    setFixedSize(kPictureSize);
}

void PictureBox::clearPicture() {
    m_canvas.clear();
    // Clearing the canvas does not repaint the widget, so a repaint is queued here.
    update();
}

void PictureBox::paintEvent(QPaintEvent*) {
    if (!m_canvas.image().isNull()) {
        QPainter(this).drawImage(0, 0, m_canvas.image());
    }
}

}  // namespace examview
