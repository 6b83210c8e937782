#include "qt/painter_canvas.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "canvas/canvas_recording.h"
#include "qt/image_canvas.h"
#include "qt/window_font.h"

namespace examview {
namespace {

QImage played(const CanvasRecording& page, QSize size = QSize(120, 60), bool smooth = false) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, smooth);
    PainterCanvas(windowFont()).play(page, painter);
    painter.end();
    return image;
}

// The leftmost and rightmost columns with a pixel that is not white, -1 when there is none.
std::pair<int, int> inkColumns(const QImage& image) {
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                first = first < 0 ? x : first;
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

TEST(PainterCanvasTest, FillsAndWideLinesCoverTheirDots) {
    CanvasRecording page;
    page.fillRect(10, 20, 30, 25, Colour::PaleRed);
    page.setPenColour(Colour::Green);
    page.setPenWidth(5);
    page.moveTo(40, 40);
    page.lineTo(100, 40);
    const QImage image = played(page);
    const QRgb paleRed = toQRgb(Colour::PaleRed);
    EXPECT_EQ(image.pixel(10, 20), paleRed);
    EXPECT_EQ(image.pixel(29, 24), paleRed);
    for (const QPoint outside : {QPoint(9, 20), QPoint(30, 20), QPoint(10, 19), QPoint(10, 25)}) {
        EXPECT_EQ(image.pixel(outside), qRgb(255, 255, 255)) << outside.x() << " " << outside.y();
    }
    // Five dots wide, round ends reaching 2 dots beyond each end.
    for (int y = 38; y <= 42; ++y) {
        EXPECT_EQ(image.pixel(70, y), toQRgb(Colour::Green)) << y;
    }
    EXPECT_EQ(image.pixel(70, 36), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(70, 44), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(39, 40), toQRgb(Colour::Green));
    EXPECT_EQ(image.pixel(36, 40), qRgb(255, 255, 255));
}

TEST(PainterCanvasTest, ThinLinesOfASmoothingPainterCoverWholeDots) {
    CanvasRecording page;
    page.setPenColour(Colour::Blue);
    page.moveTo(10, 20);
    page.lineTo(100, 20);
    page.moveTo(50, 5);
    page.lineTo(50, 50);
    const QImage image = played(page, QSize(120, 60), true);
    EXPECT_EQ(image.pixel(30, 20), toQRgb(Colour::Blue));
    EXPECT_EQ(image.pixel(30, 19), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(30, 21), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(50, 40), toQRgb(Colour::Blue));
    EXPECT_EQ(image.pixel(49, 40), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(51, 40), qRgb(255, 255, 255));
}

TEST(PainterCanvasTest, ThinLinesStopOneDotShortOfTheirEnd) {
    CanvasRecording page;
    page.moveTo(10, 10);
    page.lineTo(20, 10);
    page.lineTo(20, 30);
    page.lineTo(21, 30);  // one dot long: its first dot only
    page.lineTo(21, 30);  // no length: nothing
    page.moveTo(50, 50);
    page.lineTo(60, 40);
    QImage expected(120, 60, QImage::Format_RGB32);
    expected.fill(Qt::white);
    for (int i = 0; i < 10; ++i) {
        expected.setPixel(10 + i, 10, qRgb(0, 0, 0));
        expected.setPixel(50 + i, 50 - i, qRgb(0, 0, 0));
    }
    for (int y = 10; y <= 30; ++y) {
        expected.setPixel(20, y, qRgb(0, 0, 0));
    }
    EXPECT_EQ(played(page), expected);
}

TEST(PainterCanvasTest, TextSizeAndAlignment) {
    const auto textAlone = [](TextAlign align, std::int32_t heightDots, bool bold) {
        CanvasRecording page;
        page.setBrushStyle(BrushStyle::Clear);
        page.setTextStyle(TextStyle{heightDots, bold, align});
        page.textOut(250, 10, "ЭКГ dZ/dt ΔZ");
        return played(page, QSize(600, 70));
    };
    const auto [leftFirst, leftLast] = inkColumns(textAlone(TextAlign::Left, 20, false));
    const auto [rightFirst, rightLast] = inkColumns(textAlone(TextAlign::Right, 20, false));
    const auto [centreFirst, centreLast] = inkColumns(textAlone(TextAlign::Centre, 20, false));
    EXPECT_GE(leftFirst, 250);
    EXPECT_LE(leftFirst, 253);
    EXPECT_LE(rightLast, 250);
    EXPECT_GE(rightLast, 246);
    EXPECT_NEAR((centreFirst + centreLast) / 2.0, 250, 3);
    EXPECT_EQ(leftLast - leftFirst, rightLast - rightFirst);
    // Twice the height, about twice the width; bold wider still.
    const auto [bigFirst, bigLast] = inkColumns(textAlone(TextAlign::Left, 40, false));
    EXPECT_NEAR(bigLast - bigFirst, 2 * (leftLast - leftFirst), 6);
    const auto [boldFirst, boldLast] = inkColumns(textAlone(TextAlign::Left, 20, true));
    EXPECT_GT(boldLast - boldFirst, leftLast - leftFirst);
    // The measure of a page drawn beforehand is the width the text then takes.
    CanvasRecording measured(textMeasureOf(windowFont()));
    measured.setTextStyle(TextStyle{20, false, TextAlign::Left});
    EXPECT_NEAR(measured.textWidth("ЭКГ dZ/dt ΔZ"), leftLast - leftFirst + 1, 3);
    PainterCanvas canvas(windowFont());
    canvas.setTextStyle(TextStyle{20, false, TextAlign::Left});
    EXPECT_EQ(canvas.textWidth("ЭКГ dZ/dt ΔZ"), measured.textWidth("ЭКГ dZ/dt ΔZ"));
}

TEST(PainterCanvasTest, TheDefaultStyleDrawsAsTheWindowsCanvasDid) {
    // A page that never sets a style, and one that sets the default style and the thinnest pen:
    // the same pixels, so that the window's and the report's drawings stay as they are.
    const auto page = [](bool setDefaults) {
        CanvasRecording recording;
        if (setDefaults) {
            recording.setTextStyle(TextStyle{});
            recording.setPenWidth(0);
        }
        recording.setPenColour(Colour::Red);
        recording.moveTo(3, 50);
        recording.lineTo(110, 7);
        recording.textOut(5, 5, "Рост: 178");
        return recording;
    };
    EXPECT_EQ(played(page(false)), played(page(true)));
}

}  // namespace
}  // namespace examview
