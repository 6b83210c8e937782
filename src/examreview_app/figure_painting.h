#pragma once

#include <QFont>
#include <QPainter>
#include <functional>

#include "canvas/page_canvas.h"
#include "review_page/review_geometry.h"

namespace examview {

// A page the size of `widthDots` x `heightDots` screen pixels at the device's resolution, so that
// the figures' millimetres come out as they would on paper.
ReviewPage screenPage(const QPaintDevice& device, int widthDots, int heightDots);

// Draws what `draw` draws on a page canvas onto `painter`, in the painter's own coordinates.
void paintFigure(QPainter& painter, const std::function<void(PageCanvas&)>& draw);

}  // namespace examview
