#include "beats/beat_reasons.h"

#include <gtest/gtest.h>

#include "beats/beat_analysis.h"

namespace examview {
namespace {

// Beats at 1000 Hz as many as the record holds, up to seven, R every `rrMs` samples (into beat 3
// `rr3Ms`), Q 10 ms before R, PEP `pepMs` and LVET `lvetMs`, beat 3 with its own PEP and LVET.
struct EdgeCase {
    const char* name;
    int rrMs;
    int rr3Ms;
    int lvetMs;
    int pep3Ms;
    int lvet3Ms;
    const char* reasons;  // beat 3's, in English
};

std::vector<BeatPoints> beatPoints(const EdgeCase& beats) {
    std::vector<BeatPoints> points;
    int r = 50;
    for (int i = 0; i < 7; ++i) {
        BeatPoints p;
        p.r = r;
        p.q = r - 10;
        p.b = *p.q + (i == 3 ? beats.pep3Ms : 100);
        p.c = *p.b + 40;
        p.x = *p.b + (i == 3 ? beats.lvet3Ms : beats.lvetMs);
        if (*p.x > kSamplesPerChannel)
            break;
        points.push_back(p);
        r += i == 2 ? beats.rr3Ms : beats.rrMs;
    }
    return points;
}

// Each rule of a beat at its edge and one step beyond, and its reason with the rule's numbers.
TEST(BeatReasonsTest, EachRuleAtItsEdgeSaysItsNumbers) {
    const EdgeCase cases[] = {
        // 60000 / 250 = 240 /min stands; 60000 / 249 = 241.0 /min does not.
        {"240 /min", 250, 250, 300, 100, 300, ""},
        {"241 /min", 249, 249, 300, 100, 300, "heart rate outside 30-240 /min"},
        {"30 /min", 2000, 2000, 300, 100, 300, ""},
        {"29.99 /min", 2001, 2001, 300, 100, 300, "heart rate outside 30-240 /min"},
        {"LVET 100 ms", 800, 800, 100, 100, 100, ""},
        {"LVET 99 ms", 800, 800, 99, 100, 99, "LVET outside 100-500 ms"},
        {"LVET 500 ms", 800, 800, 500, 100, 500, ""},
        {"LVET 501 ms", 800, 800, 501, 100, 501, "LVET outside 100-500 ms"},
        // An RR 20 % longer than the one before it stands; 1 ms more does not.
        {"RR 20 % longer", 800, 960, 300, 100, 300, ""},
        {"RR 20.1 % longer", 800, 961, 300, 100, 300,
         "RR differs from the neighbouring RR by more than 20 %"},
        // At a steady RR: PEP 140 ms is 40 % above its neighbours' 100 ms, 141 ms more.
        {"PEP 40 % higher", 800, 800, 300, 140, 300, ""},
        {"PEP 41 % higher", 800, 800, 300, 141, 300,
         "PEP differs from the neighbouring beats' by more than 40 %"},
        // LVET 375 ms is 25 % above its neighbours' 300 ms, 376 ms more.
        {"LVET 25 % longer", 800, 800, 300, 100, 375, ""},
        {"LVET 25.3 % longer", 800, 800, 300, 100, 376,
         "LVET differs from the neighbouring beats' by more than 25 %"},
    };
    for (const EdgeCase& test : cases) {
        SCOPED_TRACE(test.name);
        const BeatAnalysis analysis = evaluateBeats(ExamRecord{}, 1000.0, beatPoints(test));
        ASSERT_GE(analysis.beats.size(), 4u);
        EXPECT_EQ(englishTexts(analysis.beats[3].reasons), test.reasons);
    }
}

}  // namespace
}  // namespace examview
