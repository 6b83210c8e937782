/*
 * Checks the conversions between numbers and text in both directions, byte for byte. Two tables of
 * values with their expected texts, one for printf's form and one for JSON's, are shared by the
 * tests: each is written in the ordinary locale first and again under a Russian one. Finite values
 * are also read back with numberFrom, so a change to the writing or the reading alone shows up as
 * a mismatch.
 */
#include "numeric/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

#include "russian_locale.h"

namespace examview {
namespace {

using testing::kNoRussianLocale;
using testing::RussianLocale;

// What printf's "%.*g" writes in the C locale, which numberText keeps byte for byte.
const struct {
    double value;
    // Significant digits, not decimals: 999999.5 at 6 rounds to 1000000, whose exponent 6 no
    // longer fits below 6 digits, so the text is 1e+06.
    int digits;
    const char* text;
} kNumbers[] = {
    {0.0, 15, "0"},
    {-0.0, 15, "-0"},
    {1e-9, 15, "1e-09"},
    {66.9, 15, "66.9"},
    {66.9, 17, "66.900000000000006"},
    {0.0005, 15, "0.0005"},
    {0.0001, 15, "0.0001"},
    {0.00001, 15, "1e-05"},
    {1e21, 15, "1e+21"},
    {123456789012345.0, 15, "123456789012345"},
    {1234567890123456.0, 15, "1.23456789012346e+15"},
    {1.0 / 3, 12, "0.333333333333"},
    {1 / 0.3, 12, "3.33333333333"},
    {2.5, 12, "2.5"},
    {-163.84, 15, "-163.84"},
    {999999.5, 6, "1e+06"},
    {0.95, 1, "0.9"},  // 0.95 is a little below it
    {42, 0, "4e+01"},  // no digits are one digit
    {std::numeric_limits<double>::max(), 15, "1.79769313486232e+308"},
    {std::numeric_limits<double>::denorm_min(), 15, "4.94065645841247e-324"},
    {std::numeric_limits<double>::infinity(), 15, "inf"},
    {-std::numeric_limits<double>::infinity(), 15, "-inf"},
    {std::numeric_limits<double>::quiet_NaN(), 15, "nan"},
};

TEST(NumberTextTest, WritesWhatPrintfsGWritesInTheCLocale) {
    for (const auto& c : kNumbers) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(numberText(c.value, c.digits), c.text);
        char printed[64];
        // Holds the table itself against the C library, so that a wrong expected text is not
        // mistaken for a wrong numberText.
        std::snprintf(printed, sizeof printed, "%.*g", c.digits, c.value);
        EXPECT_STREQ(printed, c.text);
    }
    EXPECT_EQ(numberText(66.9), "66.9");
}

TEST(NumberTextTest, FixedAndIntegerTextsArePrintfsInTheCLocale) {
    EXPECT_EQ(fixedText(0.0004, 6), "0.000400");
    EXPECT_EQ(fixedText(6.9995, 3), "7.000");
    EXPECT_EQ(fixedText(-0.0001, 2), "-0.00");
    EXPECT_EQ(fixedText(12.5, 0), "12");  // to even, as printf
    // 1e300 has 301 digits before the point; the point and one decimal make 303.
    EXPECT_EQ(fixedText(1e300, 1).size(), 303u);
    EXPECT_EQ(integerText(7, 2), "07");
    EXPECT_EQ(integerText(2027, 2), "2027");
    EXPECT_EQ(integerText(85, 4), "0085");
    // The width is a minimum and counts digits without the sign: -7 is padded to -07, while 2027
    // above keeps all four.
    EXPECT_EQ(integerText(-7, 2), "-07");
    EXPECT_EQ(integerText(0x1b, 2, 16), "1b");
    EXPECT_EQ(integerText(5, 2, 16), "05");
}

// A real as the JSON lines hold it: plain from 10^-4 up to below 10^15, each edge one step
// either side; the fewest digits that read back, but where the JSON library's digit search
// keeps a seventeenth (3.406279737609463e16, whose shortest has sixteen).
const struct {
    double value;
    // Whole values carry ".0" in the plain form, as 72.0, but not with an exponent, as 1e+15. JSON
    // has no infinity or NaN, so they become null.
    const char* text;
} kJsonNumbers[] = {
    {0.0, "0.0"},
    {-0.0, "-0.0"},
    {72.0, "72.0"},
    {-66.9, "-66.9"},
    {0.0001, "0.0001"},
    {0.000099999, "9.9999e-05"},
    {0.00001, "1e-05"},
    {100000000000000.0, "100000000000000.0"},
    {999999999999999.0, "999999999999999.0"},
    {1e15, "1e+15"},
    {1.5e15, "1.5e+15"},
    {123456789012345.6, "123456789012345.6"},
    {1e100, "1e+100"},
    {0.1 + 0.2, "0.30000000000000004"},
    {34062797376094632.0, "3.4062797376094632e+16"},
    {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
    {std::numeric_limits<double>::denorm_min(), "5e-324"},
    {std::numeric_limits<double>::infinity(), "null"},
    {-std::numeric_limits<double>::infinity(), "null"},
    {std::numeric_limits<double>::quiet_NaN(), "null"},
};

TEST(NumberTextTest, WritesARealAsJsonDocumentsDo) {
    for (const auto& c : kJsonNumbers) {
        // Starting from a bracket shows that the number is added after what the text already
        // holds.
        std::string text = "[";
        appendJsonNumber(text, c.value);
        EXPECT_EQ(text, std::string("[") + c.text);
        if (std::isfinite(c.value)) {
            EXPECT_EQ(numberFrom(c.text), c.value) << c.text;
        }
    }
}

TEST(NumberTextTest, ReadsTheWholeTextAsANumberOrNothing) {
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"1000", 1000},
        {"+2.5e3", 2500},
        {"-0.0005", -0.0005},
        {".5", 0.5},
        {"1.", 1},
        {"1E-3", 0.001},
        {"0", 0},
        {"5,5", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"+-5", std::nullopt},
        {"+", std::nullopt},
        {"", std::nullopt},
        {"0x10", std::nullopt},
        {"1e400", std::nullopt},
        {"1e-400", std::nullopt},
        {"12abc", std::nullopt},
    };
    // One leading sign is taken, a second is not. 1e400 and 1e-400 give nothing rather than
    // infinity or zero.
    for (const auto& c : cases) {
        EXPECT_EQ(numberFrom(c.text), c.value) << c.text;
    }
    EXPECT_TRUE(std::isinf(*numberFrom("inf")));
    // NaN equals nothing, itself included, so a row of the table could not check it.
    EXPECT_TRUE(std::isnan(*numberFrom("nan")));
    EXPECT_EQ(integerFrom("+30"), 30);
    EXPECT_EQ(integerFrom("-7"), -7);
    EXPECT_EQ(integerFrom("3.0"), std::nullopt);
    EXPECT_EQ(integerFrom("+-1"), std::nullopt);
    EXPECT_EQ(integerFrom(""), std::nullopt);
    for (const auto& c : kNumbers) {
        if (c.digits >= 15 && std::isfinite(c.value)) {
            // Seventeen significant digits tell any double from its neighbours, so the value
            // returns exactly even where the row's own text lost digits, as 1.23456789012346e+15
            // did.
            EXPECT_EQ(numberFrom(numberText(c.value, 17)), c.value) << c.text;
        }
    }
}

TEST(NumberTextTest, ARussianLocaleChangesNeitherTheTextNorTheReading) {
    const RussianLocale russian;
    ASSERT_TRUE(russian.active()) << kNoRussianLocale;
    char printed[16];
    // Without a comma here the locale would not be at work, and the checks below would pass
    // without showing anything.
    std::snprintf(printed, sizeof printed, "%g", 0.5);
    ASSERT_STREQ(printed, "0,5") << "the locale's decimal comma, which the system never writes";
    for (const auto& c : kNumbers) {
        EXPECT_EQ(numberText(c.value, c.digits), c.text);
    }
    EXPECT_EQ(fixedText(0.0004, 6), "0.000400");
    for (const auto& c : kJsonNumbers) {
        std::string text;
        appendJsonNumber(text, c.value);
        EXPECT_EQ(text, c.text);
    }
    EXPECT_EQ(numberFrom("0.0005"), 0.0005);
    EXPECT_EQ(numberFrom("0,0005"), std::nullopt);
}

}  // namespace
}  // namespace examview
