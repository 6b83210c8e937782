#include <fcntl.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "examtool_runner.h"
#include "temp_folder.h"

namespace examview {
namespace {

namespace fs = std::filesystem;
using testing::runExamtool;
using testing::ToolIo;
using testing::ToolRun;

const std::string kData = EXAMVIEW_BEATS_DATA_DIR;

QJsonObject jsonOf(const ToolRun& run) {
    return QJsonDocument::fromJson(run.out.toUtf8()).object();
}

// A 500 Hz recording read at 1000 Hz gave 13 of 18 beats, a heart rate of 155 and no word; a
// 1000 Hz one read at 500 Hz rejected every beat without a hint. Each is said once, on stderr and
// in the summary, and the numbers stand.
TEST(ExamtoolExaminationTest, AWrongRateIsSaidOnceOnStderrAndInTheSummary) {
    const struct {
        std::string file;
        const char* rate;
        const char* warning;  // "" for none
    } cases[] = {
        {kData + "/vp1_0.dat", "1000",
         "the beats look recorded at about 500 Hz, not 1000 Hz (QRS 42 ms, RR 382 ms at 1000 Hz)"},
        {kData + "/ea_1_n.dat", "500",
         "the beats look recorded at about 1000 Hz, not 500 Hz (QRS 152 ms, RR 1617 ms at 500 "
         "Hz)"},
        {kData + "/vp1_0.dat", "500", ""},
        {kData + "/ea_1_n.dat", "1000", ""},
        {EXAMVIEW_SAMPLES_DIR "/ivanov.dat", "250", ""},
    };
    // Calibrated, so that the beats say nothing of a missing calibration.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file + " at " + c.rate);
        const ToolRun run =
            runExamtool({"beats", c.file, "--rate", c.rate, "--icg-gain", "0.0005", "--z0", "25"});
        EXPECT_EQ(run.status, 0);
        const QJsonObject summary = jsonOf(run)["summary"].toObject();
        if (*c.warning == '\0') {
            EXPECT_EQ(run.err, "");
            EXPECT_TRUE(summary["warning"].isNull());
            continue;
        }
        EXPECT_EQ(run.err.toStdString(), "examtool: " + c.file + ": warning: " + c.warning + "\n");
        EXPECT_EQ(summary["warning"].toString().toStdString(), c.warning);
        // Nothing is refused: the beats stand as they were found.
        EXPECT_FALSE(jsonOf(run)["beats"].toArray().isEmpty());
        const ToolRun review = runExamtool({"review", c.file, "--rate", c.rate, "-o", "-"});
        EXPECT_EQ(review.status, 0);
        EXPECT_EQ(review.err.toStdString(), run.err.toStdString());
        testing::TempFolder temp;
        const ToolRun exported =
            runExamtool({"export", c.file, "--rate", c.rate, "--csv", temp.path("x.csv")});
        EXPECT_EQ(exported.status, 0);
        EXPECT_EQ(exported.err.toStdString(), run.err.toStdString());
    }
}

// Bytes that repeat nothing of a record, the same in every run.
std::string randomBytes(std::size_t size) {
    std::string bytes(size, '\0');
    unsigned state = 12345;
    for (char& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}

// examtool's own export CSV gave 15 beats at a height of 12332 cm, random bytes a heart rate of
// 185.76: each is an error of that input, with no numbers, in every command of the beats; the
// window's commands read it as the window does.
TEST(ExamtoolExaminationTest, WhatIsNoExaminationIsAnErrorOfTheBeatsWithNoNumbers) {
    testing::TempFolder temp;
    const std::string csv = temp.path("export.csv");
    ASSERT_EQ(runExamtool({"export", kData + "/ea_1_n.dat", "--rate", "1000", "--csv", csv}).status,
              0);
    const std::string random = temp.path("random.dat");
    std::ofstream(random, std::ios::binary) << randomBytes(56544);
    for (const std::string& input : {csv, random}) {
        SCOPED_TRACE(input);
        const ToolRun beats =
            runExamtool({"beats", input, "--rate", "1000", "--icg-gain", "0.0005", "--z0", "25"});
        EXPECT_EQ(beats.status, 1);
        EXPECT_EQ(beats.err.count('\n'), 1) << beats.err.toStdString();
        EXPECT_TRUE(beats.err.startsWith(
            QString::fromStdString("examtool: " + input + ": not an examination: ")));
        EXPECT_TRUE(beats.err.contains("the record date is no date; ")) << beats.err.toStdString();
        EXPECT_TRUE(beats.err.contains(" cm outside 40-250 cm")) << beats.err.toStdString();
        const QJsonObject line = jsonOf(beats);
        EXPECT_TRUE(line["error"].toString().startsWith("not an examination: "));
        EXPECT_TRUE(line["beats"].toArray().isEmpty());
        EXPECT_TRUE(line["summary"].isNull());
        for (const std::vector<std::string>& command :
             {std::vector<std::string>{"review", input, "--rate", "1000", "-o", temp.path("r.png")},
              std::vector<std::string>{"export", input, "--rate", "1000", "--csv",
                                       temp.path("e.csv")}}) {
            const ToolRun run = runExamtool(command);
            EXPECT_EQ(run.status, 1) << command[0];
            EXPECT_TRUE(run.err.contains(": not an examination: ")) << run.err.toStdString();
        }
        EXPECT_FALSE(fs::exists(temp.path("r.png")));
        EXPECT_FALSE(fs::exists(temp.path("e.csv")));
        const ToolRun analyze = runExamtool({"analyze", input});
        EXPECT_FALSE(analyze.err.contains("not an examination")) << analyze.err.toStdString();
        EXPECT_FALSE(jsonOf(analyze)["header"].isNull());
    }
}

// One byte more than a record: the reader takes the first record, and says that there was more,
// from a file and from a pipe alike; a pipe of one record says nothing.
TEST(ExamtoolExaminationTest, AnInputOfMoreThanARecordIsAWarning) {
    testing::TempFolder temp;
    std::ifstream in(kData + "/ea_1_n.dat", std::ios::binary);
    const std::string record((std::istreambuf_iterator<char>(in)), {});
    const std::string longer = temp.path("longer.dat");
    std::ofstream(longer, std::ios::binary) << record << 'x';
    const std::string warning =
        ": warning: may not be an examination: 56545 bytes where an examination holds 56544\n";
    const ToolRun file =
        runExamtool({"beats", longer, "--rate", "1000", "--icg-gain", "0.0005", "--z0", "25"});
    EXPECT_EQ(file.status, 0);
    EXPECT_EQ(file.err.toStdString(), "examtool: " + longer + warning);
    EXPECT_GT(jsonOf(file)["summary"].toObject()["accepted"].toInt(), 0);
    for (const std::string& bytes : {record + 'x', record}) {
        int pipe[2];
        ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
        ASSERT_EQ(::write(pipe[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        ::close(pipe[1]);
        ToolIo io;
        io.in = pipe[0];
        const ToolRun piped =
            runExamtool({"beats", "-", "--rate", "1000", "--icg-gain", "0.0005", "--z0", "25"}, io);
        ::close(pipe[0]);
        EXPECT_EQ(piped.status, 0);
        EXPECT_EQ(piped.err.toStdString(),
                  bytes.size() > record.size() ? "examtool: -" + warning : std::string());
    }
}

}  // namespace
}  // namespace examview
