#pragma once

#include <QRgb>

// The pixels of the curves and markers in the window's picture.
namespace examview::testing::colours {

constexpr QRgb kWhite = qRgb(255, 255, 255);
constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kBlue = qRgb(0, 0, 255);
constexpr QRgb kBlack = qRgb(0, 0, 0);

}  // namespace examview::testing::colours
