#include "review/reason_texts.h"

#include <gtest/gtest.h>

#include <set>

#include "beats/beat_analysis.h"
#include "beats/beat_reasons.h"
#include "synthetic_beats.h"

namespace examview {
namespace {

TEST(ReasonTextsTest, BeatsMissingPointsAndOtherReasons) {
    EXPECT_EQ(reasonsText({kReasonNoC, kReasonNoB, kReasonNoX}), "нет точек B, C, X");
    EXPECT_EQ(reasonsText({kReasonNoX, kReasonLvet}), "нет точки X; LVET вне 100–500 мс");
    EXPECT_EQ(reasonsText({kReasonEctopicRr}), "скачок RR более 20 %");
    EXPECT_EQ(reasonsText({}), "");
    EXPECT_EQ(reasonText("height out of range"), "рост: недопустимое значение");
    // A reason the review does not know is shown as the analysis gives it.
    EXPECT_EQ(reasonText("something new"), "something new");
}

// Every reason the beat analysis gives, for its beats and for its summary, has the review's own
// words: a reason worded anew there shows here.
TEST(ReasonTextsTest, EveryReasonOfTheAnalysisIsTranslated) {
    testing::SyntheticBeats beats;
    // An early beat and the pause after it, and beats so close that no X fits.
    beats.rrMs = {800, 800, 500, 1100, 800, 800, 300, 300, 800};
    testing::RecordBuilder builder = beats.builder();
    builder.height(0).weight(-3).systolicPressure(80).diastolicPressure(120).electrodeDistance(
        1000);
    const ExamRecord record = builder.record();
    std::set<std::string> reasons;
    const auto collect = [&](const BeatAnalysis& analysis) {
        for (const Beat& beat : analysis.beats) {
            reasons.insert(beat.reasons.begin(), beat.reasons.end());
        }
        const BeatSummary& s = analysis.summary;
        for (const SummaryValue* value :
             {&s.hrBpm, &s.pepMs, &s.lvetMs, &s.dzdtMax, &s.svKubicekMl, &s.svSramekMl, &s.coLMin,
              &s.bsaM2, &s.ciLMinM2, &s.mapMmHg, &s.svrDynSCm5}) {
            if (!value->reason.empty()) {
                reasons.insert(value->reason);
            }
        }
    };
    collect(analyzeBeats(record, 1000));
    Calibration bad;
    bad.icgGainOhmPerSPerCount = -1;
    bad.z0Ohm = 1e9;
    bad.rhoOhmCm = 0;
    bad.cvpMmHg = 400;
    collect(analyzeBeats(record, 1000, bad));
    collect(analyzeBeats(testing::RecordBuilder().record(), 1000));
    EXPECT_GE(reasons.size(), 5u);
    for (const std::string& reason : reasons) {
        EXPECT_NE(reasonsText({reason}), reason);
    }
}

}  // namespace
}  // namespace examview
