#include "beats/beats_json.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "hand_beats.h"

namespace examview {
namespace {

nlohmann::ordered_json handJson() {
    const BeatAnalysis analysis = evaluateBeats(testing::handRecord(), 1000.0,
                                                testing::handPoints(), testing::handCalibration());
    return nlohmann::ordered_json::parse(beatsJsonLine("hand.dat", 1000.0, analysis, std::nullopt));
}

// Each name holds its own value, rounded to its unit: the medians of the four beats and the
// formulas on them (worked out in beat_values_test), the second beat's own values.
TEST(BeatsJsonTest, EveryValueStandsUnderItsOwnNameRounded) {
    const nlohmann::ordered_json json = handJson();
    const auto& summary = json["summary"];
    EXPECT_EQ(summary["pep_ms"], 95.0);
    EXPECT_EQ(summary["lvet_ms"], 305.0);
    EXPECT_EQ(summary["dzdt_max"], 2100.0);
    // The medians of the beats' own values, as the beats below give them.
    EXPECT_EQ(summary["sv_kubicek_ml"], 123.6);
    EXPECT_EQ(summary["sv_sramek_ml"], 144.5);
    EXPECT_EQ(summary["co_l_min"], 9.8);
    EXPECT_EQ(summary["map_mmhg"], 93.3);
    EXPECT_EQ(summary["svr_dyn_s_cm5"], 721.0);
    EXPECT_EQ(summary["tfc_per_kohm"], 40.0);
    EXPECT_EQ(summary["pep_lvet_ratio"], 0.317);
    EXPECT_EQ(summary["heather_ohm_s2"], 16.19);
    EXPECT_EQ(summary["sd"]["pep_ms"], 12.9);
    EXPECT_EQ(summary["sd"]["sv_kubicek_ml"], 12.9);
    EXPECT_TRUE(summary["reasons"].empty());
    EXPECT_TRUE(summary["implausible"].empty());
    const auto& second = json["beats"][1];
    EXPECT_EQ(second["pep_ms"], 90.0);
    EXPECT_EQ(second["lvet_ms"], 280.0);
    EXPECT_EQ(second["dzdt_max"], 2400.0);
    EXPECT_EQ(second["dzdt_max_ohm_s"], 2.4);
    EXPECT_EQ(second["sv_kubicek_ml"], 130.6);
    EXPECT_EQ(second["sv_sramek_ml"], 152.7);
    EXPECT_EQ(second["co_l_min"], 9.8);
    EXPECT_EQ(second["pep_lvet_ratio"], 0.321);
    EXPECT_EQ(second["heather_ohm_s2"], 18.46);
    const auto& calibration = json["calibration"];
    EXPECT_EQ(calibration["icg_gain_ohm_s_per_count"], 0.001);
    EXPECT_EQ(calibration["z0_ohm"], 25.0);
    EXPECT_EQ(calibration["cvp_mmhg"], 5.0);
    EXPECT_EQ(calibration["height_cm"], 170.0);
}

TEST(BeatsJsonTest, ImplausibleValuesAreNamedWithTheirReason) {
    Calibration calibration = testing::handCalibration();
    calibration.z0Ohm = 8.0;
    const BeatAnalysis analysis =
        evaluateBeats(testing::handRecord(), 1000.0, testing::handPoints(), calibration);
    const nlohmann::ordered_json json =
        nlohmann::ordered_json::parse(beatsJsonLine("hand.dat", 1000.0, analysis, std::nullopt));
    // The beats' 135 (30 / 8)^2 (0.6, 0.672, 0.704, 0.558), of four the middle two: 1207.4 ml,
    // computed, and marked with its code and its words.
    using Json = nlohmann::ordered_json;
    EXPECT_EQ(json["summary"]["sv_kubicek_ml"], 1207.4);
    EXPECT_EQ(json["summary"]["implausible"]["sv_kubicek_ml"],
              Json({{"code", "sv_implausible"}, {"text", "stroke volume outside 20-250 ml"}}));
    EXPECT_EQ(json["summary"]["implausible"]["tfc_per_kohm"],
              Json({{"code", "z0_implausible"}, {"text", "Z0 outside 10-60 Ohm"}}));
    EXPECT_EQ(
        json["beats"][1]["implausible"],
        Json::array(
            {Json({{"code", "sv_implausible"}, {"text", "stroke volume outside 20-250 ml"}}),
             Json({{"code", "co_implausible"}, {"text", "cardiac output outside 1-20 l/min"}})}));
}

}  // namespace
}  // namespace examview
