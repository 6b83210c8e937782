#include "review_page/rate_warning_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "beats/beat_analysis.h"
#include "review_page/beat_tables.h"

namespace examview {
namespace {

TEST(RateWarningTextTest, TheReviewSaysTheRateCheckInRussian) {
    RateWarning warning;
    warning.rateHz = 1000.0;
    warning.likelyRateHz = 500.0;
    EXPECT_EQ(rateWarningNote(warning), "похоже, записано при 500 Гц, а не при 1000 Гц");
    warning.rateHz = 333.333;
    warning.likelyRateHz = 166.6665;
    EXPECT_EQ(rateWarningNote(warning), "похоже, записано при 166,667 Гц, а не при 333,333 Гц");
    warning.likelyRateHz.reset();
    EXPECT_EQ(rateWarningNote(warning), "нет принятых ударов: проверьте частоту 333,333 Гц");
    warning.accepted = 1;
    EXPECT_EQ(rateWarningNote(warning), "лишь один удар: проверьте частоту 333,333 Гц");
}

// The page and the review window show the summary's notes: the rate check's comes first, marked.
TEST(RateWarningTextTest, TheRateCheckIsTheFirstNoteUnderTheSummary) {
    BeatAnalysis analysis = analyzeBeats(ExamRecord{}, 1000.0);
    const std::vector<std::string> notes = summaryNotes(analysis);
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes[0], "! нет принятых ударов: проверьте частоту 1000 Гц");
    analysis.summary.rateWarning.reset();
    EXPECT_NE(summaryNotes(analysis)[0].rfind("!", 0), 0u);
}

}  // namespace
}  // namespace examview
