#include "print/page_geometry.h"

#include <gtest/gtest.h>

#include "commands/report.h"

namespace examview {
namespace {

TEST(PageGeometryTest, MillimetresToDotsPerAxis) {
    const PrintDevice at600{4760, 6775, 600, 600};
    const PrintDevice at300{2380, 3388, 300, 300};
    const PrintDevice mixed{4760, 13550, 600, 1200};
    const struct {
        const PrintDevice& device;
        std::int32_t mm;
        std::int32_t x, y;
    } cases[] = {
        {at600, 10, 236, 236},   {at600, 14, 331, 331}, {at600, 42, 992, 992},
        {at600, 82, 1937, 1937}, {at600, 0, 0, 0},      {at300, 10, 118, 118},
        {at300, 82, 969, 969},   {mixed, 10, 236, 472},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MmToDotsX(c.device, c.mm), c.x) << c.mm << " mm";
        EXPECT_EQ(MmToDotsY(c.device, c.mm), c.y) << c.mm << " mm";
    }
    EXPECT_EQ(GraphShift(at600, 8), 1937);
    EXPECT_EQ(GraphShift(at600, 9), MmToDotsY(at600, 91));
    EXPECT_EQ(PageWidth(at600), 4760);
    EXPECT_EQ(PageHeight(at600), 6775);
}

TEST(PageGeometryTest, PageWindowHalvesTheHeightToEven) {
    const std::pair<std::int32_t, std::int32_t> cases[] = {
        {6775, 3388}, {6777, 3388}, {6779, 3390}, {6776, 3388}};
    for (const auto& [height, bottom] : cases) {
        EXPECT_EQ(SetPagePlotWindow(PrintDevice{4760, height, 600, 600}),
                  (PlotWindow{0, 4760, 0, bottom}))
            << height;
    }
}

TEST(PageGeometryTest, HeaderLinesAtHalfFontSizeSteps) {
    const PrintDevice device{4760, 6775, 600, 600};
    const struct {
        std::int32_t fontSize;
        std::vector<std::int32_t> mm;
    } cases[] = {
        {8, {10, 14, 18, 22, 26, 30, 34, 38, 42}},
        {9, {10, 14, 19, 24, 28, 32, 37, 42, 46}},  // halves to even
    };
    for (const auto& c : cases) {
        const ReportPage page{device, c.fontSize};
        EXPECT_EQ(HeaderLeft(page), 236);
        for (int k = 1; k <= 9; ++k) {
            EXPECT_EQ(HeaderLineY(page, k), MmToDotsY(device, c.mm[k - 1]))
                << "font " << c.fontSize << " line " << k;
        }
    }
}

TEST(PageGeometryTest, HostileDevicesGiveNumbersNotUndefinedBehaviour) {
    const PrintDevice devices[] = {{0, 0, 0, 0},
                                   {-100, -7, -600, -1200},
                                   {2147483647, 2147483647, 2147483647, 2147483647},
                                   {-2147483647 - 1, -2147483647 - 1, -2147483647 - 1, 1}};
    for (const PrintDevice& device : devices) {
        const PlotWindow window = SetPagePlotWindow(device);
        EXPECT_EQ(window.XRight, device.widthDots);
        (void)GraphShift(device, 2147483647);
        (void)MmToDotsX(device, -2147483647 - 1);
        (void)HeaderLineY(ReportPage{device, 2147483647}, 9);
    }
    EXPECT_EQ(MmToDotsY(PrintDevice{0, 0, 0, 2147483647}, 1000000), 2147483647);
}

}  // namespace
}  // namespace examview
