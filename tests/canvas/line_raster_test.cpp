#include "canvas/line_raster.h"

#include <gtest/gtest.h>

#include <string>

namespace examview {
namespace {

std::string pixels(int x0, int y0, int x1, int y1, int width = 20, int height = 20) {
    std::string result;
    rasterLine(x0, y0, x1, y1, width, height, [&](int x, int y) {
        result += (result.empty() ? "" : " ") + std::to_string(x) + "," + std::to_string(y);
    });
    return result;
}

TEST(LineRasterTest, FirstPointPaintedLastNot) {
    const struct {
        int x0, y0, x1, y1;
        const char* painted;
    } cases[] = {
        {2, 3, 6, 3, "2,3 3,3 4,3 5,3"},  // horizontal
        {6, 3, 2, 3, "6,3 5,3 4,3 3,3"},  // horizontal, right to left
        {4, 1, 4, 5, "4,1 4,2 4,3 4,4"},  // vertical
        {4, 5, 4, 1, "4,5 4,4 4,3 4,2"},  // vertical, upward
        {1, 1, 5, 5, "1,1 2,2 3,3 4,4"},  // diagonal
        {5, 5, 5, 5, ""},                 // a point: nothing
        {0, 0, 4, 1, "0,0 1,0 2,0 3,1"},  // x-major: the tie at x 2 goes to the top
        {0, 1, 4, 0, "0,1 1,1 2,0 3,0"},  // x-major rising: the tie goes to the top
        {0, 0, 1, 4, "0,0 0,1 0,2 1,3"},  // y-major: the tie at y 2 goes left
        {1, 0, 0, 4, "1,0 1,1 0,2 0,3"},  // y-major leaning left: the tie goes left
        {0, 0, 3, 1, "0,0 1,0 2,1"},      // no tie: the nearest row
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pixels(c.x0, c.y0, c.x1, c.y1), c.painted)
            << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1;
        // The last pixel painted, known without walking the line.
        const std::string painted = c.painted;
        const auto last = lastRasterPixel(c.x0, c.y0, c.x1, c.y1);
        EXPECT_EQ(last ? std::to_string(last->first) + "," + std::to_string(last->second) : "",
                  painted.substr(painted.find_last_of(' ') + 1))
            << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1;
    }
}

TEST(LineRasterTest, ClipsToTheBitmap) {
    // Only the pixels inside a 4 x 3 bitmap of lines that start and end outside it.
    EXPECT_EQ(pixels(-3, 1, 8, 1, 4, 3), "0,1 1,1 2,1 3,1");
    EXPECT_EQ(pixels(2, -5, 2, 10, 4, 3), "2,0 2,1 2,2");
    EXPECT_EQ(pixels(0, 5, 3, 9, 4, 3), "");
    EXPECT_EQ(pixels(-1, -1, 2, 2, 4, 3), "0,0 1,1");
    // Far off end points cost no more than the bitmap is wide, and stay exact.
    int visited = 0;
    rasterLine(-2000000000, 1, 2000000000, 1, 345, 305, [&](int, int) { ++visited; });
    EXPECT_EQ(visited, 345);
    rasterLine(5, -2147483647, 5, 2147483647, 345, 305, [&](int, int) { ++visited; });
    EXPECT_EQ(visited, 345 + 305);
    EXPECT_EQ(pixels(-2147483647, -2147483647, 2147483647, 2147483647, 3, 3), "0,0 1,1 2,2");
}

}  // namespace
}  // namespace examview
