#include "export/export_annotations.h"

#include <gtest/gtest.h>

#include <cmath>

#include "export/export_error.h"

namespace examview {
namespace {

TEST(ExportAnnotationsTest, EveryPointOfEveryBeatInOrderOfTime) {
    BeatAnalysis beats;
    Beat first;
    first.accepted = true;
    first.q = 70;
    first.r = 100;
    first.b = 140;
    first.c = 160;
    first.x = 250;
    Beat second;  // no B found; its C lies before the first beat's X
    second.accepted = true;
    second.r = 200;
    second.c = 240;
    second.x = 9000;  // beyond the record: not an annotation
    beats.beats = {first, second};
    const std::vector<ExportAnnotation> annotations = beatAnnotations(beats);
    std::vector<std::tuple<std::int32_t, std::string, int, bool>> seen;
    for (const ExportAnnotation& a : annotations) {
        seen.emplace_back(a.sample, a.text, a.channel, a.beat);
    }
    EXPECT_EQ(seen, (decltype(seen){{70, "Q", 1, false},
                                    {100, "R", 1, true},
                                    {140, "B", 2, false},
                                    {160, "C", 2, false},
                                    {200, "R", 1, true},
                                    {240, "C", 2, false},
                                    {250, "X", 2, false}}));
}

TEST(ExportAnnotationsTest, ASetAsideBeatSaysWhyOnItsRAndThatItIsSetAsideOnItsPoints) {
    BeatAnalysis beats;
    Beat kept;
    kept.r = 100;
    kept.accepted = true;
    Beat ectopic;
    ectopic.r = 300;
    ectopic.b = 340;
    ectopic.c = 360;
    ectopic.x = 450;
    ectopic.reasons = {{ReasonCode::kHrOutOfRange, 30, 240}, {ReasonCode::kEctopicRr, 0.2}};
    Beat unexplained;  // set aside without a reason given
    unexplained.r = 600;
    beats.beats = {kept, ectopic, unexplained};
    std::vector<std::string> texts;
    for (const ExportAnnotation& a : beatAnnotations(beats)) {
        texts.push_back(a.text);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "R",
                         "R (set aside: heart rate outside 30-240 /min; RR differs from the "
                         "neighbouring RR by more than 20 %)",
                         "B (set aside)", "C (set aside)", "X (set aside)", "R (set aside)"}));
}

TEST(ExportAnnotationsTest, APointAUserCorrectedSaysSo) {
    BeatAnalysis beats;
    Beat beat;
    beat.r = 100;
    beat.b = 142;
    beat.c = 160;
    beat.x = 250;
    beat.accepted = true;
    beat.corrected = {"b", "x"};
    Beat aside;
    aside.r = 400;
    aside.b = 445;
    aside.corrected = {"b"};
    aside.reasons = {{ReasonCode::kSetAside}};
    beats.beats = {beat, aside};
    std::vector<std::string> texts;
    for (const ExportAnnotation& a : beatAnnotations(beats)) {
        texts.push_back(a.text);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"R", "B (corrected)", "C", "X (corrected)",
                                               "R (set aside: set aside by the user)",
                                               "B (corrected) (set aside)"}));
}

TEST(ExportAnnotationsTest, AnnotationsHandedInJoinTheBeatsInOrderOfTime) {
    HeaderTexts header;
    header[0] = "15";
    header[1] = "№ 15 от 12.03.2024";
    header[2] = "Щукин";
    const ExamRecord flat;  // no beats
    ExportSettings settings;
    settings.rateHz = 500;
    EXPECT_TRUE(exportContentOf(flat, header, settings, {}).annotations.empty());
    const ExportContent content = exportContentOf(flat, header, settings,
                                                  {{204, "window R", 1, false},
                                                   {17, "window M", 2, false},
                                                   {3, "window Z", 2, false},
                                                   {17, "window Z", 2, false}});
    std::vector<std::pair<std::int32_t, std::string>> seen;
    for (const ExportAnnotation& a : content.annotations) {
        seen.emplace_back(a.sample, a.text);
    }
    EXPECT_EQ(seen, (decltype(seen){
                        {3, "window Z"}, {17, "window M"}, {17, "window Z"}, {204, "window R"}}));
    ASSERT_TRUE(content.start);
    EXPECT_EQ(content.start->year, 2024);
    EXPECT_EQ(content.patientName, "Щукин");
    EXPECT_EQ(content.patientCode, "15");

    // Every rate of the range, whatever its digits, is an exact fraction.
    for (const double rateHz : {0.001, 0.00123456789012, 333.33, 999999.999999}) {
        settings.rateHz = rateHz;
        EXPECT_NEAR(exportContentOf(flat, header, settings, {}).rate.hz(), rateHz, rateHz * 1e-12);
    }
    for (const double rateHz : {0.0, -1.0, 1e-4, 2e6, std::nan("")}) {
        settings.rateHz = rateHz;
        EXPECT_THROW(exportContentOf(flat, header, settings, {}), ExportError) << rateHz;
    }
}

}  // namespace
}  // namespace examview
