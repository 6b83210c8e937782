#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "beats/beat_analysis.h"
#include "beats/haemodynamics.h"
#include "exam/exam_file.h"

namespace examview {
namespace {

ExamRecord realRecord() {
    return readExamFile(EXAMVIEW_BEATS_DATA_DIR "/ea_1_n.dat");
}

// One accepted beat of the worked example: 80 /min, LVET 300 ms, (dZ/dt)max 2500 counts.
std::vector<Beat> exampleBeat() {
    Beat beat;
    beat.accepted = true;
    beat.hrBpm = 80.0;
    beat.lvetMs = 300.0;
    beat.dzdtMax = 2500.0;
    return {beat};
}

Calibration calibrated() {
    Calibration calibration;
    calibration.icgGainOhmPerSPerCount = 0.0005;
    calibration.z0Ohm = 25.0;
    return calibration;
}

// The header of the worked example: 30 cm between the electrodes, 175 cm, 75 kg, 120/75 mmHg.
ExamRecord workedExampleHeader() {
    ExamRecord record;
    record.ElectrodeDistance = 30;
    record.Height = 175;
    record.Weight = 75;
    record.SystolicPressure = 120;
    record.DiastolicPressure = 75;
    return record;
}

// A worked example: 80 /min, LVET 300 ms, (dZ/dt)max 2500 counts x 0.0005 = 1.25 Ohm/s, Z0 25
// Ohm, 30 cm between the electrodes, 175 cm, 75 kg, 120/75 mmHg, CVP 10 mmHg, rho 135 Ohm cm.
TEST(HaemodynamicsTest, CalibratedValuesOfAWorkedExample) {
    ExamRecord record = workedExampleHeader();
    Calibration calibration = calibrated();
    calibration.cvpMmHg = 10.0;
    BeatSummary s;
    computeHaemodynamics(exampleBeat(), record, calibration, s);
    // Kubicek: 135 x (30 / 25)^2 x 0.3 s x 1.25 Ohm/s = 135 x 1.44 x 0.375.
    EXPECT_NEAR(*s.svKubicekMl.value, 72.9, 1e-9);
    // Sramek: (0.17 x 175)^3 / 4.25 x 0.3 x 1.25 / 25 = 29.75^3 / 4.25 x 0.015.
    EXPECT_NEAR(*s.svSramekMl.value, 92.9315625, 1e-9);
    EXPECT_NEAR(*s.coLMin.value, 5.832, 1e-12);  // 72.9 ml x 80 /min
    // Du Bois: a man of 175 cm and 75 kg has 1.90 m2.
    EXPECT_NEAR(*s.bsaM2.value, 1.9031365, 1e-7);
    EXPECT_NEAR(*s.ciLMinM2.value, 3.0644149, 1e-7);
    EXPECT_NEAR(*s.mapMmHg.value, 90.0, 1e-12);            // 75 + (120 - 75) / 3
    EXPECT_NEAR(*s.svrDynSCm5.value, 1097.3936900, 1e-7);  // 80 x (90 - 10) / 5.832
    // The stroke volume of a resting adult, from the real recording.
    const BeatSummary real = analyzeBeats(realRecord(), 1000.0, calibrated()).summary;
    EXPECT_GT(*real.svKubicekMl.value, 30.0);
    EXPECT_LT(*real.svKubicekMl.value, 200.0);
}

// An implausible cardiac output marks the values computed from it, but not one that has none.
TEST(HaemodynamicsTest, OnlyAValueThatIsThereIsMarkedImplausible) {
    ExamRecord record;
    record.ElectrodeDistance = 30;
    record.SystolicPressure = 120;
    record.DiastolicPressure = 75;  // no height or weight: no body surface, no cardiac index
    Calibration calibration = calibrated();
    calibration.z0Ohm = 5.0;  // 72.9 x 25 = 1822.5 ml, 145.8 l/min
    BeatSummary s;
    computeHaemodynamics(exampleBeat(), record, calibration, s);
    EXPECT_TRUE(s.coLMin.implausible);
    EXPECT_TRUE(s.svrDynSCm5.implausible);
    EXPECT_FALSE(s.ciLMinM2.value);
    EXPECT_FALSE(s.ciLMinM2.implausible);
}

struct RangeEdge {
    const char* name;
    std::function<void(ExamRecord&, Calibration&)> change;
    const SummaryValue BeatSummary::*value;
    const char* reason;  // empty: the value is there
};

// Each range of a header or calibration value at its ends and one step beyond (a whole unit of
// the header), the reason naming the range.
TEST(HaemodynamicsTest, EachRangeEndsWhereItsReasonSays) {
    const auto header = [](std::int16_t ExamRecord::*field, std::int16_t v) {
        return [field, v](ExamRecord& r, Calibration&) { r.*field = v; };
    };
    // 2500 counts at a gain of 0.00004 and 0.008 are 0.1 and 20 Ohm/s.
    const auto gain = [](double g) {
        return [g](ExamRecord&, Calibration& c) { c.icgGainOhmPerSPerCount = g; };
    };
    const auto pressures = [](std::int16_t sbp, std::int16_t dbp) {
        return [sbp, dbp](ExamRecord& r, Calibration&) {
            r.SystolicPressure = sbp;
            r.DiastolicPressure = dbp;
        };
    };
    const char* distance = "electrode distance outside 5-100 cm";
    const char* height = "height outside 40-250 cm";
    const char* weight = "weight outside 2-400 kg";
    const char* systolic = "systolic pressure outside 40-300 mmHg";
    const char* diastolic = "diastolic pressure outside 10-250 mmHg";
    const char* dzdt = "(dZ/dt)max outside 0.1-20 Ohm/s";
    const RangeEdge cases[] = {
        {"5 cm", header(&ExamRecord::ElectrodeDistance, 5), &BeatSummary::svKubicekMl, ""},
        {"4 cm", header(&ExamRecord::ElectrodeDistance, 4), &BeatSummary::svKubicekMl, distance},
        {"100 cm", header(&ExamRecord::ElectrodeDistance, 100), &BeatSummary::svKubicekMl, ""},
        {"101 cm", header(&ExamRecord::ElectrodeDistance, 101), &BeatSummary::svKubicekMl,
         distance},
        {"40 cm tall", header(&ExamRecord::Height, 40), &BeatSummary::bsaM2, ""},
        {"39 cm tall", header(&ExamRecord::Height, 39), &BeatSummary::bsaM2, height},
        {"250 cm tall", header(&ExamRecord::Height, 250), &BeatSummary::svSramekMl, ""},
        {"251 cm tall", header(&ExamRecord::Height, 251), &BeatSummary::svSramekMl, height},
        {"2 kg", header(&ExamRecord::Weight, 2), &BeatSummary::bsaM2, ""},
        {"1 kg", header(&ExamRecord::Weight, 1), &BeatSummary::bsaM2, weight},
        {"400 kg", header(&ExamRecord::Weight, 400), &BeatSummary::bsaM2, ""},
        {"401 kg", header(&ExamRecord::Weight, 401), &BeatSummary::bsaM2, weight},
        {"40/10", pressures(40, 10), &BeatSummary::mapMmHg, ""},
        {"39/10", pressures(39, 10), &BeatSummary::mapMmHg, systolic},
        {"40/9", pressures(40, 9), &BeatSummary::mapMmHg, diastolic},
        {"300/250", pressures(300, 250), &BeatSummary::mapMmHg, ""},
        {"301/250", pressures(301, 250), &BeatSummary::mapMmHg, systolic},
        {"300/251", pressures(300, 251), &BeatSummary::mapMmHg, diastolic},
        {"0.1 Ohm/s", gain(0.00004), &BeatSummary::svKubicekMl, ""},
        {"below 0.1 Ohm/s", gain(0.0000399), &BeatSummary::svKubicekMl, dzdt},
        {"20 Ohm/s", gain(0.008), &BeatSummary::svKubicekMl, ""},
        {"above 20 Ohm/s", gain(0.00801), &BeatSummary::svKubicekMl, dzdt},
    };
    for (const RangeEdge& test : cases) {
        SCOPED_TRACE(test.name);
        ExamRecord record = workedExampleHeader();
        Calibration calibration = calibrated();
        test.change(record, calibration);
        BeatSummary s;
        computeHaemodynamics(exampleBeat(), record, calibration, s);
        const SummaryValue& value = s.*(test.value);
        EXPECT_EQ(value.reason ? englishText(*value.reason) : std::string(), test.reason);
        EXPECT_EQ(value.value.has_value(), std::string(test.reason).empty());
    }
}

struct MeaninglessCase {
    const char* name;
    std::function<void(ExamRecord&, Calibration&)> change;
    const SummaryValue BeatSummary::*value;
    const char* reason;
};

// A header or calibration value that makes a formula meaningless empties that value, and every
// value computed from it, with the reason; the others stay.
TEST(HaemodynamicsTest, MeaninglessInputsGiveNoNumberButTheReason) {
    const MeaninglessCase cases[] = {
        {"uncalibrated", [](ExamRecord&, Calibration& c) { c = {}; }, &BeatSummary::svKubicekMl,
         "no ICG gain and no Z0 given"},
        {"no z0", [](ExamRecord&, Calibration& c) { c.z0Ohm.reset(); }, &BeatSummary::coLMin,
         "no Z0 given"},
        {"z0 alone", [](ExamRecord&, Calibration& c) { c.icgGainOhmPerSPerCount.reset(); },
         &BeatSummary::svSramekMl, "no ICG gain given"},
        {"zero gain", [](ExamRecord&, Calibration& c) { c.icgGainOhmPerSPerCount = 0.0; },
         &BeatSummary::svSramekMl, "the ICG gain is not above 0"},
        {"negative z0", [](ExamRecord&, Calibration& c) { c.z0Ohm = -25.0; },
         &BeatSummary::svKubicekMl, "Z0 not above 0 Ohm"},
        {"zero electrode distance", [](ExamRecord& r, Calibration&) { r.ElectrodeDistance = 0; },
         &BeatSummary::svKubicekMl, "electrode distance outside 5-100 cm"},
        {"zero height", [](ExamRecord& r, Calibration&) { r.Height = 0; }, &BeatSummary::svSramekMl,
         "height outside 40-250 cm"},
        {"absurd weight", [](ExamRecord& r, Calibration&) { r.Weight = 30000; },
         &BeatSummary::ciLMinM2, "weight outside 2-400 kg"},
        {"pressures swapped",
         [](ExamRecord& r, Calibration&) {
             r.SystolicPressure = 80;
             r.DiastolicPressure = 120;
         },
         &BeatSummary::svrDynSCm5, "diastolic pressure not below systolic"},
        {"negative pressure", [](ExamRecord& r, Calibration&) { r.SystolicPressure = -120; },
         &BeatSummary::mapMmHg, "systolic pressure outside 40-300 mmHg"},
        {"venous above arterial",
         [](ExamRecord& r, Calibration& c) {
             r.SystolicPressure = 40;
             r.DiastolicPressure = 20;
             c.cvpMmHg = 30.0;
         },
         &BeatSummary::svrDynSCm5, "central venous pressure not below the mean arterial pressure"},
        {"absurd rho", [](ExamRecord&, Calibration& c) { c.rhoOhmCm = 0.0; },
         &BeatSummary::svKubicekMl, "blood resistivity not above 0 Ohm cm"},
        // A gain typed wrong by orders of magnitude: no body's dZ/dt is 2400 Ohm/s.
        {"gain a typo", [](ExamRecord&, Calibration& c) { c.icgGainOhmPerSPerCount = 5.0; },
         &BeatSummary::svKubicekMl, "(dZ/dt)max outside 0.1-20 Ohm/s"},
        {"gain that overflows",
         [](ExamRecord&, Calibration& c) { c.icgGainOhmPerSPerCount = 1e308; },
         &BeatSummary::svrDynSCm5, "(dZ/dt)max outside 0.1-20 Ohm/s"},
        {"gain far too small", [](ExamRecord&, Calibration& c) { c.icgGainOhmPerSPerCount = 1e-9; },
         &BeatSummary::svSramekMl, "(dZ/dt)max outside 0.1-20 Ohm/s"},
    };
    const ExamRecord real = realRecord();
    for (const MeaninglessCase& test : cases) {
        SCOPED_TRACE(test.name);
        ExamRecord record = real;
        Calibration calibration = calibrated();
        test.change(record, calibration);
        const BeatSummary summary = analyzeBeats(record, 1000.0, calibration).summary;
        const SummaryValue& value = summary.*(test.value);
        EXPECT_FALSE(value.value);
        ASSERT_TRUE(value.reason);
        EXPECT_EQ(englishText(*value.reason), test.reason);
        EXPECT_TRUE(summary.hrBpm.value);
        EXPECT_TRUE(summary.lvetMs.value);
    }
}

// The header's height, weight and electrode distance fill what the calibration leaves open, and
// the analysis computes with the same patient it reports.
TEST(HaemodynamicsTest, TheHeaderFillsWhatTheCalibrationLeavesOpen) {
    const ExamRecord record = workedExampleHeader();
    Calibration calibration = calibrated();
    calibration.weightKg = 90.0;
    calibration.origins.weight = ValueOrigin::Sheet;
    const Calibration used = withHeaderValues(calibration, record);
    EXPECT_EQ(used.heightCm, 175.0);
    EXPECT_EQ(used.origins.height, ValueOrigin::Header);
    EXPECT_EQ(used.weightKg, 90.0);
    EXPECT_EQ(used.origins.weight, ValueOrigin::Sheet);
    EXPECT_EQ(used.electrodeDistanceCm, 30.0);
    EXPECT_EQ(used.origins.electrodeDistance, ValueOrigin::Header);
    BeatSummary fromRaw;
    BeatSummary fromUsed;
    computeHaemodynamics(exampleBeat(), record, calibration, fromRaw);
    computeHaemodynamics(exampleBeat(), record, used, fromUsed);
    EXPECT_EQ(fromRaw.bsaM2.value, fromUsed.bsaM2.value);
    EXPECT_NEAR(*fromUsed.bsaM2.value, 2.0564681, 1e-7);  // Du Bois: 175 cm, 90 kg
    EXPECT_EQ(fromRaw.svKubicekMl.value, fromUsed.svKubicekMl.value);
}

}  // namespace
}  // namespace examview
