#include "jobs/file_warnings.h"

#include <gtest/gtest.h>

#include "beats/beat_reasons.h"

namespace examview {
namespace {

std::string bracketed(const Reason& reason) {
    return "[" + englishText(reason) + "]";
}

// Whatever was gathered, in one order: the examination's, the corrections', the rate's, then one
// warning of every implausible mark in the words the program gives it.
TEST(FileWarningsTest, AreSaidInOneOrderWithTheMarksInTheProgramsWords) {
    FileWarnings warnings;
    warnings.implausible = {{ReasonCode::kSvImplausible, 20, 250},
                            {ReasonCode::kCoImplausible, 1, 20}};
    RateWarning rate;
    rate.rateHz = 500;
    rate.beats = 1;
    rate.accepted = 0;
    warnings.rate = rate;
    warnings.corrections = {"e.beats.json: no beat is found at R 17 any more"};
    warnings.examination = {"may not be an examination: 56545 bytes"};
    EXPECT_EQ(warnings.texts(bracketed),
              (std::vector<std::string>{
                  "may not be an examination: 56545 bytes",
                  "e.beats.json: no beat is found at R 17 any more", rateWarningText(rate),
                  "implausible results, check the calibration: [stroke volume outside 20-250 ml]; "
                  "[cardiac output outside 1-20 l/min]"}));
    EXPECT_TRUE(FileWarnings().texts(bracketed).empty());
}

}  // namespace
}  // namespace examview
