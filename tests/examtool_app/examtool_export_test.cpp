// examtool export as the user runs it: units and gains in every format, a format refused for one
// file beside the others that are written, the text cells of the tool's CSVs.

#include <edflib.h>
#include <gtest/gtest.h>

#include <QFile>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "examtool_runner.h"
#include "record_builder.h"
#include "temp_folder.h"
#include "tool_files.h"
#include "tool_folder_test.h"

namespace examview {
namespace {

namespace fs = std::filesystem;
using testing::linesOf;
using testing::RecordBuilder;
using testing::runExamtool;
using testing::ToolRun;

class ExamtoolExportTest : public testing::ToolFolderTest {};

// Channel 1 from -32768 to 32767 and back, so that both ends of the range are in the file.
RecordBuilder fullRange() {
    RecordBuilder builder;
    builder.examinationHeader();
    for (int k = 1; k <= 7000; ++k) {
        builder.sample(1, k, static_cast<std::int16_t>((k * 37) % 65536 - 32768));
    }
    builder.sample(1, 2, -32768).sample(1, 3, 32767);
    return builder;
}

TEST_F(ExamtoolExportTest, MicrovoltsAtAGainOfTwelveAndAHalfOver65536InEveryFormat) {
    const QString input = write("exam.dat", fullRange());
    const ToolRun run =
        runExamtool({"export", input, "--rate", "500", "--edf", path("e.edf"), "--wfdb", path("w"),
                     "--csv", path("c.csv"), "--unit", "1=\u00B5V", "--gain", "1=0.000190734863"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();

    edf_hdr_struct header{};
    const int handle = edfopen_file_readonly(path("e.edf").toUtf8().constData(), &header,
                                             EDFLIB_DO_NOT_READ_ANNOTATIONS);
    ASSERT_GE(handle, 0) << "EDFlib error " << header.filetype;
    EXPECT_STREQ(header.signalparam[0].physdimension, "uV      ");
    std::vector<double> physical(7000);
    ASSERT_EQ(edfread_physical_samples(handle, 0, 7000, physical.data()), 7000);
    edfclose_file(handle);
    // Sample 2 is -32768 counts, sample 3 32767, sample 1 -32731 (within 0.002 counts).
    EXPECT_NEAR(physical[1], -6.249999990784, 4e-7);
    EXPECT_NEAR(physical[2], 6.249809255921, 4e-7);
    EXPECT_NEAR(physical[0], -6.242942800853, 4e-7);

    EXPECT_TRUE(linesOf(path("w.hea"))[1].startsWith("w.dat 16 5242.88000773(0)/uV 16 0 -32731 "));
    const QStringList csv = linesOf(path("c.csv"));
    EXPECT_EQ(csv[0], "sample,time_s,Channel 1 [uV],Channel 2,Channel 3");
    EXPECT_EQ(csv[1], "1,0.000000,-6.242942800853,0,0");
}

TEST_F(ExamtoolExportTest, AFormatThatCannotHoldAFileIsSaidAndTheOthersAreWritten) {
    const QString input = write("exam.dat", fullRange());
    const ToolRun run =
        runExamtool({"export", input, "--rate", "500", "--edf", path("e.edf"), "--wfdb", path("w"),
                     "--csv", path("c.csv"), "--gain", "1=1e-8"});
    EXPECT_EQ(run.status, 1);
    // One error; the saw of channel 1 holds no beat, which is a warning beside it.
    const QStringList lines = run.err.split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines.size() - lines.filter(": warning: no beat is accepted").size(), 1)
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("EDF+ not written: the gain 0.00000001 of channel 1"))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("the nearest gain that does: ")) << run.err.toStdString();
    EXPECT_FALSE(fs::exists(path("e.edf").toStdString()));
    for (const char* written : {"w.hea", "w.dat", "w.atr", "c.csv", "c-markers.csv"}) {
        EXPECT_TRUE(fs::exists(path(written).toStdString())) << written;
    }
}

TEST_F(ExamtoolExportTest, CsvLabelsWithCommasAndFormulasStayOneInertCell) {
    const QString input = write("exam.dat", fullRange());
    const ToolRun run =
        runExamtool({"export", input, "--rate", "500", "--csv", path("c.csv"), "--label",
                     "1==cmd|' /C calc'!A0", "--label", "2=dZ/dt, raw", "--unit", "2=Ом/с"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(linesOf(path("c.csv"))[0],
              "sample,time_s,'=cmd|' /C calc'!A0,\"dZ/dt, raw [Ohm/s]\",Channel 3");
}

// The aux texts of an MIT annotation file and the signal each annotation lies on (its chan,
// which lasts until the next CHN changes it).
std::vector<std::pair<std::string, int>> auxAndChan(const std::string& atr) {
    std::vector<std::pair<std::string, int>> annotations;
    int chan = 0;
    for (std::size_t at = 0; at + 1 < atr.size();) {
        const unsigned word = static_cast<unsigned char>(atr[at]) |
                              static_cast<unsigned>(static_cast<unsigned char>(atr[at + 1])) << 8;
        at += 2;
        const unsigned code = word >> 10;
        const unsigned value = word & 0x3FF;
        if (word == 0) {
            break;
        } else if (code == 59) {  // SKIP: a long interval in the next two words
            at += 4;
        } else if (code == 62) {  // CHN
            chan = static_cast<int>(value);
            annotations.back().second = chan;
        } else if (code == 63) {  // AUX
            annotations.back().first = atr.substr(at, value);
            at += (value + 1) / 2 * 2;
        } else {
            annotations.emplace_back("", chan);
        }
    }
    return annotations;
}

TEST_F(ExamtoolExportTest, TheWindowsMarkersLieOnTheirSignalsInWfdb) {
    const ToolRun run = runExamtool({"export", EXAMVIEW_SAMPLES_DIR "/ivanov.dat", "--rate", "500",
                                     "--wfdb", path("w"), "--window-markers"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    QFile in(path("w.atr"));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    std::map<std::string, std::set<int>> chans;
    for (const auto& [aux, chan] : auxAndChan(bytes.toStdString())) {
        chans[aux].insert(chan);
    }
    // The window's R on the ECG (signal 0), its M and Z on dZ/dt (signal 1).
    EXPECT_EQ(chans["window R"], std::set<int>{0});
    EXPECT_EQ(chans["window M"], std::set<int>{1});
    EXPECT_EQ(chans["window Z"], std::set<int>{1});
}

TEST_F(ExamtoolExportTest, AFileNameThatLooksLikeAFormulaIsTextInTheBeatsCsv) {
    const std::string name = "=cmd|calc.dat";
    fs::copy_file(EXAMVIEW_BEATS_DATA_DIR "/ea_1_n.dat", m_temp.path(name));
    // Run where the file lies, so that its name in the CSV begins as it was typed.
    const fs::path before = fs::current_path();
    fs::current_path(m_temp.path(""));
    const ToolRun run =
        runExamtool(std::vector<std::string>{"beats", name, "--rate", "1000", "--csv", "b.csv"});
    fs::current_path(before);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QStringList rows = linesOf(path("b.csv"));
    ASSERT_GT(rows.size(), 1);
    EXPECT_TRUE(rows[1].startsWith("\"'=cmd|calc.dat\",")) << rows[1].toStdString();
}

TEST_F(ExamtoolExportTest, WhatEdfCutsIsAWarningAndTheExportSucceeds) {
    // An examination whose patient name was erased (bytes 0xFF: no-break spaces).
    const std::string erased = m_temp.path("erased.dat");
    RecordBuilder().examinationHeader().patientName(std::string(255, '\xff')).writeTo(erased);
    const ToolRun run =
        runExamtool({"export", QString::fromStdString(erased), "--rate", "500", "--edf",
                     path("e.edf"), "--label", "1=ECG lead II, right arm"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    QStringList lines = run.err.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << run.err.toStdString();
    // Its flat channels hold no beat, which the rate check says first.
    EXPECT_TRUE(lines[0].contains(": warning: no beat is accepted at 500 Hz"))
        << lines[0].toStdString();
    lines.removeFirst();
    EXPECT_TRUE(
        lines[0].endsWith(": warning: the label of channel 1 \"ECG lead II, right arm\" "
                          "is cut to 16 characters for EDF+: \"ECG lead II, rig\""))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith(
        ": warning: the patient name has no Latin form; EDF+ states it as unknown (X)"))
        << lines[1].toStdString();
    EXPECT_TRUE(fs::exists(path("e.edf").toStdString()));
}

}  // namespace
}  // namespace examview
