#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "beats/beat_analysis.h"
#include "beats/value_rounding.h"
#include "hand_beats.h"

namespace examview {
namespace {

using testing::handCalibration;
using testing::handPoints;
using testing::handRecord;

// PEP runs from Q to B, LVET from B to X, (dZ/dt)max is channel 2 at C; the second beat's
// values worked out by hand: (dZ/dt)max 2.4 Ohm/s, LVET 0.28 s,
//   Kubicek 135 (30 / 25)^2 0.28 2.4 = 130.6368 ml, Sramek 28.9^3 / 4.25 0.28 2.4 / 25
//   = 152.663 ml, CO 130.6368 x 75 / 1000 = 9.798 l/min, PEP/LVET 90 / 280, Heather 2.4 / 0.130 s.
TEST(BeatValuesTest, EachBeatsValuesComeFromItsOwnPoints) {
    const BeatAnalysis analysis =
        evaluateBeats(handRecord(), 1000.0, handPoints(), handCalibration());
    ASSERT_EQ(analysis.beats.size(), 4u);
    const double peps[] = {80, 90, 100, 110};
    const double lvets[] = {300, 280, 320, 310};
    const double dzdts[] = {2000, 2400, 2200, 1800};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const Beat& beat = analysis.beats[i];
        EXPECT_TRUE(beat.accepted);
        EXPECT_DOUBLE_EQ(*beat.pepMs, peps[i]);
        EXPECT_DOUBLE_EQ(*beat.rbMs, peps[i] - 10);
        EXPECT_DOUBLE_EQ(*beat.lvetMs, lvets[i]);
        EXPECT_DOUBLE_EQ(*beat.dzdtMax, dzdts[i]);
    }
    const Beat& second = analysis.beats[1];
    EXPECT_DOUBLE_EQ(*second.dzdtMaxOhmPerS, 2.4);
    EXPECT_NEAR(*second.values.svKubicekMl, 130.6368, 1e-9);
    EXPECT_NEAR(*second.values.svSramekMl, 152.66302464, 1e-6);
    EXPECT_NEAR(*second.values.coLMin, 9.79776, 1e-9);
    EXPECT_NEAR(*second.values.pepLvetRatio, 90.0 / 280.0, 1e-12);
    EXPECT_NEAR(*second.values.heatherOhmPerS2, 2.4 / 0.13, 1e-9);
    EXPECT_TRUE(second.values.implausible.empty());
    // The first beat has no heart rate, so no cardiac output.
    EXPECT_FALSE(analysis.beats[0].values.coLMin);
    EXPECT_TRUE(analysis.beats[0].values.svKubicekMl);
}

// Four beats: each median is the mean of the two middle values. PEP 95, LVET 305 ms,
// (dZ/dt)max 2100 counts = 2.1 Ohm/s. The haemodynamic values are the statistics of the beats'
// own, not the formulas on those medians (which would give 124.5132 ml and 9.3385 l/min): the
// beats' Kubicek volumes 135 1.44 (0.3 2.0, 0.28 2.4, 0.32 2.2, 0.31 1.8) = 116.64, 130.6368,
// 136.8576, 108.4752 ml, median 123.6384 ml; Sramek 227.17712 (0.6, 0.672, 0.704, 0.558), median
// 144.4846 ml; the outputs of the three beats with a heart rate (75 /min) 9.79776, 10.26432,
// 8.13564 l/min, median 9.79776; MAP 93.33 mmHg, the beats' SVR 80 (93.33 - 5) / CO = 721.25,
// 688.47, 868.61, median 721.25 dyn s cm-5; CI 9.79776 / 1.8097 m2.
TEST(BeatValuesTest, SummaryIsTheMedianOfTheBeatsOwnValues) {
    const BeatSummary s =
        evaluateBeats(handRecord(), 1000.0, handPoints(), handCalibration()).summary;
    EXPECT_EQ(s.accepted, 4);
    EXPECT_DOUBLE_EQ(*s.hrBpm.value, 75.0);
    EXPECT_DOUBLE_EQ(*s.pepMs.value, 95.0);
    EXPECT_DOUBLE_EQ(*s.lvetMs.value, 305.0);
    EXPECT_DOUBLE_EQ(*s.dzdtMax.value, 2100.0);
    EXPECT_NEAR(*s.dzdtMaxOhmPerS.value, 2.1, 1e-12);
    EXPECT_NEAR(*s.svKubicekMl.value, 123.6384, 1e-9);
    EXPECT_NEAR(*s.svSramekMl.value, 144.48464832, 1e-6);
    EXPECT_NEAR(*s.coLMin.value, 9.79776, 1e-9);
    EXPECT_NEAR(*s.mapMmHg.value, 93.333333, 1e-6);
    EXPECT_NEAR(*s.svrDynSCm5.value, 721.25329327, 1e-6);
    EXPECT_NEAR(*s.bsaM2.value, 1.8097078, 1e-6);
    EXPECT_NEAR(*s.ciLMinM2.value, 5.41400108, 1e-6);
    EXPECT_NEAR(*s.tfcPerKOhm.value, 40.0, 1e-12);
    // PEP/LVET of the beats 80/300, 90/280, 100/320, 110/310; Heather 2.0/0.12, 2.4/0.13,
    // 2.2/0.14, 1.8/0.15 Ohm/s2.
    EXPECT_NEAR(*s.pepLvetRatio.value, (90.0 / 280.0 + 100.0 / 320.0) / 2.0, 1e-12);
    EXPECT_NEAR(*s.heatherOhmPerS2.value, (2.0 / 0.12 + 2.2 / 0.14) / 2.0, 1e-9);
    // The sample standard deviations of the beats beside the medians.
    EXPECT_NEAR(*s.pepMs.sd, 12.90994449, 1e-6);
    EXPECT_NEAR(*s.lvetMs.sd, 17.07825128, 1e-6);
    EXPECT_NEAR(*s.svKubicekMl.sd, 12.93161892, 1e-6);
    EXPECT_NEAR(*s.coLMin.sd, 1.11889824, 1e-6);
    EXPECT_FALSE(s.bsaM2.sd);
    for (const SummaryValue* v : {&s.svKubicekMl, &s.coLMin, &s.tfcPerKOhm, &s.svrDynSCm5})
        EXPECT_FALSE(v->implausible);
}

TEST(BeatValuesTest, WithoutTheQOnsetTheHeatherIndexSaysWhy) {
    const BeatAnalysis analysis =
        evaluateBeats(handRecord(), 1000.0, handPoints(false), handCalibration());
    EXPECT_FALSE(analysis.beats[1].values.heatherOhmPerS2);
    EXPECT_FALSE(analysis.summary.heatherOhmPerS2.value);
    EXPECT_EQ(englishText(*analysis.summary.heatherOhmPerS2.reason), "no Q onset");
    Calibration uncalibrated;
    const BeatSummary s = evaluateBeats(handRecord(), 1000.0, handPoints(), uncalibrated).summary;
    EXPECT_EQ(englishText(*s.heatherOhmPerS2.reason), "no ICG gain given");
    EXPECT_EQ(englishText(*s.dzdtMaxOhmPerS.reason), "no ICG gain given");
    EXPECT_EQ(englishText(*s.tfcPerKOhm.reason), "no Z0 given");
    EXPECT_EQ(englishText(*s.svKubicekMl.reason), "no ICG gain and no Z0 given");
}

// The calibration's height, weight and electrode distance stand for the header's.
TEST(BeatValuesTest, CalibrationOverridesTheHeader) {
    Calibration calibration = handCalibration();
    calibration.electrodeDistanceCm = 25.0;
    calibration.heightCm = 180.0;
    calibration.weightKg = 80.0;
    const BeatAnalysis analysis = evaluateBeats(handRecord(), 1000.0, handPoints(), calibration);
    // 135 (25 / 25)^2 (0.6 + 0.672) / 2 = 85.86 ml; Du Bois of 80 kg and 180 cm.
    EXPECT_NEAR(*analysis.summary.svKubicekMl.value, 85.86, 1e-9);
    EXPECT_NEAR(*analysis.summary.bsaM2.value, 1.99642102, 1e-6);
    EXPECT_EQ(analysis.calibration.heightCm, 180.0);
    const BeatAnalysis header =
        evaluateBeats(handRecord(), 1000.0, handPoints(), handCalibration());
    EXPECT_EQ(header.calibration.heightCm, 170.0);
    EXPECT_EQ(header.calibration.electrodeDistanceCm, 30.0);
}

struct PlausibilityCase {
    double z0Ohm;
    double gain;
    const char* sv;
    const char* co;
    const char* tfc;
};

// Implausible results stand, marked with why; the values computed from them carry the mark.
TEST(BeatValuesTest, ImplausibleResultsAreComputedAndMarked) {
    const PlausibilityCase cases[] = {
        // 123.6 ml, 9.80 l/min.
        {25.0, 0.001, "", "", ""},
        // Z0 8 Ohm: 135 (30 / 8)^2 (0.6 + 0.672) / 2 = 1207.4 ml, 95.7 l/min.
        {8.0, 0.001, "stroke volume outside 20-250 ml", "cardiac output outside 1-20 l/min",
         "Z0 outside 10-60 Ohm"},
        // Z0 61 Ohm: 20.8 ml, 1.65 l/min, both plausible; Z0 is not.
        {61.0, 0.001, "Z0 outside 10-60 Ohm", "Z0 outside 10-60 Ohm", "Z0 outside 10-60 Ohm"},
        // A gain 10 times too small: 12.4 ml, 0.98 l/min.
        {25.0, 0.0001, "stroke volume outside 20-250 ml", "cardiac output outside 1-20 l/min", ""},
    };
    for (const PlausibilityCase& test : cases) {
        SCOPED_TRACE(test.z0Ohm);
        SCOPED_TRACE(test.gain);
        Calibration calibration = handCalibration();
        calibration.z0Ohm = test.z0Ohm;
        calibration.icgGainOhmPerSPerCount = test.gain;
        const BeatSummary s =
            evaluateBeats(handRecord(), 1000.0, handPoints(), calibration).summary;
        ASSERT_TRUE(s.svKubicekMl.value && s.coLMin.value && s.tfcPerKOhm.value);
        const auto text = [](const SummaryValue& v) {
            return v.implausible ? englishText(*v.implausible) : std::string();
        };
        EXPECT_EQ(text(s.svKubicekMl), test.sv);
        EXPECT_EQ(text(s.coLMin), test.co);
        EXPECT_EQ(text(s.ciLMinM2), test.co);
        EXPECT_EQ(text(s.svrDynSCm5), test.co);
        EXPECT_EQ(text(s.tfcPerKOhm), test.tfc);
    }
}

TEST(ValueRoundingTest, EachUnitKeepsTheDecimalsItCanTell) {
    const std::pair<const char*, int> decimals[] = {
        {"pep_ms", 1},        {"sv_kubicek_ml", 1},  {"map_mmhg", 1},       {"dzdt_max", 1},
        {"hr_bpm", 2},        {"co_l_min", 2},       {"ci_l_min_m2", 2},    {"bsa_m2", 2},
        {"tfc_per_kohm", 2},  {"heather_ohm_s2", 2}, {"dzdt_max_ohm_s", 3}, {"pep_lvet_ratio", 3},
        {"svr_dyn_s_cm5", 0}, {"rate_hz", -1}};
    for (const auto& [name, places] : decimals)
        EXPECT_EQ(decimalsFor(name), places) << name;
    EXPECT_EQ(roundedText("sv_kubicek_ml", 66.89644200000001), "66.9");
    EXPECT_EQ(roundedText("hr_bpm", 74.21175822662812), "74.21");
    EXPECT_EQ(roundedText("pep_ms", 2.25), "2.3");
    EXPECT_EQ(roundedText("pep_ms", -2.25), "-2.3");
    EXPECT_EQ(roundedText("svr_dyn_s_cm5", 1503.5), "1504");
    EXPECT_EQ(roundedText("rate_hz", 333.333333), "333.333333");
    EXPECT_EQ(roundedText("sv_kubicek_ml", 1e300), "1e+300");
}

}  // namespace
}  // namespace examview
