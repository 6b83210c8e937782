#include "print/page_geometry.h"

#include "numeric/round_half_even.h"

namespace examview {

namespace {

// dots per inch / 25.4 x mm, exactly: 10 x dpi x mm / 254.
std::int32_t mmToDots(std::int32_t dotsPerInch, std::int32_t mm) {
    return saturateToInt32(roundHalfEven(std::int64_t{10} * dotsPerInch * mm, 254));
}

}  // namespace

std::int32_t PageWidth(const PrintDevice& device) {
    return device.widthDots;
}

std::int32_t PageHeight(const PrintDevice& device) {
    return device.heightDots;
}

std::int32_t MmToDotsX(const PrintDevice& device, std::int32_t mm) {
    return mmToDots(device.dotsPerInchX, mm);
}

std::int32_t MmToDotsY(const PrintDevice& device, std::int32_t mm) {
    return mmToDots(device.dotsPerInchY, mm);
}

std::int32_t GraphShift(const PrintDevice& device, std::int32_t fontSize) {
    return MmToDotsY(device, saturateToInt32(std::int64_t{9} * fontSize + 10));
}

PlotWindow SetPagePlotWindow(const PrintDevice& device) {
    return PlotWindow{0, PageWidth(device), 0,
                      static_cast<std::int32_t>(roundHalfEven(PageHeight(device), 2))};
}

}  // namespace examview
