#include "corrections/corrections_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>

#include "output/output_error.h"
#include "record_builder.h"
#include "temp_folder.h"

namespace examview {
namespace {

using testing::namesIn;
using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;

Corrections twoBeatsAndTheAverage() {
    Corrections corrections;
    corrections.rateHz = 500.0;
    corrections.bRule = "steep-onset";
    const CorrectionStamp anna{"anna", "2026-12-25T04:20:00Z"};
    movePoint(corrections, 1204, BeatPoint::B, 1262, anna);
    movePoint(corrections, 1204, BeatPoint::X, 1530, anna);
    setAside(corrections, 804, true, {"boris", "2026-12-25T04:21:13Z"});
    moveAveragePoint(corrections, BeatPoint::Q, -21, anna);
    moveAveragePoint(corrections, BeatPoint::B, 58, anna);
    return corrections;
}

void expectSame(const Corrections& read, const Corrections& written) {
    EXPECT_EQ(read.rateHz, written.rateHz);
    EXPECT_EQ(read.bRule, written.bRule);
    ASSERT_EQ(read.beats.size(), written.beats.size());
    for (std::size_t i = 0; i < read.beats.size(); ++i) {
        const BeatCorrection& a = read.beats[i];
        const BeatCorrection& b = written.beats[i];
        EXPECT_EQ(std::tie(a.r, a.q, a.b, a.c, a.x, a.setAside, a.stamp.user, a.stamp.time),
                  std::tie(b.r, b.q, b.b, b.c, b.x, b.setAside, b.stamp.user, b.stamp.time));
    }
    const AverageCorrection& a = read.average;
    const AverageCorrection& b = written.average;
    EXPECT_EQ(std::tie(a.q, a.b, a.c, a.x, a.stamp.user, a.stamp.time),
              std::tie(b.q, b.b, b.c, b.x, b.stamp.user, b.stamp.time));
}

TEST(CorrectionsFileTest, TheTextHoldsOneBeatALineInTheOrderOfR) {
    EXPECT_EQ(
        correctionsText(twoBeatsAndTheAverage()),
        "{\"format\":\"examview beat corrections\",\"version\":2,\"rate_hz\":500.0,"
        "\"b_rule\":\"steep-onset\",\n"
        "\"beats\":[\n"
        "{\"r\":804,\"set_aside\":true,\"user\":\"boris\",\"time\":\"2026-12-25T04:21:13Z\"},\n"
        "{\"r\":1204,\"b\":1262,\"x\":1530,\"set_aside\":false,\"user\":\"anna\","
        "\"time\":\"2026-12-25T04:20:00Z\"}\n"
        "],\n"
        "\"average\":{\"q\":-21,\"b\":58,\"user\":\"anna\",\"time\":\"2026-12-25T04:20:00Z\"}}\n");
}

TEST(CorrectionsFileTest, WrittenAndReadBackTheCorrectionsAreTheSameAndTheStampTellsChanges) {
    TempFolder temp;
    const std::string exam = temp.path("ivanov.dat");
    testing::RecordBuilder().writeTo(exam);
    const std::string before = readBytes(exam);
    const std::string path = correctionsPathFor(exam);
    EXPECT_EQ(path, temp.path("ivanov.beats.json"));

    const LoadedCorrections none = readCorrections(path);
    EXPECT_TRUE(none.corrections.empty());
    EXPECT_FALSE(none.stamp);
    EXPECT_FALSE(changedOnDisk(path, none.stamp));

    Corrections corrections = twoBeatsAndTheAverage();
    corrections.rateHz = 1000.0 / 3.0;  // a rate without a short decimal comes back exactly
    const FileStamp written = writeCorrections(path, corrections, exam);
    EXPECT_TRUE(changedOnDisk(path, none.stamp));  // another window made the file meanwhile
    EXPECT_FALSE(changedOnDisk(path, written));
    const LoadedCorrections read = readCorrections(path);
    expectSame(read.corrections, corrections);
    EXPECT_TRUE(read.warnings.empty());
    EXPECT_EQ(read.stamp, written);

    // Written by someone else (same size, a later time): changed; so is a removed file.
    writeBytes(path, readBytes(path));
    struct timespec later[2] = {{0, UTIME_OMIT}, {written.modifiedNs / 1000000000 + 5, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), later, 0), 0);
    EXPECT_TRUE(changedOnDisk(path, written));
    std::filesystem::remove(path);
    EXPECT_TRUE(changedOnDisk(path, written));

