#pragma once

#include <cstdint>

#include "plot/plot_window.h"

namespace examview {

// What a print device reports of the page in progress: its printable area in dots, origin at the
// area's top-left corner, and its resolution along each axis.
struct PrintDevice {
    std::int32_t widthDots = 0;
    std::int32_t heightDots = 0;
    std::int32_t dotsPerInchX = 0;
    std::int32_t dotsPerInchY = 0;
};

std::int32_t PageWidth(const PrintDevice& device);
std::int32_t PageHeight(const PrintDevice& device);

// Millimetres to dots along an axis, rounded to nearest (the exact value is never a half).
std::int32_t MmToDotsX(const PrintDevice& device, std::int32_t mm);
std::int32_t MmToDotsY(const PrintDevice& device, std::int32_t mm);

// How far the graph block (curves and markers) is moved down the page: 9 x fontSize + 10 mm,
// below the nine header lines.
std::int32_t GraphShift(const PrintDevice& device, std::int32_t fontSize);

// The page's window: sample 1 to 1000 across the printable width, TotalSpan at the top and the
// value 0 at half the printable height (rounded, halves to even).
PlotWindow SetPagePlotWindow(const PrintDevice& device);

}  // namespace examview
