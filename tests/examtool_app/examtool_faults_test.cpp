// examtool started as cron and daemons start it, killed outright, short of memory, and given
// names and values that are not what they seem: what it says and what it leaves behind.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "examtool_runner.h"
#include "record_builder.h"
#include "temp_folder.h"

namespace examview {
namespace {

namespace fs = std::filesystem;
using testing::kUncalibratedWarning;
using testing::namesIn;
using testing::readBytes;
using testing::RecordBuilder;
using testing::runExamtool;
using testing::TempFolder;
using testing::ToolIo;
using testing::ToolProcess;
using testing::ToolRun;
using testing::writeBytes;

const std::string kSample = EXAMVIEW_SAMPLES_DIR "/ivanov.dat";

// Gives the first name that starts with the prefix, or an empty string when there is none, so
// callers test empty() to ask whether any staging is left.
std::string stagingIn(const fs::path& folder) {
    for (const std::string& name : namesIn(folder)) {
        if (name.rfind(".examtool-", 0) == 0) {
            return name;
        }
    }
    return {};
}

// Waits (up to 20 s) until a run has staged its output in `folder`.
bool stagedIn(const fs::path& folder) {
    // The steady clock keeps the limit true when the system time is changed during the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (stagingIn(folder).empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Looks once more instead of trusting how the loop ended: staging that appeared during the
    // last sleep still counts, and a timeout gives false.
    return !stagingIn(folder).empty();
}

// A newly opened file takes the lowest free descriptor. With 1 or 2 closed at the start, an output
// file could get that number, and JSON or messages meant for a stream would land inside it. The
// test closes each stream in turn and searches the files for such text.
TEST(ExamtoolFaultsTest, ClosedStandardStreamsNeverReceiveAFilesBytes) {
    const TempFolder temp;
    const std::string csv = temp.path("b.csv");
    ToolIo noOut;
    noOut.closeOut = true;
    const ToolRun beats = runExamtool({"beats", kSample, "--rate", "250", "--csv", csv}, noOut);
    EXPECT_EQ(beats.status, 1);
    EXPECT_EQ(beats.err.toStdString(),
              std::string(kUncalibratedWarning) +
                  "examtool: cannot write standard output: it is closed\n");
    // The run fails for its standard output, yet the CSV is complete from its header on; a brace
    // in it would be the JSON meant for descriptor 1.
    EXPECT_EQ(readBytes(csv).rfind("file,q,r,b,", 0), 0u);
    EXPECT_EQ(readBytes(csv).find('{'), std::string::npos);

    ToolIo noErr;
    noErr.closeErr = true;
    const std::string jsonl = temp.path("a.jsonl");
    const ToolRun analyze =
        runExamtool({"analyze", kSample, temp.path("missing.dat"), "-o", jsonl}, noErr);
    EXPECT_EQ(analyze.status, 1);
    const std::string lines = readBytes(jsonl);
    // One line for each input, the missing file included, and nothing else: neither the error
    // message nor the closing count may be among them.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 2);
    EXPECT_EQ(lines.find("examtool:"), std::string::npos);
    EXPECT_EQ(lines.find("succeeded"), std::string::npos);
    const ToolRun rows = runExamtool(
        {"beats", kSample, temp.path("missing.dat"), "--rate", "500", "--csv", csv}, noErr);
    EXPECT_EQ(rows.status, 1);
    EXPECT_EQ(readBytes(csv).find("examtool:"), std::string::npos);
}

TEST(ExamtoolFaultsTest, AClosedStandardInputIsSaidAndDashIsReadOnce) {
    const TempFolder temp;
    ToolIo noIn;
    noIn.closeIn = true;
    // The drawn commands once waited for ever on the GUI's own descriptor in its place.
    for (const std::vector<std::string>& command : std::vector<std::vector<std::string>>{
             {"render", "-", "-o", temp.path("x.png")},
             {"report", "-", "-o", temp.path("x.pdf")},
             {"review", "-", "--rate", "500", "-o", temp.path("x.png")},
             {"analyze", "-"}}) {
        const ToolRun run = runExamtool(command, noIn);
        EXPECT_EQ(run.status, 1) << command[0];
        EXPECT_EQ(run.err.toStdString(), "examtool: -: standard input is closed\n") << command[0];
    }
    // No command got as far as leaving an output or a staging folder behind.
    EXPECT_TRUE(fs::is_empty(temp.folder()));
    // Also where the command has options of its own that act once the line is read.
    for (const std::vector<std::string>& command : std::vector<std::vector<std::string>>{
             {"analyze", "-", kSample, "-"},
             {"beats", "-", "-", "--rate", "1000"},
             {"review", "-", "-", "--rate", "1000", "-o", temp.path("x.pdf")}}) {
        const ToolRun twice = runExamtool(command);
        // Status 2 is for a command line that is refused, where a run that fails gives 1. Standard
        // input can be read to its end only once, so a second dash would have nothing to read.
        EXPECT_EQ(twice.status, 2) << command[0];
        EXPECT_TRUE(twice.err.contains("- (standard input) can be given only once"))
            << twice.err.toStdString();
    }
}

TEST(ExamtoolFaultsTest, TheStagingOfAKilledRunIsRemovedByTheNextRunThere) {
    const TempFolder temp;
    int pipe[2];
    // The test keeps the write end open, so the tool waits for input with its staging already
    // made, which is the moment to kill it. O_CLOEXEC keeps that end out of the child, which would
    // otherwise hold its own input open.
    ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
    {
        ToolProcess killed({"export", "-", "--rate", "500", "--csv", temp.path("x.csv")},
                           ToolIo{pipe[0]});
        ::close(pipe[0]);
        ASSERT_TRUE(stagedIn(temp.folder()));
        ::kill(killed.pid(), SIGKILL);
        // Reaps the process; until then its pid would still exist as a zombie.
        killed.wait();
    }
    ::close(pipe[1]);
    // Checked before the next run, since without a leftover the comparison at the end would prove
    // nothing about removal.
    const std::string left = stagingIn(temp.folder());
    ASSERT_FALSE(left.empty());
    // A staging folder of a run elsewhere, and one of a run still running (this test's), stay.
    const std::string elsewhere = ".examtool-1-1-another-machine-abc123";
    fs::create_directory(temp.path(elsewhere));
    std::ifstream stat("/proc/self/stat");
    std::string line;
    std::getline(stat, line);
    // The second field of the stat line is the command name in parentheses, which may itself hold
    // spaces or parentheses. Reading on after the last one makes the next field number 3.
    std::istringstream fields(line.substr(line.rfind(')') + 1));
    std::string start;
    // Reads fields 3 to 22, each over the one before, so that the start time of the process, field
    // 22, is what remains.
    for (int i = 3; i <= 22; ++i) {
        fields >> start;
    }
    // Zeroed, with one byte held back, so the name is terminated even if it is cut.
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    // Pid, start time and host together name one process: a pid that is used again comes with
    // another start time.
    const std::string running =
        ".examtool-" + std::to_string(::getpid()) + '-' + start + '-' + host + "-def456";
    fs::create_directory(temp.path(running));

    const ToolRun next = runExamtool({"render", kSample, "-o", temp.path("y.png")});
    EXPECT_EQ(next.status, 0) << next.err.toStdString();
    // The exact set shows three things at once: the killed run's folder is gone, the two others
    // stayed, and this run left no staging of its own.
    EXPECT_EQ(namesIn(temp.folder()), (std::set<std::string>{"y.png", elsewhere, running}));
}

TEST(ExamtoolFaultsTest, StandardOutputNeedsNoStagingFolder) {
    const char* earlier = ::getenv("TMPDIR");
    // Copied, because the pointer from getenv may not outlive the setenv that follows.
    const std::string kept = earlier ? earlier : "";
    ::setenv("TMPDIR", "/nonexistent/tmp", 1);
    const ToolRun png = runExamtool({"render", kSample, "-o", "-"});
    const ToolRun csv = runExamtool({"export", kSample, "--rate", "500", "--csv", "-"});
    // Put back before the expectations, so that later tests in this process see the former value,
    // or no variable if there was none.
    earlier ? ::setenv("TMPDIR", kept.c_str(), 1) : ::unsetenv("TMPDIR");
    EXPECT_EQ(png.status, 0) << png.err.toStdString();
    EXPECT_EQ(png.outBytes.rfind("\x89PNG", 0), 0u);
    EXPECT_EQ(csv.status, 0) << csv.err.toStdString();
    EXPECT_EQ(csv.outBytes.rfind("sample,time_s,", 0), 0u);
}

// The address space limits of ulimit -v cannot be set under AddressSanitizer or ThreadSanitizer,
// which reserve terabytes for their shadow memory.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kAddressSpaceLimited = false;
#else
// A constant instead of an #if around the test: the test is compiled in every build and is
// reported as skipped where the limit cannot be set.
constexpr bool kAddressSpaceLimited = true;
#endif

TEST(ExamtoolFaultsTest, ThreadsOrMemoryThatCannotBeHadEndTheRunWithAMessage) {
    if (!kAddressSpaceLimited) {
        GTEST_SKIP() << "an address space limit cannot be set under a sanitizer";
    }
    const TempFolder temp;
    ToolIo limited;
    limited.addressSpaceLimit = rlim_t{400} << 20;
    // A hundred threads need 800 MB of stacks.
    std::vector<std::string> analyze{"analyze", "-j", "100"};
    // As many inputs as jobs, so that the number of files gives no reason to start fewer.
    analyze.insert(analyze.end(), 100, kSample);
    const ToolRun jobs = runExamtool(analyze, limited);
    EXPECT_EQ(jobs.status, 1);
    EXPECT_EQ(jobs.err.toStdString(),
              "examtool: cannot start 100 jobs: out of memory (--jobs sets fewer)\n");
    // Too little for the font library and a page: said before anything is drawn.
    limited.addressSpaceLimit = rlim_t{100} << 20;
    for (const std::vector<std::string>& command : std::vector<std::vector<std::string>>{
             {"report", kSample, "-o", temp.path("x.pdf")},
             {"review", kSample, "--rate", "1000", "-o", temp.path("x.pdf")},
             {"render", kSample, "-o", temp.path("x.png")}}) {
        const ToolRun run = runExamtool(command, limited);
        EXPECT_EQ(run.status, 1) << command[0] << ": " << run.err.toStdString();
        EXPECT_TRUE(run.err.endsWith("out of memory\n")) << run.err.toStdString();
    }
    // A run that ends for want of memory leaves neither a partial output nor its staging.
    EXPECT_TRUE(fs::is_empty(temp.folder()));
}

TEST(ExamtoolFaultsTest, MessagesNameWhatIsWrong) {
    const TempFolder temp;
    fs::create_directory(temp.path("folder.dat"));
    writeBytes(temp.path("short.dat"), "abcdef");
    // A plain file where a folder is wanted: making file/a below it fails with "Not a directory",
    // and the message names the file, not the path below it.
    writeBytes(temp.path("file"), "");
    RecordBuilder().regNumber(4).writeTo(temp.path("COPY.DAT"));
    // Kept to show at the end that the refused render left the examination unchanged, although it
    // was named as the output.
    const std::string copy = readBytes(temp.path("COPY.DAT"));
    // A line break and an escape sequence in a file name must come out as visible \n and \x1b, so
    // the message stays one line and does not steer the terminal.
    const std::string name = temp.path("a\nb\x1b[2J");
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string err;
    } cases[] = {
        {{"analyze", name}, 1, "examtool: " + temp.path("a\\nb\\x1b[2J") + ": File not found\n"},
        {{"analyze", temp.path("folder.dat")},
         1,
         "examtool: " + temp.path("folder.dat") + ": is a folder, not an examination\n"},
        {{"analyze", temp.path("short.dat")},
         1,
         "examtool: " + temp.path("short.dat") +
             ": not an examination: 6 bytes, where an examination holds 56544\n"},
        {{"render", kSample, "--output-dir", temp.path("file/a")},
         1,
         "examtool: cannot make the folder " + temp.path("file") + ": Not a directory\n"},
        {{"render", kSample, "-o", temp.path("COPY.DAT")},
         1,
         "examtool: " + kSample + ": the output " + temp.path("COPY.DAT") +
             " is an examination file\n"},
        {{"render", kSample, "--output-dir", temp.path("deep/a/b")}, 0, ""},
    };
    for (const auto& c : cases) {
        const ToolRun run = runExamtool(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments[1];
        EXPECT_EQ(run.err.toStdString(), c.err);
    }
    // All three missing levels were made, and the output took the input's name with the new
    // extension.
    EXPECT_TRUE(fs::exists(temp.path("deep/a/b/ivanov.png")));
    EXPECT_EQ(readBytes(temp.path("COPY.DAT")), copy);

    const ToolRun help = runExamtool(std::vector<std::string>{"help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.contains("analyze")) << help.out.toStdString();
    const ToolRun beatsHelp = runExamtool(std::vector<std::string>{"help", "beats"});
    EXPECT_EQ(beatsHelp.status, 0);
    EXPECT_TRUE(beatsHelp.out.contains("--icg-gain")) << beatsHelp.out.toStdString();
}

TEST(ExamtoolFaultsTest, AnUnwritableFolderIsNamedAsTheCause) {
    // Permission bits do not stop root, so the write would succeed and there would be no error to
    // look at.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root writes into any folder";
    }
    const TempFolder temp;
    fs::create_directory(temp.path("locked"));
    writeBytes(temp.path("locked/x.png"), "earlier");
    ::chmod(temp.path("locked").c_str(), 0555);
    // Mode 0555 is on the folder, not on x.png: putting a new file in place of an old one needs
    // write permission on the folder. The mode is set back before the expectations, so that the
    // temporary folder can be emptied.
    const ToolRun run = runExamtool({"render", kSample, "-o", temp.path("locked/x.png")});
    ::chmod(temp.path("locked").c_str(), 0755);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.toStdString(),
              "examtool: " + kSample + ": cannot write " + temp.path("locked/x.png") +
                  ": its folder " + temp.path("locked") + " is not writable: Permission denied\n");
    EXPECT_EQ(readBytes(temp.path("locked/x.png")), "earlier");
}

TEST(ExamtoolFaultsTest, ARenameThatFailsAtTheCommitFailsTheRun) {
    const TempFolder temp;
    const std::string csv = temp.path("x.csv");
    int pipe[2];
    ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
    ToolProcess tool({"export", "-", "--rate", "500", "--csv", csv}, ToolIo{pipe[0]});
    ::close(pipe[0]);
    // The order matters: the folder may take the output's name only once the run has staged, so
    // that the clash is met at the final rename and not in a check at the start.
    ASSERT_TRUE(stagedIn(temp.folder()));
    // Its name becomes a folder that holds a file before the run ends.
    fs::create_directory(csv);
    // With a file inside, the folder also shows whether the failed rename touched what was there.
    writeBytes(csv + "/kept", "kept");
    const auto record = RecordBuilder().examinationHeader().bytes();
    // A record of 56544 bytes fits into the 65536 a Linux pipe holds by default, so one write
    // takes it whole without waiting for the reader. Closing the end afterwards lets the tool see
    // the end of its input and go on to the commit.
    ASSERT_EQ(::write(pipe[1], record.data(), record.size()), static_cast<ssize_t>(record.size()));
    ::close(pipe[1]);
    const ToolRun run = tool.wait();
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(
        run.err.contains("cannot write " + QString::fromStdString(csv) + ": Is a directory"))
        << run.err.toStdString();
    EXPECT_EQ(readBytes(csv + "/kept"), "kept");
    EXPECT_TRUE(stagingIn(temp.folder()).empty());
}

TEST(ExamtoolFaultsTest, AWriteThatFailsAmidTheBeatsRowsKeepsTheEarlierCsv) {
    const TempFolder temp;
    const std::string csv = temp.path("beats.csv");
    writeBytes(csv, "earlier\n");
    std::vector<std::string> beats{"beats", "--rate", "250", "--csv", csv};
    // Twenty inputs give more rows than 3000 bytes can hold, so the limit is met after some rows
    // have been written.
    beats.insert(beats.end(), 20, kSample);
    ToolIo io;
    io.out = ::open("/dev/null", O_WRONLY | O_CLOEXEC);  // a device: no file size limit
    io.fileSizeLimit = 3000;                             // the header and a few rows
    const ToolRun run = runExamtool(beats, io);
    ::close(io.out);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(
        run.err.contains("cannot write " + QString::fromStdString(csv) + ": File too large"))
        << run.err.toStdString();
    // Rows go to staging first, so the failure costs only the new file and the earlier CSV keeps
    // its bytes.
    EXPECT_EQ(readBytes(csv), "earlier\n");
    EXPECT_TRUE(stagingIn(temp.folder()).empty());
}

}  // namespace
}  // namespace examview
