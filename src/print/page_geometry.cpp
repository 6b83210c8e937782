#include "print/page_geometry.h"

#include <limits>

#include "numeric/round_half_even.h"

namespace examview {

namespace {

// dots per inch / 25.4 x mm, exactly: 10 x dpi x mm / 254. In 128 bits, whatever a device
// reports; a result beyond 32 bits lies off every page.
std::int32_t mmToDots(std::int32_t dotsPerInch, std::int32_t mm) {
    const __int128 tenths = __int128{10} * dotsPerInch * mm;
    constexpr __int128 kLimit = std::numeric_limits<std::int64_t>::max() / 2;
    if (tenths > kLimit || tenths < -kLimit) {
        return tenths > 0 ? std::numeric_limits<std::int32_t>::max()
                          : std::numeric_limits<std::int32_t>::min();
    }
    return saturateToInt32(roundHalfEven(static_cast<std::int64_t>(tenths), 254));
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
