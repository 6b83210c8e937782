#include <gtest/gtest.h>

#include "example_examinations.h"
#include "examview_app/picture_box.h"
#include "picture_colours.h"
#include "window_fixture.h"

namespace examview {
namespace {

using testing::markedExamination;
using testing::WindowTest;

using namespace testing::colours;

class PlaceWindowTest : public WindowTest {
  protected:
    QImage picture() { return child<PictureBox>("Image1")->canvas().image(); }
};

TEST_F(PlaceWindowTest, MarkersStandOnTheMappedPoints) {
    openExamination(markedExamination());
    ASSERT_EQ(runCommand("Button2"), std::nullopt);
    const QImage curves = picture();
    ASSERT_EQ(runCommand("Button3"), std::nullopt);
    const QImage marked = picture();
    const struct {
        int x, y;
        QRgb colour;
    } pixels[] = {
        // R at (34, 104): black over the 7 rows above the peak point.
        {34, 96, kWhite},
        {34, 97, kBlack},
        {34, 103, kBlack},
        // M at (34, 0): red from the blue curve's point at row 5 up to the top.
        {34, 5, kRed},
        {34, 0, kRed},
        // Z at (33, 76): red from row 96 up to row 71.
        {33, 96, kRed},
        {33, 71, kRed},
        {33, 97, curves.pixel(33, 97)},
    };
    for (const auto& p : pixels) {
        EXPECT_EQ(marked.pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
    }
    EXPECT_EQ(m_window.state().mPeakTable.entry(2), 101);

    // Place again: no change. Data: the markers are gone.
    ASSERT_EQ(runCommand("Button3"), std::nullopt);
    EXPECT_EQ(picture(), marked);
    ASSERT_EQ(runCommand("Button2"), std::nullopt);
    EXPECT_EQ(picture(), curves);
}

TEST_F(PlaceWindowTest, PlaceBeforeDataFailsAtTheFirstMarker) {
    openExamination(markedExamination());
    const std::optional<testing::ShownBox> shown = runCommand("Button3");
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->text, "Invalid floating point operation.");
    EXPECT_EQ(shown->icon, QMessageBox::Critical);
    // The first pass's settings made a white bitmap; nothing was drawn on it.
    QImage white(345, 305, QImage::Format_RGB32);
    white.fill(Qt::white);
    EXPECT_EQ(picture(), white);
    // The program goes on: Data and Place now work.
    EXPECT_EQ(runCommand("Button2"), std::nullopt);
    EXPECT_EQ(runCommand("Button3"), std::nullopt);
}

}  // namespace
}  // namespace examview
