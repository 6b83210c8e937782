#include "exam/joined_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace examview {
namespace {

// The separator stands between each two parts, never before the first or after the last, and
// an empty part keeps its place.
TEST(JoinedTextTest, TheSeparatorStandsBetweenEachTwoParts) {
    const struct {
        std::vector<std::string> parts;
        const char* separator;
        std::string joined;
    } cases[] = {
        {{}, ", ", ""},
        {{"b 1262"}, ", ", "b 1262"},
        {{"b 1262", "x 1530", "set aside"}, ", ", "b 1262, x 1530, set aside"},
        {{"no C point", "no X point"}, "; ", "no C point; no X point"},
        {{"", "a"}, " ", " a"},
        {{"a", ""}, "; ", "a; "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(joinedText(c.parts, c.separator), c.joined);
    }
}

}  // namespace
}  // namespace examview
