// examtool on many files: --output-dir, --jobs, standard output, one line per failed file.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "examtool_runner.h"
#include "record_builder.h"
#include "temp_folder.h"

namespace examview {
namespace {

namespace fs = std::filesystem;
using testing::readBytes;
using testing::runExamtool;
using testing::ToolRun;

// The samples folder is a string literal pasted in at compile time. Both files serve only as
// input: a test that needs another file name copies one into its own temporary folder.
const std::string kIvanov = EXAMVIEW_SAMPLES_DIR "/ivanov.dat";
const std::string kPetrova = EXAMVIEW_SAMPLES_DIR "/petrova.dat";

// The missing file stands between the two good ones, so a run that stopped at the first failure
// would leave out everything of petrova.
TEST(ExamtoolBatchTest, AFailedFileNeverStopsTheOthers) {
    testing::TempFolder temp;
    const std::string missing = temp.path("missing.dat");
    // One folder serves every case and is not emptied between them, so the last case writes its
    // EDF files over those of the case before, and the count after the loop covers all cases
    // together.
    const std::string out = temp.path("out");
    const struct {
        std::vector<std::string> arguments;
        std::vector<std::string> outputs;
    } cases[] = {
        {{"analyze"}, {}},
        {{"render", "--output-dir", out}, {"ivanov.png", "petrova.png"}},
        {{"report", "--output-dir", out}, {"ivanov.pdf", "petrova.pdf"}},
        {{"export", "--rate", "250", "--edf", "--output-dir", out}, {"ivanov.edf", "petrova.edf"}},
        {{"export", "--rate", "250", "--csv", "--edf", "--output-dir", out},
         {"ivanov.csv", "ivanov-markers.csv", "ivanov.edf", "petrova.csv", "petrova-markers.csv",
          "petrova.edf"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = c.arguments;
        // The files go right after the command's name and before its options: render becomes
        // "render ivanov missing petrova --output-dir out".
        arguments.insert(arguments.begin() + 1, {kIvanov, missing, kPetrova});
        const ToolRun run = runExamtool(arguments);
        SCOPED_TRACE(c.arguments[0]);
        // Status 1 means that some file failed while the command line itself was accepted; a
        // refused command line gives 2, as the usage cases further down expect.
        EXPECT_EQ(run.status, 1);
        // The whole of stderr is compared, so an extra warning from any of the commands fails here
        // too.
        EXPECT_EQ(run.err, QString::fromStdString("examtool: " + missing +
                                                  ": File not found\n"
                                                  "examtool: 2 succeeded, 1 failed\n"));
        for (const std::string& output : c.outputs) {
            // The size only rules out an empty or barely begun file; what the outputs hold is not
            // looked at here.
            EXPECT_GT(fs::file_size(out + "/" + output), 100u) << output;
        }
        if (c.arguments[0] == "analyze") {
            // analyze prints a line for the failed file as well, hence three lines for two
            // successes.
            EXPECT_EQ(run.out.count('\n'), 3);
        }
    }
    // Two PNG, two PDF, two EDF, two CSV and two marker files make ten. A leftover temporary file
    // or any output named after the missing input would raise the count.
    EXPECT_EQ(std::distance(fs::directory_iterator(out), {}), 10);  // nothing else
}

// Under --output-dir a WFDB record takes its input's name in the characters a record name
// holds; the header names the record and its signal file so.
TEST(ExamtoolBatchTest, WfdbRecordsAreNamedAfterTheirInputs) {
    testing::TempFolder temp;
    const std::string out = temp.path("out");
    const struct {
        const char* input;
        const char* record;
    } cases[] = {
        {"ivanov-2.dat", "ivanov-2_wfdb"},      {"Иванов.dat", "Ivanov_wfdb"},
        {"my exam.dat", "my_exam_wfdb"},        {"a.b~c.dat", "a_b~c_wfdb"},
        {"Щукин (2).dat", "Shchukin__2__wfdb"},
    };
    // Each character that a record name cannot hold becomes one underscore, and Cyrillic is
    // transliterated. For "Щукин (2)" the space and the opening bracket give two underscores and
    // the closing bracket one, which then meets the one of "_wfdb": "Shchukin__2__wfdb".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        fs::copy_file(kIvanov, temp.path(c.input));
        // EDF is asked for in the same run to show that only the WFDB record is renamed; the EDF
        // file keeps the input's name as it is.
        const ToolRun run = runExamtool({"export", temp.path(c.input), "--rate", "250", "--wfdb",
                                         "--edf", "--output-dir", out});
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        const std::string record = out + "/" + c.record;
        const std::string header = readBytes(record + ".hea");
        // A WFDB header opens with the record's name, ended by a space.
        EXPECT_EQ(header.substr(0, header.find(' ')), c.record);
        EXPECT_NE(header.find("\n" + std::string(c.record) + ".dat 16 "), std::string::npos);
        // Three signals of 7000 samples, two bytes each in format 16: 42000 bytes.
        EXPECT_EQ(fs::file_size(record + ".dat"), 3u * 7000 * 2);
        EXPECT_TRUE(fs::exists(record + ".atr"));
        // The length is in bytes, and ".dat" is four of them even after a Cyrillic name, so the
        // cut never splits a letter.
        const std::string stem(c.input, std::strlen(c.input) - 4);
        EXPECT_TRUE(fs::exists(out + "/" + stem + ".edf"));
    }
    // Two inputs whose records would share a name: the second is refused, the first kept.
    fs::copy_file(kIvanov, temp.path("my_exam.dat"));
    // The space turns into an underscore, so both inputs lead to "my_exam_wfdb". The output folder
    // is a new one because the loop above has already left a record of that name in the first.
    const ToolRun both = runExamtool({"export", temp.path("my exam.dat"), temp.path("my_exam.dat"),
                                      "--rate", "250", "--wfdb", "--output-dir", temp.path("two")});
    // The clash counts as the failure of one file, not as a usage error, so the first input is
    // still exported.
    EXPECT_EQ(both.status, 1);
    EXPECT_EQ(both.err, QString::fromStdString(
                            "examtool: " + temp.path("my_exam.dat") + ": the output " +
                            temp.path("two") + "/my_exam_wfdb.hea is also the output of " +
                            temp.path("my exam.dat") + "\nexamtool: 1 succeeded, 1 failed\n"));
    // Thirteen characters are the twelve of the name and the space after it.
    EXPECT_EQ(readBytes(temp.path("two/my_exam_wfdb.hea")).substr(0, 13), "my_exam_wfdb ");
}

// One worker sets the reference and eight must match it byte for byte, on standard output and on
// stderr, whichever worker finishes first.
TEST(ExamtoolBatchTest, JobsKeepTheOrderGiven) {
    std::vector<std::string> arguments{"analyze"};
    for (int n = 0; n < 40; ++n) {
        // Every third file, from the first on, is the other sample, so lines that changed places
        // would mostly show as a difference.
        arguments.push_back(n % 3 ? kIvanov : kPetrova);
    }
    // The number of jobs stays the last argument, because the second run replaces it through
    // back().
    arguments.push_back("--jobs");
    arguments.push_back("1");
    const ToolRun one = runExamtool(arguments);
    arguments.back() = "8";
    const ToolRun eight = runExamtool(arguments);
    EXPECT_EQ(one.status, 0);
    EXPECT_EQ(eight.outBytes, one.outBytes);
    EXPECT_EQ(eight.err, one.err);
    EXPECT_EQ(one.err, "examtool: 40 succeeded, 0 failed\n");
}

// Each case runs the same command twice, once to "-" and once to a file, and the bytes must agree.
// The file's path has to be last in toFile, where back() finds it.
TEST(ExamtoolBatchTest, DashWritesStandardOutputWhereTheFormatAllows) {
    testing::TempFolder temp;
    const struct {
        std::vector<std::string> toStdout;
        std::vector<std::string> toFile;
    } cases[] = {
        {{"render", kIvanov, "-o", "-"}, {"render", kIvanov, "-o", temp.path("x.png")}},
        {{"export", kIvanov, "--rate", "500", "--csv", "-"},
         {"export", kIvanov, "--rate", "500", "--csv", temp.path("x.csv")}},
        {{"analyze", kIvanov, "-o", "-"}, {"analyze", kIvanov, "-o", temp.path("x.jsonl")}},
    };
    for (const auto& c : cases) {
        const ToolRun run = runExamtool(c.toStdout);
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        ASSERT_EQ(runExamtool(c.toFile).status, 0);
        EXPECT_EQ(run.outBytes, readBytes(c.toFile.back())) << c.toStdout[0];
    }
    // For the PDF only the signature at its start is checked; it is not compared with a report
    // written to a file.
    const ToolRun pdf = runExamtool({"report", kIvanov, "-o", "-"});
    EXPECT_EQ(pdf.status, 0);
    EXPECT_EQ(pdf.outBytes.substr(0, 5), "%PDF-");
    // A "-" taken for an ordinary name would have left a file called so in the working directory.
    EXPECT_FALSE(fs::exists("-"));
    EXPECT_FALSE(fs::exists(temp.path("x.csv-markers")));
}

// Status 2 stands for a command line refused as a whole, 1 for a file that failed under a valid
// one. The ends of the rate's range belong to it: 0.001 and 1e6 are accepted, 0.0009 and 1000001
// refused.
TEST(ExamtoolBatchTest, UsageErrorsOfBatchesAndRates) {
    testing::TempFolder temp;
    const std::string x = temp.path("x");
    const struct {
        std::vector<std::string> arguments;
        int status;
        const char* stderrHas;
    } cases[] = {
        {{"render", kIvanov, kPetrova, "-o", x}, 2, "--output-dir"},
        {{"render", kIvanov, "-o", x, "--output-dir", x}, 2, "one of them"},
        {{"export", kIvanov, kPetrova, "--rate", "500", "--csv", x}, 2, "--output-dir"},
        {{"export", kIvanov, "--rate", "500", "--csv", x, "--output-dir", x}, 2, "no file"},
        {{"export", kIvanov, "--rate", "500", "--edf"}, 2, "needs the file"},
        {{"export", kIvanov, "--rate", "500", "--edf", "-"}, 2, "standard output"},
        {{"analyze", kIvanov, "--jobs", "0"}, 2, "jobs"},
        {{"export", kIvanov, "--rate", "1e-300", "--csv", x}, 2, "0.001 Hz to 1 MHz"},
        {{"export", kIvanov, "--rate", "0.0009", "--csv", x}, 2, "0.001 Hz to 1 MHz"},
        {{"export", kIvanov, "--rate", "1000001", "--csv", x}, 2, "0.001 Hz to 1 MHz"},
        {{"export", kIvanov, "--rate", "nan", "--csv", x}, 2, "a number of Hz"},
        // Of the wrong form, however near a number: said so, never read as another number.
        {{"export", kIvanov, "--rate", "1,000", "--csv", x}, 2, "a number of Hz"},
        {{"export", kIvanov, "--rate", "1000Hz", "--csv", x}, 2, "a number of Hz"},
        {{"export", kIvanov, "--rate", "1000 ", "--csv", x}, 2, "not \"1000 \""},
        {{"export", kIvanov, "--rate", " 1000", "--csv", x}, 2, "not \" 1000\""},
        {{"export", kIvanov, "--rate", "0x3e8", "--csv", x}, 2, "a number of Hz"},
        {{"export", kIvanov, "--rate", "2.5e3", "--csv", temp.path("exponent.csv")}, 0, ""},
        {{"export", kIvanov, "--rate", "0.001", "--csv", temp.path("lowest.csv")}, 0, ""},
        {{"export", kIvanov, "--rate", "1e6", "--csv", temp.path("highest.csv")}, 0, ""},
        {{"render", kIvanov, EXAMVIEW_SAMPLES_DIR "/../samples/ivanov.dat", "--output-dir", x},
         1,
         "is also the output of"},
        {{"render", "-", "--output-dir", temp.path("dir")}, 1, "standard input has no name"},
    };
    for (const auto& c : cases) {
        const ToolRun run = runExamtool(c.arguments);
        // The fourth argument labels the case, so every case needs at least four.
        SCOPED_TRACE(c.arguments[3]);
        EXPECT_EQ(run.status, c.status) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.stderrHas)) << run.err.toStdString();
    }
    // Times at the lowest rate, in full: 6999 samples after the first, a thousand seconds each.
    EXPECT_NE(readBytes(temp.path("lowest.csv")).find("\n7000,6999000.000000,"), std::string::npos);
}

// The README's example of spreading an archive over machines with GNU parallel, run here with
// two workers on this machine (":") in place of the ssh logins.
TEST(ExamtoolBatchTest, GnuParallelSpreadsAnArchiveWhoseLinesConcatenate) {
    // The shell's status is not 0 when the program is missing, and the test is then skipped rather
    // than failed.
    if (std::system("parallel --version >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "GNU parallel is not installed (scripts/install-deps installs it)";
    }
    testing::TempFolder temp;
    fs::create_directory(temp.path("archive"));
    for (int n = 0; n < 12; ++n) {
        fs::copy_file(n % 2 ? kIvanov : kPetrova,
                      temp.path("archive/exam" + std::to_string(n) + ".dat"));
    }
    const std::string tool = EXAMTOOL_PATH;
    // The cd keeps the archive's names relative, and PATH lets the jobs find examtool by its bare
    // name. "2/:" gives this machine two job slots, -X puts several files on one command line, and
    // --jobs 1 leaves the spreading to parallel.
    const std::string command =
        "cd " + temp.folder().string() + " && PATH=" + fs::path(tool).parent_path().string() +
        ":$PATH && ls archive/*.dat | parallel -S 2/: --transferfile {} --cleanup -X "
        "examtool analyze --jobs 1 {} > archive.jsonl 2> parallel.err";
    ASSERT_EQ(std::system(command.c_str()), 0) << readBytes(temp.path("parallel.err"));
    std::ifstream in(temp.path("archive.jsonl"));
    // The lines may come in any order, so the names are gathered in a set. A line broken or mixed
    // with another does not parse and gives an empty object, whose "error" is undefined rather
    // than null, and the check in the loop fails.
    std::set<std::string> files;
    for (std::string line; std::getline(in, line);) {
        const QJsonObject object =
            QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
        EXPECT_TRUE(object["error"].isNull()) << line;
        files.insert(object["file"].toString().toStdString());
    }
    EXPECT_EQ(files.size(), 12u);
    // The name stands as it was given on the command line, relative to the archive's parent
    // folder.
    EXPECT_EQ(files.count("archive/exam0.dat"), 1u);
}

}  // namespace
}  // namespace examview
