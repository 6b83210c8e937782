#include "exam/shown_text.h"

#include <gtest/gtest.h>

#include <string>

namespace examview {
namespace {

using namespace std::string_literals;

// Each byte that is not part of valid UTF-8 is one \xNN, as Python's surrogate escapes (and its
// "backslashreplace") take them; every valid character stays. A text is valid UTF-8 exactly when
// nothing in it is escaped.
TEST(ShownTextTest, EachByteOutsideValidUtf8IsOneEscape) {
    const struct {
        std::string given;
        std::string shown;
    } cases[] = {
        {"bad\xff.dat", "bad\\xff.dat"},
        {"Иванов.dat", "Иванов.dat"},
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},      // U+1F600, four bytes
        {"\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},      // U+10FFFF, the last
        {"\xF4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},  // above U+10FFFF
        {"\xC0\xAF", "\\xc0\\xaf"},                    // an overlong '/'
        {"\xE0\x80\xAF", "\\xe0\\x80\\xaf"},           // an overlong '/' in three bytes
        {"\xED\xA0\x80", "\\xed\\xa0\\x80"},           // a surrogate
        {"\xED\x9F\xBF", "\xED\x9F\xBF"},              // U+D7FF, just below them
        {"\xE2\x82", "\\xe2\\x82"},                    // cut short at the end
        {"\xE2\x82z", "\\xe2\\x82z"},                  // cut short before a letter
        {"\x80x", "\\x80x"},                           // a continuation byte alone
        {"a\\xffb", "a\\xffb"},                        // a backslash stays
    };
    for (const auto& c : cases) {
        EXPECT_EQ(withInvalidUtf8Escaped(c.given), c.shown) << c.shown;
        EXPECT_EQ(shownInMessage(c.given), c.shown) << c.shown;
        EXPECT_EQ(isValidUtf8(c.given), c.shown == c.given) << c.shown;
    }
}

// In a message, control characters too: it stays one line, whole past a NUL, and cannot steer
// the terminal; outputs keep them (JSON and CSV have their own quoting).
TEST(ShownTextTest, MessagesShowControlCharactersAsEscapes) {
    const struct {
        std::string given;
        std::string shown;
    } cases[] = {
        {"no\nsheet.csv", "no\\nsheet.csv"},
        {"a\tb", "a\\tb"},
        {"ab\0cd"s, "ab\\x00cd"},
        {"z\x1b[31mred", "z\\x1b[31mred"},
        {"\x1f\x20\x7e\x7f", "\\x1f ~\\x7f"},
        {"\xC2\x9B"
         "2J",
         "\\x9b2J"},                                         // C1: CSI
        {"\xC2\x80\xC2\x9F\xC2\xA0", "\\x80\\x9f\xC2\xA0"},  // C1's edges, then NBSP
        {"\r", "\\x0d"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shownInMessage(c.given), c.shown) << c.shown;
        EXPECT_EQ(shownInMessage(c.shown), c.shown) << "made twice: " << c.shown;
    }
    EXPECT_EQ(withInvalidUtf8Escaped("no\nsheet\0"s), "no\nsheet\0"s);
}

}  // namespace
}  // namespace examview
