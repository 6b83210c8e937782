#include "review_page/reason_texts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "beats/beat_analysis.h"
#include "beats/beat_reasons.h"
#include "synthetic_beats.h"

namespace examview {
namespace {

TEST(ReasonTextsTest, BeatsMissingPointsAndOtherReasons) {
    EXPECT_EQ(reasonsText({{ReasonCode::kNoC}, {ReasonCode::kNoB}, {ReasonCode::kNoX}}),
              "нет точек B, C, X");
    EXPECT_EQ(reasonsText({{ReasonCode::kNoX}, {ReasonCode::kLvetOutOfRange, 100, 500}}),
              "нет точки X; LVET вне 100–500 мс");
    EXPECT_EQ(reasonsText({{ReasonCode::kEctopicRr, 0.2}}), "скачок RR более 20 %");
    EXPECT_EQ(reasonsText({}), "");
    EXPECT_EQ(reasonText({ReasonCode::kHeightOutOfRange, 40, 250}), "рост вне 40–250 см");
    EXPECT_EQ(reasonText({ReasonCode::kDzdtMaxOutOfRange, 0.1, 20}), "(dZ/dt)max вне 0,1–20 Ом/с");
}

// Every code has its stable key and its words in English and in Russian, each its own, with the
// rule's numbers filled in; none names an option.
TEST(ReasonTextsTest, EveryCodeHasItsKeyAndItsWordsInEachLanguage) {
    std::set<std::string> keys;
    std::set<std::string> english;
    std::set<std::string> russian;
    for (const ReasonCode code : kReasonCodes) {
        const Reason reason{code, 12, 34};
        const std::string key = reasonKey(code);
        SCOPED_TRACE(key);
        EXPECT_EQ(key.find_first_not_of("abcdefghijklmnopqrstuvwxyz_0"), std::string::npos);
        for (const std::string& text : {englishText(reason), reasonText(reason)}) {
            EXPECT_FALSE(text.empty());
            EXPECT_EQ(text.find('{'), std::string::npos) << text;
            EXPECT_EQ(text.find("--"), std::string::npos) << text;
        }
        EXPECT_NE(reasonText(reason), englishText(reason));
        keys.insert(key);
        english.insert(englishText(reason));
        russian.insert(reasonText(reason));
    }
    const std::size_t codes = std::size(kReasonCodes);
    EXPECT_EQ(keys.size(), codes);
    EXPECT_EQ(english.size(), codes);
    EXPECT_EQ(russian.size(), codes);
    // The keys a reader of the JSON relies on.
    EXPECT_STREQ(reasonKey(ReasonCode::kNeedsIcgGain), "needs_icg_gain");
    EXPECT_STREQ(reasonKey(ReasonCode::kHrOutOfRange), "hr_out_of_range");
    EXPECT_STREQ(reasonKey(ReasonCode::kNoC), "no_c_point");
}

// A text takes every number from its reason, which takes it from its rule's constant: with
// numbers no rule has, each text holds those and no other digit (but Z0's, and the 0 of the one
// rule that is a sign, a falling dZ/dt), so that a text that wrote a rule's number by hand
// ("30-240") would show here.
TEST(ReasonTextsTest, EveryNumberOfATextIsItsReasons) {
    const Reason sample{ReasonCode::kNoC, 7.25, 8.5};  // percent: 725
    const struct {
        const char* language;
        std::string (*text)(const Reason&);
        std::vector<std::string> numbers;
    } languages[] = {{"English", englishText, {"7.25", "8.5", "725"}},
                     {"Russian", reasonText, {"7,25", "8,5", "725"}}};
    for (const auto& language : languages) {
        for (const ReasonCode code : kReasonCodes) {
            if (code == ReasonCode::kDzdtNotPositive) {
                continue;
            }
            std::string text = language.text(Reason{code, sample.low, sample.high});
            SCOPED_TRACE(std::string(language.language) + ": " + text);
            for (const std::string& known : language.numbers) {
                for (std::size_t at = text.find(known); at != std::string::npos;
                     at = text.find(known)) {
                    text.erase(at, known.size());
                }
            }
            for (std::size_t at = text.find("Z0"); at != std::string::npos; at = text.find("Z0")) {
                text.erase(at, 2);
            }
            EXPECT_EQ(text.find_first_of("0123456789"), std::string::npos);
        }
    }
}

// Every reason the beat analysis gives, for its beats and for its summary, is one of the codes
// and comes with the numbers of its rule.
TEST(ReasonTextsTest, EveryReasonOfTheAnalysisHasItsWords) {
    testing::SyntheticBeats beats;
    // An early beat and the pause after it, and beats so close that no X fits.
    beats.rrMs = {800, 800, 500, 1100, 800, 800, 300, 300, 800};
    testing::RecordBuilder builder = beats.builder();
    builder.height(0).weight(-3).systolicPressure(80).diastolicPressure(120).electrodeDistance(
        1000);
    const ExamRecord record = builder.record();
    std::set<std::string> texts;
    const auto collect = [&](const BeatAnalysis& analysis) {
        for (const Beat& beat : analysis.beats) {
            for (const Reason& reason : beat.reasons)
                texts.insert(reasonText(reason));
        }
        const BeatSummary& s = analysis.summary;
        for (const SummaryValue* value :
             {&s.hrBpm, &s.pepMs, &s.lvetMs, &s.dzdtMax, &s.svKubicekMl, &s.svSramekMl, &s.coLMin,
              &s.bsaM2, &s.ciLMinM2, &s.mapMmHg, &s.svrDynSCm5}) {
            if (value->reason) {
                texts.insert(reasonText(*value->reason));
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
    EXPECT_GE(texts.size(), 5u);
    for (const std::string& text : texts) {
        EXPECT_EQ(text.find('{'), std::string::npos) << text;
        EXPECT_FALSE(text.empty());
    }
    EXPECT_TRUE(texts.count("рост вне 40–250 см"));
    EXPECT_TRUE(texts.count("скачок RR более 20 %"));
}

}  // namespace
}  // namespace examview
