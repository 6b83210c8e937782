#pragma once

#include <QFont>

namespace examview {

// The window's font, "MS Sans Serif" at 8 points, which the printed report takes too. The first
// call makes Liberation Sans, which has its widths, stand in for it, so that every caption fits
// its label as designed. Needs the application object.
QFont windowFont();

}  // namespace examview
