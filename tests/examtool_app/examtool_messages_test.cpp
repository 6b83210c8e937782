// What examtool says to its user: each message one line, "examtool: ...", with the names and
// values it carries shown so that they cannot break the line or steer the terminal.

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <string>
#include <vector>

#include "examtool_runner.h"
#include "temp_folder.h"

namespace examview {
namespace {

using namespace std::string_literals;
using testing::runExamtool;
using testing::TempFolder;
using testing::ToolRun;

const std::string kSample = EXAMVIEW_SAMPLES_DIR "/ivanov.dat";

// A usage error is one line naming the program; a mistyped option gets the nearest, as a mistyped
// command does, and an option before the command is told where it goes.
TEST(ExamtoolMessagesTest, EachUsageErrorIsOneLineWithTheProgramsName) {
    const TempFolder temp;
    const std::string png = temp.path("x.png");
    const struct {
        std::vector<std::string> arguments;
        std::string err;
    } cases[] = {
        {{"beats", "--rat", "1000", kSample},
         "examtool: --rat is no option of examtool beats; did you mean --rate?\n"},
        {{"beats", kSample, "--rate", "1000", "--calibraton", "x.csv"},
         "examtool: --calibraton is no option of examtool beats; did you mean --calibration?\n"},
        {{"beats", "-j2", "--rate", "1000", "--z00", "25", kSample},
         "examtool: --z00 is no option of examtool beats; did you mean --z0?\n"},
        // A value that looks like an option is a value: "-" of -o.
        {{"render", kSample, "-o", "-", "--no-marker"},
         "examtool: --no-marker is no option of examtool render; did you mean --no-markers?\n"},
        // Three letters of which two are wrong are no slip: no guess.
        {{"render", kSample, "-o", png, "--foo"},
         "examtool: --foo is no option of examtool render (examtool render --help lists them)\n"},
        {{"--rate", "1000", "beats", kSample},
         "examtool: --rate belongs after the command: examtool beats --rate ...\n"},
        {{"--verison", "beats", kSample},
         "examtool: --verison is no option of examtool; did you mean --version?\n"},
        {{"-o", png, "render", kSample},
         "examtool: -o belongs after the command: examtool render -o ...\n"},
        {{"beats", kSample}, "examtool: --rate is required\n"},
        {{"beats", kSample, "--rate", "abc"},
         "examtool: --rate: the rate must be a number of Hz, such as 1000 or 2.5e3, not \"abc\"\n"},
        {{"beats", kSample, "--rate", "1000", "--cvp", "no\nnumber"},
         "examtool: --cvp: --cvp must be from -10 to 40 mmHg, not no\\nnumber\n"},
    };
    for (const auto& c : cases) {
        const ToolRun run = runExamtool(c.arguments);
        EXPECT_EQ(run.status, 2) << c.err;
        EXPECT_EQ(run.err.toStdString(), c.err);
        EXPECT_TRUE(run.out.isEmpty()) << c.err;
    }
}

// "examtool help" is --help's text, the program's name in its usage line.
TEST(ExamtoolMessagesTest, HelpNamesTheProgram) {
    const ToolRun help = runExamtool(QStringList{"help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out, runExamtool(QStringList{"--help"}).out);
    EXPECT_TRUE(help.out.contains("\nUsage: examtool [OPTIONS] SUBCOMMAND\n"))
        << help.out.toStdString();
    const ToolRun beats = runExamtool(QStringList{"help", "beats"});
    EXPECT_EQ(beats.out, runExamtool(QStringList{"beats", "--help"}).out);
    EXPECT_TRUE(beats.out.contains("\nUsage: examtool beats [OPTIONS] FILE...\n"))
        << beats.out.toStdString();
}

// A sheet's name and cells in a message: a line end, an escape sequence or a NUL is shown, and
// the message goes on to its end.
TEST(ExamtoolMessagesTest, ControlCharactersOfNamesAndCellsAreShownAsEscapes) {
    const TempFolder temp;
    const std::string escape = temp.path("escape.csv");
    testing::writeBytes(escape, "file,z\x1b[31mred\n");
    const std::string nul = temp.path("nul.csv");
    testing::writeBytes(nul, "file,ab\0cd\n"s);
    const struct {
        std::string sheet;
        std::string err;
    } cases[] = {
        {temp.path("no\nsheet.csv"), "examtool: --calibration: cannot read the calibration sheet " +
                                         temp.path("no\\nsheet.csv") + "\n"},
        {escape, "examtool: --calibration: " + escape +
                     " line 1: unknown column \"z\\x1b[31mred\" (file, icg_gain, z0, rho, cvp, "
                     "height, weight, electrode_distance, rate)\n"},
        {nul, "examtool: --calibration: " + nul +
                  " line 1: unknown column \"ab\\x00cd\" (file, icg_gain, z0, rho, cvp, height, "
                  "weight, electrode_distance, rate)\n"},
    };
    for (const auto& c : cases) {
        const ToolRun run =
            runExamtool({"beats", kSample, "--rate", "1000", "--calibration", c.sheet});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err.toStdString(), c.err);
    }
}

// A name whose bytes are not UTF-8 (byte 0xFF) reads as any other, and every output and message
// shows it alike: each byte that is not part of valid UTF-8 as \xNN.
TEST(ExamtoolMessagesTest, ANameThatIsNotUtf8IsShownAlikeEverywhere) {
    const TempFolder temp;
    const std::string name = temp.path("bad\xff.dat");
    const std::string shown = temp.path("bad\\xff.dat");
    testing::writeBytes(name, testing::readBytes(kSample));
    const std::string beatsCsv = temp.path("beats.csv");
    const std::string summaryCsv = temp.path("summary.csv");
    const ToolRun beats = runExamtool(
        {"beats", name, "--rate", "1000", "--csv", beatsCsv, "--summary-csv", summaryCsv});
    ASSERT_EQ(beats.status, 0) << beats.err.toStdString();
    const ToolRun analyze = runExamtool({"analyze", name});
    ASSERT_EQ(analyze.status, 0) << analyze.err.toStdString();
    for (const std::string& line : {beats.outBytes, analyze.outBytes}) {
        EXPECT_EQ(line.rfind("{\"file\":\"" + temp.path("bad\\\\xff.dat") + "\",", 0), 0) << line;
        EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(line))
                      .object()["file"]
                      .toString()
                      .toStdString(),
                  shown);
    }
    for (const std::string& csv : {beatsCsv, summaryCsv}) {
        const std::string text = testing::readBytes(csv);
        const std::string secondRow = text.substr(text.find('\n') + 1);
        EXPECT_EQ(secondRow.rfind("\"" + shown + "\",", 0), 0) << text;
    }
    const std::string missing = temp.path("missing\xff.dat");
    const ToolRun error =
        runExamtool({"beats", missing, "--rate", "1000", "--icg-gain", "0.0005", "--z0", "25"});
    EXPECT_EQ(error.status, 1);
    EXPECT_EQ(error.err.toStdString(),
              "examtool: " + temp.path("missing\\xff.dat") + ": File not found\n");
    EXPECT_TRUE(QByteArray::fromStdString(error.outBytes).contains("\"error\":\"File not found\""));
}

}  // namespace
}  // namespace examview
