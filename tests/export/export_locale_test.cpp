#include <gtest/gtest.h>

#include <array>
#include <limits>

#include "export/csv_export.h"
#include "export/decimal.h"
#include "export/edf_export.h"
#include "export/sample_rate.h"
#include "export/wfdb_export.h"
#include "export_fixture.h"
#include "numeric/number_text.h"
#include "russian_locale.h"

namespace examview {
namespace {

using testing::exportFixture;
using testing::kNoRussianLocale;
using testing::RussianLocale;

TEST(DecimalTest, ADoubleIsItsDecimalOrNoneNeverZero) {
    const struct {
        double value;
        std::optional<std::int64_t> digits;
        int exponent;
    } cases[] = {
        {2.5, 25, -1},
        {0.0005, 5, -4},
        {1000, 1, 3},
        {1.0 / 3, 333333333333, -12},
        {1e30, 1, 30},
        {0, 0, 0},
        {1e31, std::nullopt, 0},
        {std::numeric_limits<double>::infinity(), std::nullopt, 0},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt, 0},
    };
    const auto check = [&] {
        for (const auto& c : cases) {
            SCOPED_TRACE(numberText(c.value));
            const std::optional<Decimal> decimal = decimalOf(c.value);
            ASSERT_EQ(decimal.has_value(), c.digits.has_value());
            if (decimal) {
                EXPECT_EQ(decimal->digits, *c.digits);
                EXPECT_EQ(decimal->exponent, c.exponent);
            }
        }
        EXPECT_EQ(sampleRateOf(2.5).samples, 5);
        EXPECT_EQ(sampleRateOf(2.5).perSeconds, 2);
    };
    check();
    const RussianLocale russian;
    ASSERT_TRUE(russian.active()) << kNoRussianLocale;
    check();
}

// The four files of an export, written in the C locale and under the users' ru_RU.UTF-8.
std::array<std::string, 4> exportsAt(double rateHz) {
    ExportContent content = exportFixture(rateHz);
    content.channels[0].gain = parseDecimal("0.3").value();
    content.start = RecordStart{2024, 3, 12, 9, 5, 7};
    return {edfExport(content).bytes, wfdbHeader(content, "exam"), csvSamples(content),
            csvMarkers(content)};
}

TEST(ExportLocaleTest, EveryFormatWritesTheSameBytesUnderARussianLocale) {
    const std::array<std::string, 4> plain = exportsAt(2.5);
    EXPECT_EQ(plain[0].substr(168, 16), "12.03.2409.05.07");
    EXPECT_EQ(plain[0].substr(244, 8), "1.2     ");
    EXPECT_EQ(plain[1].substr(0, 40), "exam 3 2.5 7000 09:05:07 12/03/2024\nexam");
    EXPECT_NE(plain[1].find(" 3.33333333333(0)/adu "), std::string::npos) << plain[1];
    EXPECT_NE(plain[2].find("\n2,0.400000,"), std::string::npos);
    const RussianLocale russian;
    ASSERT_TRUE(russian.active()) << kNoRussianLocale;
    const std::array<std::string, 4> inRussian = exportsAt(2.5);
    for (std::size_t file = 0; file < plain.size(); ++file) {
        EXPECT_EQ(inRussian[file], plain[file]) << "file " << file;
    }
}

}  // namespace
}  // namespace examview
