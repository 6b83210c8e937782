#include "corrections/apply_corrections.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "beats/beat_reasons.h"
#include "synthetic_beats.h"

namespace examview {
namespace {

using testing::SyntheticBeats;

constexpr double kRateHz = 500.0;
const CorrectionStamp kAnna{"anna", "2026-12-25T04:20:00Z"};

// Ten regular beats at 75 /min, 500 Hz: a sample is 2 ms.
class ApplyCorrectionsTest : public ::testing::Test {
  protected:
    ApplyCorrectionsTest() {
        SyntheticBeats beats;
        beats.rateHz = kRateHz;
        beats.rrMs.assign(9, 800.0);
        m_record = beats.builder().record();
        m_found = findBeatPoints(m_record, kRateHz);
        m_corrections.rateHz = kRateHz;
    }

    CorrectedAnalysis evaluate(const BeatOptions& options = {}) const {
        return evaluateCorrected(m_record, kRateHz, m_found, m_corrections, {}, options);
    }

    ExamRecord m_record;
    std::vector<BeatPoints> m_found;
    Corrections m_corrections;
};

TEST_F(ApplyCorrectionsTest, ACorrectedBMovesThatBeatsPepByTheDragAndIsMarked) {
    ASSERT_EQ(m_found.size(), 10u);
    const BeatAnalysis asFound = evaluateBeats(m_record, kRateHz, m_found);
    const int r = *m_found[3].r;
    movePoint(m_corrections, r, BeatPoint::B, *m_found[3].b + 7, kAnna);

    const CorrectedAnalysis corrected = evaluate();
    EXPECT_TRUE(corrected.warnings.empty());
    const Beat& beat = corrected.analysis.beats[3];
    EXPECT_EQ(beat.b, *m_found[3].b + 7);
    EXPECT_DOUBLE_EQ(*beat.pepMs, *asFound.beats[3].pepMs + 14.0);
    EXPECT_DOUBLE_EQ(*beat.lvetMs, *asFound.beats[3].lvetMs - 14.0);
    EXPECT_EQ(beat.corrected, std::vector<std::string>{"b"});
    EXPECT_TRUE(beat.accepted);
    for (std::size_t i = 0; i < corrected.analysis.beats.size(); ++i) {
        if (i != 3) {
            EXPECT_EQ(corrected.analysis.beats[i].pepMs, asFound.beats[i].pepMs) << i;
            EXPECT_TRUE(corrected.analysis.beats[i].corrected.empty()) << i;
        }
    }
}

TEST_F(ApplyCorrectionsTest, ABeatSetAsideLeavesTheAverageAndTheSummaryAndComesBack) {
    const BeatAnalysis asFound = evaluateBeats(m_record, kRateHz, m_found);
    const int r = *m_found[4].r;
    setAside(m_corrections, r, true, kAnna);
    const BeatAnalysis aside = evaluate().analysis;
    EXPECT_FALSE(aside.beats[4].accepted);
    EXPECT_EQ(englishTexts(aside.beats[4].reasons), "set aside by the user");
    EXPECT_EQ(aside.summary.accepted, asFound.summary.accepted - 1);
    EXPECT_EQ(aside.average.beatsUsed, asFound.average.beatsUsed - 1);

    setAside(m_corrections, r, false, kAnna);
    EXPECT_TRUE(m_corrections.empty());  // nothing left to keep
    const BeatAnalysis back = evaluate().analysis;
    EXPECT_TRUE(back.beats[4].accepted);
    EXPECT_EQ(back.summary.accepted, asFound.summary.accepted);
}

TEST_F(ApplyCorrectionsTest, EachMismatchIsToldAndNoCorrectionGoesWithoutAWord) {
    m_corrections.rateHz = 1000.0;
    m_corrections.bRule = "tangent";
    movePoint(m_corrections, *m_found[2].r, BeatPoint::C, *m_found[2].c + 1, kAnna);
    movePoint(m_corrections, 17, BeatPoint::B, 40, kAnna);
    setAside(m_corrections, 17, true, kAnna);
    movePoint(m_corrections, *m_found[5].r, BeatPoint::X, 0, kAnna);

    const CorrectedAnalysis corrected = evaluate();
    EXPECT_EQ(corrected.warnings,
              (std::vector<std::string>{
                  "the corrections were made at 1000 Hz, the analysis runs at 500 Hz: their "
                  "points are applied to the same samples",
                  "the corrections were made for the B rule \"tangent\", the analysis uses "
                  "\"steep-onset\": they are applied as they stand",
                  "no beat is found at R 17 any more: its corrections (b 40, set aside) are not "
                  "applied",
                  "the beat at R " + std::to_string(*m_found[5].r) +
                      ": corrected x 0 lies outside the record (1..7000): not applied"}));
    EXPECT_EQ(corrected.analysis.beats[2].corrected, std::vector<std::string>{"c"});
    EXPECT_EQ(corrected.analysis.beats[5].x, m_found[5].x);
    EXPECT_TRUE(corrected.analysis.beats[5].corrected.empty());
}

TEST_F(ApplyCorrectionsTest, TheSameRateAndRuleGiveNoWarning) {
    m_corrections.bRule = "upstroke";
    setAside(m_corrections, *m_found[1].r, true, kAnna);
    EXPECT_TRUE(evaluate(BeatOptions{BRule::kUpstroke}).warnings.empty());
    setAside(m_corrections, *m_found[1].r, false, kAnna);
    EXPECT_TRUE(evaluate().warnings.empty());  // nothing corrected: nothing to tell
}

TEST_F(ApplyCorrectionsTest, TheAveragedBeatTakesItsCorrectedPointsInSamplesAfterR) {
    const AveragedBeat asFound = evaluateBeats(m_record, kRateHz, m_found).average;
    ASSERT_TRUE(asFound.xMs);
    moveAveragePoint(m_corrections, BeatPoint::B, 45, kAnna);
    moveAveragePoint(m_corrections, BeatPoint::Q, -20, kAnna);
    moveAveragePoint(m_corrections, BeatPoint::C, 5000, kAnna);
    const CorrectedAnalysis corrected = evaluate();
    const AveragedBeat& average = corrected.analysis.average;
    EXPECT_EQ(average.qMs, -40.0);
    EXPECT_EQ(average.bMs, 90.0);
    EXPECT_EQ(average.pepMs, 130.0);  // from Q to B
    EXPECT_EQ(average.lvetMs, *asFound.xMs - 90.0);
    EXPECT_EQ(average.cMs, asFound.cMs);
    EXPECT_EQ(average.corrected, (std::vector<std::string>{"q", "b"}));
    // The average spans 150 ms before R to 85 % of the 800 ms cycle after it: -75..340 samples.
    EXPECT_EQ(corrected.warnings,
              std::vector<std::string>{"the averaged beat: corrected c 5000 samples after R lies "
                                       "outside the average (-75..340): not applied"});
    // The beats and their medians stay as the beats give them.
    EXPECT_EQ(corrected.analysis.summary.pepMs.value,
              evaluateBeats(m_record, kRateHz, m_found).summary.pepMs.value);
}

// A corrected C of the averaged beat reads (dZ/dt)max from the average at that very sample.
TEST_F(ApplyCorrectionsTest, TheAveragedBeatsCorrectedCReadsItsPeakThere) {
    const AveragedBeat asFound = evaluateBeats(m_record, kRateHz, m_found).average;
    ASSERT_TRUE(asFound.cMs);
    const int c = static_cast<int>(std::lround(*asFound.cMs / asFound.sampleMs)) + 9;
    moveAveragePoint(m_corrections, BeatPoint::C, c, kAnna);
    const AveragedBeat& average = evaluate().analysis.average;
    EXPECT_EQ(average.cMs, c * asFound.sampleMs);
    const auto at = static_cast<std::size_t>(
        std::lround((*average.cMs - asFound.firstSampleMs) / asFound.sampleMs));
    EXPECT_EQ(average.dzdtMax, asFound.icg[at]);
    EXPECT_NE(asFound.icg[at], asFound.icg[at - 1]);
    EXPECT_NE(asFound.icg[at], asFound.icg[at + 1]);
}

// A corrected point may lie on the record's first and last samples, not beyond them.
TEST_F(ApplyCorrectionsTest, ACorrectedPointMayLieOnTheRecordsFirstAndLastSample) {
    const int firstR = *m_found.front().r;
    const int lastR = *m_found.back().r;
    const struct {
        int r;
        BeatPoint which;
        int sample;
        bool applied;
    } cases[] = {{firstR, BeatPoint::Q, 1, true},
                 {firstR, BeatPoint::Q, 0, false},
                 {lastR, BeatPoint::X, kSamplesPerChannel, true},
                 {lastR, BeatPoint::X, kSamplesPerChannel + 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sample);
        Corrections corrections = m_corrections;
        movePoint(corrections, c.r, c.which, c.sample, kAnna);
        const CorrectedAnalysis corrected =
            evaluateCorrected(m_record, kRateHz, m_found, corrections, {}, {});
        const Beat& beat =
            c.r == firstR ? corrected.analysis.beats.front() : corrected.analysis.beats.back();
        EXPECT_EQ(pointOf(beat, c.which) == c.sample, c.applied);
        EXPECT_EQ(corrected.warnings.empty(), c.applied);
    }
}

TEST_F(ApplyCorrectionsTest, AnAverageOfNoBeatKeepsNoCorrectionSilently) {
    for (const BeatPoints& beat : m_found)
        setAside(m_corrections, *beat.r, true, kAnna);
    moveAveragePoint(m_corrections, BeatPoint::B, 45, kAnna);
    EXPECT_EQ(evaluate().warnings,
              std::vector<std::string>{
                  "the averaged beat holds no beat: its corrections (b 45) are not applied"});
}

// Points set by hand against the order Q < R < B < C < X, among themselves or with the points as
// found: the beat is set aside, and told, rather than giving a negative interval.
TEST_F(ApplyCorrectionsTest, CorrectionsAgainstTheOrderOfTheBeatSetItAsideAndSaySo) {
    const BeatPoints& found = m_found[3];
    const int r = *found.r;
    const int b = *found.b;
    const int c = *found.c;
    const struct {
        BeatPoint point;
        int sample;
        std::string against;  // empty: in order
    } cases[] = {
        {BeatPoint::Q, r - 1, ""},
        {BeatPoint::Q, r, "q " + std::to_string(r) + " on r " + std::to_string(r)},
        {BeatPoint::Q, b + 5, "q " + std::to_string(b + 5) + " after r " + std::to_string(r)},
        {BeatPoint::B, r + 1, ""},
        {BeatPoint::B, r, "r " + std::to_string(r) + " on b " + std::to_string(r)},
        {BeatPoint::B, c - 1, ""},
        {BeatPoint::B, c, "b " + std::to_string(c) + " on c " + std::to_string(c)},
        {BeatPoint::X, c + 1, ""},
        {BeatPoint::X, c - 10, "c " + std::to_string(c) + " after x " + std::to_string(c - 10)},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(std::string(pointKey(test.point)) + " " + std::to_string(test.sample));
        Corrections corrections;
        corrections.rateHz = kRateHz;
        movePoint(corrections, r, test.point, test.sample, kAnna);
        const CorrectedAnalysis corrected =
            evaluateCorrected(m_record, kRateHz, m_found, corrections);
        const Beat& beat = corrected.analysis.beats[3];
        if (test.against.empty()) {
            EXPECT_TRUE(corrected.warnings.empty());
            EXPECT_EQ(std::count(beat.reasons.begin(), beat.reasons.end(),
                                 Reason{ReasonCode::kCorrectionsContradict}),
                      0);
            continue;
        }
        EXPECT_FALSE(beat.accepted);
        ASSERT_FALSE(beat.reasons.empty());
        EXPECT_EQ(beat.reasons.front().code, ReasonCode::kCorrectionsContradict);
        EXPECT_EQ(corrected.warnings,
                  std::vector<std::string>{"the beat at R " + std::to_string(r) +
                                           ": the corrections contradict the order of its "
                                           "points (" +
                                           test.against + "): it is set aside"});
    }
}

TEST_F(ApplyCorrectionsTest, QAfterBOnEveryBeatLeavesNoPepRatherThanANegativeOne) {
    for (const BeatPoints& beat : m_found)
        movePoint(m_corrections, *beat.r, BeatPoint::Q, *beat.b + 5, kAnna);
    const CorrectedAnalysis corrected = evaluate();
    EXPECT_EQ(corrected.warnings.size(), m_found.size());
    EXPECT_EQ(corrected.analysis.summary.accepted, 0);
    EXPECT_FALSE(corrected.analysis.summary.pepMs.value);
    ASSERT_TRUE(corrected.analysis.summary.pepMs.reason);
    EXPECT_EQ(corrected.analysis.summary.pepMs.reason->code, ReasonCode::kNoAcceptedBeat);
}

TEST_F(ApplyCorrectionsTest, AveragedBeatCorrectionsAgainstItsOrderAreNotApplied) {
    const AveragedBeat asFound = evaluateBeats(m_record, kRateHz, m_found).average;
    moveAveragePoint(m_corrections, BeatPoint::Q, 50, kAnna);
    moveAveragePoint(m_corrections, BeatPoint::B, 45, kAnna);
    const CorrectedAnalysis corrected = evaluate();
    EXPECT_EQ(corrected.warnings,
              std::vector<std::string>{"the averaged beat: the corrections contradict the order "
                                       "of its points (q 50 after r 0 samples after R): not "
                                       "applied"});
    EXPECT_EQ(corrected.analysis.average.pepMs, asFound.pepMs);
    EXPECT_TRUE(corrected.analysis.average.corrected.empty());
}

TEST(CorrectionsEditTest, BeatsStayInTheOrderOfRAndABeatWithNothingLeftGoes) {
    Corrections corrections;
    movePoint(corrections, 900, BeatPoint::B, 950, kAnna);
    movePoint(corrections, 100, BeatPoint::X, 400, kAnna);
    movePoint(corrections, 500, BeatPoint::Q, 480, kAnna);
    movePoint(corrections, 500, BeatPoint::B, 560, {"boris", "2026-12-25T05:00:00Z"});
    ASSERT_EQ(corrections.beats.size(), 3u);
    EXPECT_EQ(corrections.beats[0].r, 100);
    EXPECT_EQ(corrections.beats[1].r, 500);
    EXPECT_EQ(corrections.beats[1].q, 480);
    EXPECT_EQ(corrections.beats[1].stamp.user, "boris");
    EXPECT_EQ(corrections.beats[2].r, 900);

    restorePoint(corrections, 500, BeatPoint::Q, kAnna);
    ASSERT_NE(findCorrection(corrections, 500), nullptr);
    restorePoint(corrections, 500, BeatPoint::B, kAnna);
    EXPECT_EQ(findCorrection(corrections, 500), nullptr);
    EXPECT_EQ(corrections.beats.size(), 2u);
}

TEST(CorrectionsEditTest, TheStampNamesAUserAndAUtcSecond) {
    const CorrectionStamp stamp = stampNow();
    EXPECT_FALSE(stamp.user.empty());
    ASSERT_EQ(stamp.time.size(), 20u);
    EXPECT_EQ(stamp.time[10], 'T');
    EXPECT_EQ(stamp.time.back(), 'Z');
}

// Beat 5 removed: beat 6 follows an RR twice the others', rejected for it, and accepted by the
// user. The acceptance follows a beat whose R lies up to 10 ms (5 samples) from the mark's.
TEST_F(ApplyCorrectionsTest, AnAcceptedBeatCountsWithItsReasonAndItsMarkFollowsRWithin10Ms) {
    removeBeat(m_corrections, *m_found[5].r, kAnna);
    const BeatAnalysis removed = evaluate().analysis;
    ASSERT_EQ(removed.beats.size(), 9u);
    ASSERT_FALSE(removed.beats[5].accepted);
    const std::vector<Reason> reasons = removed.beats[5].reasons;
    for (const auto& [off, follows] : {std::pair{0, true}, {5, true}, {-5, true}, {6, false}}) {
        SCOPED_TRACE(off);
        Corrections corrections = m_corrections;
        acceptBeat(corrections, *m_found[6].r + off, true, kAnna);
        const CorrectedAnalysis accepted =
            evaluateCorrected(m_record, kRateHz, m_found, corrections);
        const Beat& beat = accepted.analysis.beats[5];
        EXPECT_EQ(beat.accepted, follows);
        EXPECT_EQ(beat.overruled, follows);
        EXPECT_EQ(beat.reasons, reasons);
        EXPECT_EQ(accepted.analysis.summary.accepted, removed.summary.accepted + (follows ? 1 : 0));
        EXPECT_EQ(accepted.analysis.average.beatsUsed,
                  removed.average.beatsUsed + (follows ? 1 : 0));
        EXPECT_EQ(accepted.warnings.size(), follows ? 0u : 1u);
    }
    // The user's setting aside is not overruled.
    acceptBeat(m_corrections, *m_found[6].r, true, kAnna);
    setAside(m_corrections, *m_found[6].r, true, kAnna);
    EXPECT_FALSE(evaluate().analysis.beats[5].accepted);
}

// Only the beats whose R or search window changed are found anew; points set by hand stay.
TEST_F(ApplyCorrectionsTest, ARMovedOrABeatAddedFindsTheBeatsBesideItAnewAndKeepsTheRest) {
    const int r = *m_found[4].r;
    movePoint(m_corrections, r, BeatPoint::X, *m_found[4].x + 3, kAnna);
    moveR(m_corrections, r, r + 4, kAnna);
    const CorrectedAnalysis moved = evaluate();
    const std::vector<Beat>& beats = moved.analysis.beats;
    EXPECT_EQ(beats[4].r, r + 4);
    EXPECT_EQ(beats[4].x, *m_found[4].x + 3);
    EXPECT_EQ(beats[4].corrected, (std::vector<std::string>{"r", "x"}));
    EXPECT_EQ(moved.keys[4], r);
    for (const std::size_t i : {0u, 1u, 2u, 5u, 8u}) {
        EXPECT_EQ(beats[i].b, m_found[i].b) << i;
        EXPECT_EQ(beats[i].x, m_found[i].x) << i;
    }
    // R past a point set by hand contradicts the order of the beat.
    moveR(m_corrections, r, *m_found[4].x + 10, kAnna);
    EXPECT_FALSE(evaluate().analysis.beats[4].accepted);

    Corrections added;
    added.rateHz = kRateHz;
    addBeat(added, r + 200, kAnna);
    const CorrectedAnalysis more = evaluateCorrected(m_record, kRateHz, m_found, added);
    ASSERT_EQ(more.analysis.beats.size(), 11u);
    EXPECT_EQ(more.analysis.beats[5].corrected, std::vector<std::string>{"added"});
    EXPECT_EQ(more.keys[5], r + 200);
    EXPECT_EQ(more.analysis.beats[7].c, m_found[6].c);
    removeBeat(added, r + 200, kAnna);
    EXPECT_TRUE(added.empty());
}

// Beats added at the record's ends, a sample after a found R, and an R moved onto another's: each
// is analysed or refused without a fault.
TEST_F(ApplyCorrectionsTest, BeatsAddedAtTheEdgesOrOnAnotherRAreAnalysedOrRefused) {
    const int r = *m_found[2].r;
    for (const int at : {1, 2, r + 1, kSamplesPerChannel - 1, kSamplesPerChannel})
        addBeat(m_corrections, at, kAnna);
    moveR(m_corrections, *m_found[6].r, *m_found[7].r, kAnna);
    const CorrectedAnalysis edges = evaluate();
    EXPECT_EQ(edges.analysis.beats.size(), 14u);
    ASSERT_EQ(edges.warnings.size(), 1u);
    EXPECT_EQ(edges.warnings[0], "the beat at R " + std::to_string(*m_found[7].r) +
                                     ": its R lands on another beat's (" +
                                     std::to_string(*m_found[7].r) +
                                     "): its corrections are not applied");
    EXPECT_EQ(edges.analysis.beats.front().r, 1);
    EXPECT_EQ(edges.analysis.beats.back().r, kSamplesPerChannel);
}

}  // namespace
}  // namespace examview
