#include <gtest/gtest.h>

#include "options/calibration_options.h"

namespace examview {
namespace {

// The command line names the option that would give or mend what a reason says, in parentheses;
// a reason no option mends stands as the JSON gives it.
TEST(CommandLineReasonsTest, AReasonNamesItsOptionOnTheCommandLineOnly) {
    const std::pair<Reason, const char*> cases[] = {
        {{ReasonCode::kNeedsIcgGain}, "no ICG gain given (--icg-gain)"},
        {{ReasonCode::kNeedsZ0}, "no Z0 given (--z0)"},
        {{ReasonCode::kNeedsIcgGainAndZ0}, "no ICG gain and no Z0 given (--icg-gain, --z0)"},
        {{ReasonCode::kZ0Implausible, 10, 60}, "Z0 outside 10-60 Ohm (--z0)"},
        {{ReasonCode::kCvpTooHigh},
         "central venous pressure not below the mean arterial pressure (--cvp)"},
        {{ReasonCode::kNoB}, "no B point"},
        {{ReasonCode::kHeightOutOfRange, 40, 250}, "height outside 40-250 cm"},
    };
    for (const auto& [reason, text] : cases) {
        EXPECT_EQ(commandLineText(reason), text);
        EXPECT_EQ(englishText(reason).find("--"), std::string::npos);
    }
}

}  // namespace
}  // namespace examview
