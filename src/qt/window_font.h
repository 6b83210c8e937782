#pragma once

#include <QFont>

namespace examview {

// The window's font at 8 points, which the printed report takes too: the design's "MS Sans
// Serif", drawn with Liberation Sans, which has its widths, so that every caption fits its label
// as designed.
QFont windowFont();

}  // namespace examview
