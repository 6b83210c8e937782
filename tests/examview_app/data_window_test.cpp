#include <gtest/gtest.h>

#include <QLineEdit>

#include "example_examinations.h"
#include "examview_app/picture_box.h"
#include "picture_colours.h"
#include "window_fixture.h"

namespace examview {
namespace {

using testing::encodeCodePage;
using testing::RecordBuilder;
using testing::WindowTest;

using namespace testing::colours;

// The stacking example with a header.
RecordBuilder stackingExampleWithHeader() {
    RecordBuilder builder = testing::stackingExample();
    builder.regNumber(-12)
        .recordDate(encodeCodePage("1 мая 2024", "CP1251"))
        .patientName(encodeCodePage("Сидоров Пётр", "CP866"))
        .electrodeDistance(30)
        .chestGirth(90)
        .height(170)
        .weight(-70)
        .systolicPressure(120)
        .diastolicPressure(80);
    return builder;
}

class DataWindowTest : public WindowTest {
  protected:
    const QImage& picture() { return child<PictureBox>("Image1")->canvas().image(); }

    QStringList boxTexts() {
        QStringList texts;
        for (int row = 1; row <= 9; ++row) {
            texts << child<QLineEdit>(qPrintable(QStringLiteral("Edit%1").arg(row)))->text();
        }
        return texts;
    }
};

TEST_F(DataWindowTest, ShowsTheHeaderAndTheStackedCurves) {
    openExamination(stackingExampleWithHeader());
    EXPECT_EQ(runCommand("Button2"), std::nullopt);
    EXPECT_EQ(boxTexts().join('|'), "-12|1 мая 2024|Сидоров Пётр|30|90|170|-70|120|80");
    const QImage& image = picture();
    ASSERT_EQ(image.size(), QSize(345, 305));
    const struct {
        int x, y;
        QRgb colour;
    } pixels[] = {
        {0, 138, kRed},     // channel 1, value 800: the first point is painted
        {0, 274, kRed},     // down to the zero line
        {0, 303, kRed},     // value -174 on the last row
        {0, 109, kBlue},    // channel 2, value -100
        {0, 41, kBlue},     // up to value 300, whose own point the next curve paints
        {0, 40, kBlack},    // channel 3, value -50
        {0, 6, kBlack},     // up to value 150 at row 5
        {0, 4, kWhite},     // above every curve
        {200, 275, kRed},   // channel 1 at 0 on the zero line
        {200, 91, kBlue},   // channel 2 at 0, lifted by 1100, 5 rows lower
        {200, 31, kBlack},  // channel 3 at 0, lifted by 1450, 5 rows lower
        {200, 100, kWhite}, {344, 275, kRed},  // the last column; the segment at x 345 lies outside
    };
    for (const auto& p : pixels) {
        EXPECT_EQ(image.pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
    }
    // The same again: the same picture.
    const QImage first = image.copy();
    EXPECT_EQ(runCommand("Button2"), std::nullopt);
    EXPECT_EQ(picture(), first);
}

TEST_F(DataWindowTest, AllZeroExaminationFillsTheBoxesAndReportsTheEmptyRange) {
    openExamination(RecordBuilder().regNumber(3));
    const std::optional<testing::ShownBox> shown = runCommand("Button2");
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->text, "Invalid floating point operation.");
    EXPECT_EQ(shown->icon, QMessageBox::Critical);
    EXPECT_EQ(boxTexts().join('|'), "3|||0|0|0|0|0|0");
    // A blank white bitmap: it came into being when the red pen was set.
    const QImage& image = picture();
    ASSERT_FALSE(image.isNull());
    QImage white(image.size(), image.format());
    white.fill(Qt::white);
    EXPECT_EQ(image, white);
}

TEST_F(DataWindowTest, ExtremeSamplesStackAndMarkWithoutError) {
    // Every channel swinging between -32768 and 32767: sums far beyond 16 bits.
    RecordBuilder extremes;
    for (int k = 1; k <= 7000; ++k) {
        for (int channel = 1; channel <= 3; ++channel) {
            extremes.sample(channel, k, static_cast<std::int16_t>(k % 2 ? -32768 : 32767));
        }
    }
    openExamination(extremes);
    EXPECT_EQ(runCommand("Button2"), std::nullopt);
    EXPECT_EQ(m_window.state().stacking.TotalSpan, 3 * 65535);
    // The three channels one above the other in column 0: channel 1 from the zero line up to
    // 32767 at row 230, channel 2 from row 189 up to 97, channel 3 from 97 up to 5.
    EXPECT_EQ(picture().pixel(0, 230), kRed);
    EXPECT_EQ(picture().pixel(0, 150), kBlue);
    EXPECT_EQ(picture().pixel(0, 50), kBlack);
    EXPECT_EQ(picture().pixel(0, 4), kWhite);
    const auto shown = runCommand("Button3");
    if (shown) {  // the Z walk may meet an interval without a rise; that is its message, no crash
        EXPECT_EQ(shown->icon, QMessageBox::Critical);
    }
}

TEST_F(DataWindowTest, TextsWiderThanTheirBoxShowFromTheirStart) {
    RecordBuilder builder;
    builder
        .recordDate(
            encodeCodePage("12 марта 2024 г., 14 ч. 05 мин., кабинет диагностики", "CP1251"))
        .patientName(encodeCodePage("ЩЕРБАКОВА-ЖУРАВЛЁВА МАРИЯ ЮРЬЕВНА", "CP866"))
        .sample(1, 1, 100);
    openExamination(builder);
    EXPECT_EQ(runCommand("Button2"), std::nullopt);
    for (const char* name : {"Edit2", "Edit3"}) {
        auto* box = child<QLineEdit>(name);
        ASSERT_GT(box->fontMetrics().horizontalAdvance(box->text()), box->width()) << name;
        const QImage shown = box->grab().toImage();
        box->setCursorPosition(0);
        EXPECT_EQ(shown, box->grab().toImage()) << name << " shows the end of its text";
    }
}

TEST_F(DataWindowTest, TypedTextStaysUntilTheNextData) {
    openExamination(stackingExampleWithHeader());
    auto* name = child<QLineEdit>("Edit3");
    name->setText("typed");
    EXPECT_EQ(name->text(), "typed");
    runCommand("Button2");
    EXPECT_EQ(name->text(), "Сидоров Пётр");
}

}  // namespace
}  // namespace examview
