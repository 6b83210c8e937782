#pragma once

#include <QWidget>

#include "qt/image_canvas.h"

namespace examview {

// The picture control Image1: shows the window's background until its canvas is first used,
// then the canvas's bitmap.
class PictureBox : public QWidget {
  public:
    explicit PictureBox(QWidget* parent);

    // The bitmap's canvas; the bitmap comes into being on its first use.
    ImageCanvas& canvas() { return m_canvas; }
    // Drops the bitmap: the picture is empty again.
    void clearPicture();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    ImageCanvas m_canvas;
};

}  // namespace examview