    EXPECT_EQ(readBytes(exam), before);
    EXPECT_EQ(namesIn(temp.folder()), std::set<std::string>{"ivanov.dat"});
}

TEST(CorrectionsFileTest, TheFileIsNamedAfterTheExaminationWithoutItsExtension) {
    EXPECT_EQ(correctionsPathFor("ivanov.dat"), "ivanov.beats.json");
    EXPECT_EQ(correctionsPathFor("a.b/PETROVA.DAT"), "a.b/PETROVA.beats.json");
    EXPECT_EQ(correctionsPathFor("a.b/exam"), "a.b/exam.beats.json");
    EXPECT_EQ(correctionsPathFor(".hidden"), ".hidden.beats.json");
}

TEST(CorrectionsFileTest, AFolderIsRefusedAsTheFileAndLeftAsItIs) {
    TempFolder temp;
    const std::string folder = temp.path("folder.beats.json");
    std::filesystem::create_directory(folder);
    EXPECT_THROW(writeCorrections(folder, twoBeatsAndTheAverage(), temp.path("x.dat")),
                 OutputError);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST(CorrectionsFileTest, AFolderThatCannotBeWrittenLeavesTheEarlierFileWhole) {
    TempFolder temp;
    const std::string path = temp.path("x.beats.json");
    writeBytes(path, "earlier");
    ASSERT_EQ(::chmod(temp.folder().c_str(), 0500), 0);
    if (::access(temp.folder().c_str(), W_OK) == 0)
        GTEST_SKIP() << "the folder stays writable (run as root)";
    EXPECT_THROW(writeCorrections(path, twoBeatsAndTheAverage(), temp.path("x.dat")), OutputError);
    ASSERT_EQ(::chmod(temp.folder().c_str(), 0700), 0);
    EXPECT_EQ(readBytes(path), "earlier");
}

// A file the reader refuses, and the message that says why.
struct BadFile {
    const char* name;
    std::string text;
    const char* message;
};
void PrintTo(const BadFile& bad, std::ostream* out) {
    *out << bad.name;
}

const std::string kHead = R"({"format":"examview beat corrections","version":1,"rate_hz":1000,)"
                          R"("b_rule":"default",)";

class BadCorrectionsTest : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadCorrectionsTest, IsRefusedWithAMessageThatNamesTheFileAndTheFault) {
    try {
        parseCorrections(GetParam().text, "x.beats.json");
        FAIL() << "read";
    } catch (const CorrectionsError& error) {
        EXPECT_STREQ(error.what(), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadCorrectionsTest,
    ::testing::Values(
        BadFile{"empty", "\n", "x.beats.json: empty, not a corrections file"},
        BadFile{"truncated", kHead + R"("beats":[{"r":12)",
                "x.beats.json: not valid JSON: ends before the text is complete"},
        BadFile{"malformed", kHead + R"("beats":[{"r":12,}]})",
                "x.beats.json: not valid JSON at byte 102"},
        BadFile{"number_too_large", kHead + R"("beats":[{"r":1e400}]})",
                "x.beats.json: not valid JSON: a number too large"},
        BadFile{"binary", std::string("\x89PNG\r\n\x1a\n", 8),
                "x.beats.json: not valid JSON at byte 1"},
        BadFile{
            "foreign_object", R"({"beats":[{"r":12}]})",
            "x.beats.json: not a corrections file (no \"format\": \"examview beat corrections\")"},
        BadFile{
            "foreign_list", "[1,2,3]",
            "x.beats.json: not a corrections file (no \"format\": \"examview beat corrections\")"},
        BadFile{"later_version",
                R"({"format":"examview beat corrections","version":3,"rate_hz":1000})",
                "x.beats.json: made by a later Examview (version 3); this one reads version 2"},
        BadFile{"no_rate",
                R"({"format":"examview beat corrections","version":1,"b_rule":"steep-onset"})",
                "x.beats.json: rate_hz: missing"},
        BadFile{"rate_out_of_range",
                R"({"format":"examview beat corrections","version":1,"rate_hz":0,"b_rule":"a"})",
                "x.beats.json: rate_hz: the rate must be from 0.001 Hz to 1 MHz"},
        BadFile{"no_rule", R"({"format":"examview beat corrections","version":1,"rate_hz":500})",
                "x.beats.json: b_rule: missing or empty"},
        BadFile{"beats_not_a_list", kHead + R"("beats":{"r":12}})",
                "x.beats.json: beats: not a list"},
        BadFile{"beat_not_an_object", kHead + R"("beats":[12]})",
                "x.beats.json: beats[0]: not an object"},
        BadFile{"beat_without_r", kHead + R"("beats":[{"b":12}]})",
                "x.beats.json: beats[0].r: missing"},
        BadFile{"point_outside_the_record", kHead + R"("beats":[{"r":12,"b":7001}]})",
                "x.beats.json: beats[0].b: 7001 outside 1..7000"},
        BadFile{"point_not_whole", kHead + R"("beats":[{"r":12,"c":40.5}]})",
                "x.beats.json: beats[0].c: not a whole number"},
        BadFile{"point_huge", kHead + R"("beats":[{"r":12,"x":18446744073709551615}]})",
                "x.beats.json: beats[0].x: outside 1..7000"},
        BadFile{"set_aside_not_a_flag", kHead + R"("beats":[{"r":12,"set_aside":"yes"}]})",
                "x.beats.json: beats[0].set_aside: not true or false"},
        BadFile{"user_not_a_text", kHead + R"("beats":[{"r":12,"set_aside":true,"user":7}]})",
                "x.beats.json: beats[0].user: not a text"},
        BadFile{"one_beat_twice", kHead + R"("beats":[{"r":12,"set_aside":true},{"r":12,"b":40}]})",
                "x.beats.json: beats[1]: the beat at R 12 is corrected twice"},
        BadFile{"average_not_an_object", kHead + R"("average":[58]})",
                "x.beats.json: average: not an object"},
        BadFile{"calibration_not_an_object", kHead + R"("calibration":25})",
                "x.beats.json: calibration: not an object"},
        BadFile{"z0_zero", kHead + R"("calibration":{"z0":0}})",
                "x.beats.json: calibration.z0: not a finite number above 0 Ohm"},
        BadFile{"gain_a_text", kHead + R"("calibration":{"icg_gain":"0.0005"}})",
                "x.beats.json: calibration.icg_gain: not a finite number above 0 Ohm/s per count"},
        BadFile{"cvp_above_40", kHead + R"("calibration":{"cvp":40.001}})",
                "x.beats.json: calibration.cvp: not from -10 to 40 mmHg"},
        BadFile{"rule_unknown", kHead + R"("calibration":{"b_rule":"tangent"}})",
                "x.beats.json: calibration.b_rule: not one of the B rules: steep-onset, upstroke, "
                "drost2022, debski1993, lozano2007, arbol2017-d2, arbol2017-d3"},
        BadFile{"cvp_below_minus_10", kHead + R"("calibration":{"cvp":-10.001}})",
                "x.beats.json: calibration.cvp: not from -10 to 40 mmHg"},
        // JSON leaves a key given twice open: the parser would keep the second without a word.
        BadFile{"beats_twice", kHead + R"("beats":[{"r":12,"b":40}],"beats":[]})",
                "x.beats.json: the key \"beats\" twice in one object, not a corrections file"},
        BadFile{"point_twice_in_a_beat", kHead + R"("beats":[{"r":12,"b":40,"b":41}]})",
                "x.beats.json: the key \"b\" twice in one object, not a corrections file"},
        BadFile{"twice_in_an_unknown_key", kHead + R"("note":[{"a":{"k":1,"k":1}}]})",
                "x.beats.json: the key \"k\" twice in one object, not a corrections file"},
        BadFile{"nested_65_levels",
                kHead + R"("note":)" + std::string(64, '[') + std::string(64, ']') + "}",
                "x.beats.json: nested deeper than 64 levels, not a corrections file"},
        BadFile{"brackets_only", std::string(kMaxCorrectionsBytes, '['),
                "x.beats.json: nested deeper than 64 levels, not a corrections file"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CorrectionsFileTest, UnknownKeysAreReadPastWithAWarningEachAndWrittenBack) {
    const ParsedCorrections loaded = parseCorrections(
        kHead + R"("note":"x","beats":[{"r":12,"b":40,"why":{"by":"eye"}},{"r":30,"later":1}],)" +
            R"("average":{"k":1},"deep":)" + std::string(63, '[') + std::string(63, ']') + "}",
        "x.beats.json");
    ASSERT_EQ(loaded.corrections.beats.size(), 2u);
    EXPECT_EQ(loaded.corrections.beats[0].b, 40);
    EXPECT_EQ(loaded.warnings,
              (std::vector<std::string>{
                  "beats[0]: unknown key \"why\" ignored",
                  "beats[1]: unknown key \"later\" ignored", "average: unknown key \"k\" ignored",
                  "unknown key \"deep\" ignored", "unknown key \"note\" ignored"}));
    // Kept for a save: a later version's fields outlive an edit by this one.
    const std::string text = correctionsText(loaded.corrections);
    EXPECT_NE(
        text.find(R"({"r":12,"b":40,"set_aside":false,"user":"","time":"","why":{"by":"eye"}})"),
        std::string::npos)
        << text;
    EXPECT_NE(text.find(R"({"r":30,"set_aside":false,"user":"","time":"","later":1})"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(R"("average":{"user":"","time":"","k":1})"), std::string::npos) << text;
    EXPECT_NE(text.find(",\n\"deep\":" + std::string(63, '[') + std::string(63, ']') +
                        ",\n\"note\":\"x\"}\n"),
              std::string::npos)
        << text;
    const ParsedCorrections again = parseCorrections(text, "x.beats.json");
    EXPECT_EQ(again.warnings, loaded.warnings);
    EXPECT_EQ(correctionsText(again.corrections), text);
    // A beat keeps what a later version wrote in it while it is edited here.
    Corrections edited = loaded.corrections;
    setAside(edited, 12, true, {"anna", "2026-12-25T04:20:00Z"});
    restorePoint(edited, 12, BeatPoint::B, {"anna", "2026-12-25T04:20:00Z"});
    ASSERT_EQ(edited.beats.size(), 2u);
    EXPECT_EQ(edited.beats[0].unknown, loaded.corrections.beats[0].unknown);
}

TEST(CorrectionsFileTest, ASavedCalibrationIsWrittenAsVersionTwoAndComesBackWithItsUnknownKeys) {
    const ParsedCorrections loaded = parseCorrections(
        kHead +
            R"("calibration":{"z0":25.5,"cvp":-10,"electrode_distance":28,"b_rule":"drost2022",)" +
            R"("later":[1]}})",
        "x.beats.json");
    const SavedCalibration& calibration = loaded.corrections.calibration;
    EXPECT_EQ(calibration.z0Ohm, 25.5);
    EXPECT_EQ(calibration.cvpMmHg, -10);  // the edge is a value
    EXPECT_EQ(calibration.electrodeDistanceCm, 28);
    EXPECT_FALSE(calibration.icgGainOhmPerSPerCount);
    EXPECT_EQ(calibration.bRule, BRule::kDrost2022);
    EXPECT_EQ(loaded.warnings,
              std::vector<std::string>{"calibration: unknown key \"later\" ignored"});
    const std::string text = correctionsText(loaded.corrections);
    EXPECT_EQ(text.rfind("{\"format\":\"examview beat corrections\",\"version\":2,", 0), 0u)
        << text;
    EXPECT_NE(text.find(R"("calibration":{"z0":25.5,"cvp":-10.0,"electrode_distance":28.0,)"
                        R"("b_rule":"drost2022","later":[1]})"),
              std::string::npos)
        << text;
    EXPECT_EQ(parseCorrections(text, "x.beats.json").corrections.calibration, calibration);
}

TEST(CorrectionsFileTest, TheSavedCalibrationFillsOnlyWhatTheCommandLineLeavesOpen) {
    SavedCalibration saved;
    saved.icgGainOhmPerSPerCount = 0.0005;
    saved.z0Ohm = 25;
    saved.rhoOhmCm = 150;
    saved.cvpMmHg = 5;
    saved.heightCm = 170;
    Calibration given;  // --z0 30 --cvp 2 and a sheet's weight
    given.z0Ohm = 30;
    given.cvpMmHg = 2;
    given.origins.rho = ValueOrigin::Default;
    given.weightKg = 80;
    given.origins.weight = ValueOrigin::Sheet;
    const Calibration used = withSaved(given, saved);
    EXPECT_EQ(used.icgGainOhmPerSPerCount, 0.0005);
    EXPECT_EQ(used.origins.icgGain, ValueOrigin::Corrections);
    EXPECT_EQ(used.z0Ohm, 30);
    EXPECT_EQ(used.origins.z0, ValueOrigin::Given);
    EXPECT_EQ(used.rhoOhmCm, 150);
    EXPECT_EQ(used.origins.rho, ValueOrigin::Corrections);
    EXPECT_EQ(used.cvpMmHg, 2);
    EXPECT_EQ(used.origins.cvp, ValueOrigin::Given);
    EXPECT_EQ(used.heightCm, 170);
    EXPECT_EQ(used.origins.height, ValueOrigin::Corrections);
    EXPECT_EQ(used.weightKg, 80);
    EXPECT_EQ(used.origins.weight, ValueOrigin::Sheet);
    // Left open by both, the header's value comes in later.
    EXPECT_FALSE(used.electrodeDistanceCm);

    saved.bRule = BRule::kUpstroke;
    EXPECT_EQ(withSavedRule(BeatOptions{}, saved).bRule, BRule::kUpstroke);
    BeatOptions chosen;  // --b-rule steep-onset, the default's name given
    chosen.bRuleChosen = true;
    EXPECT_EQ(withSavedRule(chosen, saved).bRule, BRule::kSteepOnset);
}

TEST(CorrectionsFileTest, AHugeFileIsRefusedUnread) {
    TempFolder temp;
    const std::string path = temp.path("x.beats.json");
    {
        std::ofstream out(path);
        out << kHead << "\"beats\":[";
    }
    std::filesystem::resize_file(path, kMaxCorrectionsBytes + 1);
    try {
        readCorrections(path);
        FAIL() << "read";
    } catch (const CorrectionsError& error) {
        EXPECT_EQ(error.what(), path + ": larger than the 16 MB a corrections file may hold");
    }
}

TEST(CorrectionsFileTest, AFolderADeviceOrALinkToNothingIsRefusedAndAPipeIsRead) {
    TempFolder temp;
    const std::string link = temp.path("e.beats.json");
    std::filesystem::create_symlink(temp.path("gone.json"), link);
    const std::pair<std::string, std::string> refused[] = {
        {temp.folder().string(), temp.folder().string() + ": a folder, not a file"},
        {"/dev/zero", "/dev/zero: a device, not a file"},
        // Not "no corrections": the link says there should be some.
        {link, link + ": a link to " + temp.path("gone.json") + ", which is not there"},
    };
    for (const auto& [path, message] : refused) {
        try {
            readCorrections(path);
            ADD_FAILURE() << path;
        } catch (const CorrectionsError& error) {
            EXPECT_EQ(error.what(), message);
        }
    }
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const std::string text = correctionsText(twoBeatsAndTheAverage());
    ASSERT_EQ(::write(ends[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(ends[1]);
    const LoadedCorrections piped = readCorrections("/dev/fd/" + std::to_string(ends[0]));
    ::close(ends[0]);
    expectSame(piped.corrections, twoBeatsAndTheAverage());
}

// A file of version 1 holds none of version 2's keys and is read as it stands; version 2's are
// written only where they are set and read back.
TEST(CorrectionsFileTest, TheBeatsMovedAddedRemovedAndAcceptedOfVersion2ReadBackAndVersion1Reads) {
    const CorrectionStamp kStamp{"anna", "2026-12-25T04:20:00Z"};
    const ParsedCorrections old = parseCorrections(
        kHead + R"("beats":[{"r":12,"b":40,"set_aside":true,"user":"anna","time":"t"}]})",
        "x.beats.json");
    ASSERT_EQ(old.corrections.beats.size(), 1u);
    EXPECT_TRUE(old.warnings.empty());
    EXPECT_TRUE(old.corrections.beats[0].setAside);
    EXPECT_FALSE(old.corrections.beats[0].accepted || old.corrections.beats[0].added ||
                 old.corrections.beats[0].removed || old.corrections.beats[0].movedR);

    Corrections corrections = old.corrections;
    moveR(corrections, 12, 15, kStamp);
    acceptBeat(corrections, 30, true, kStamp);
    addBeat(corrections, 50, kStamp);
    removeBeat(corrections, 70, kStamp);
    const std::string text = correctionsText(corrections);
    for (const std::string line : {R"({"r":12,"r_moved":15,"b":40,"set_aside":true,)",
                                   R"({"r":30,"set_aside":false,"accepted":true,)",
                                   R"({"r":50,"set_aside":false,"added":true,)",
                                   R"({"r":70,"set_aside":false,"removed":true,)"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    const ParsedCorrections again = parseCorrections(text, "x.beats.json");
    EXPECT_EQ(correctionsText(again.corrections), text);
    // A beat the user added is known by its R: moved, it is known by the new one.
    moveR(corrections, 50, 55, kStamp);
    ASSERT_NE(findCorrection(corrections, 55), nullptr);
    EXPECT_TRUE(findCorrection(corrections, 55)->added);
    EXPECT_EQ(findCorrection(corrections, 50), nullptr);
    EXPECT_THROW(parseCorrections(kHead + R"("beats":[{"r":5,"added":true,"removed":true}]})",
                                  "x.beats.json"),
                 CorrectionsError);
    EXPECT_THROW(parseCorrections(kHead + R"("beats":[{"r":5,"accepted":1}]})", "x.beats.json"),
                 CorrectionsError);
}

}  // namespace
}  // namespace examview
