// examtool's outputs under faults: full disks, devices and FIFOs as outputs, names that are no
// UTF-8, interruptions, shared appends and slow pipes.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

#include "examtool_runner.h"
#include "record_builder.h"
#include "temp_folder.h"

namespace examview {
namespace {

namespace fs = std::filesystem;
using testing::readBytes;
using testing::RecordBuilder;
using testing::runExamtool;
using testing::ToolIo;
using testing::ToolProcess;
using testing::ToolRun;
using testing::writeBytes;

const std::string kSample = EXAMVIEW_SAMPLES_DIR "/ivanov.dat";

// Nothing of a staging folder is left beside the outputs.
bool noStagingLeft(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind(".examtool-", 0) == 0) {
            return false;
        }
    }
    return true;
}

// Every command writing one kind of output into `folder`, each to a name ending in `out`.
std::vector<std::vector<std::string>> everyCommandInto(const std::string& folder) {
    return {
        {"render", kSample, "-o", folder + "/out.png"},
        {"report", kSample, "-o", folder + "/out.pdf"},
        {"export", kSample, "--rate", "500", "--edf", folder + "/out.edf"},
        {"export", kSample, "--rate", "500", "--csv", folder + "/out.csv"},
        {"analyze", kSample, "-o", folder + "/out.jsonl"},
        {"export", kSample, "--rate", "500", "--wfdb", folder + "/rec"},
        // Calibrated, so that its one line on stderr is the failure's.
        {"beats", kSample, "--rate", "500", "--icg-gain", "0.0005", "--z0", "25", "--csv",
         folder + "/beats.csv"},
        {"review", kSample, "--rate", "500", "-o", folder + "/review.png"},
    };
}

TEST(ExamtoolOutputsTest, AFullDiskFailsEveryCommandAndKeepsTheEarlierOutputs) {
    testing::TempFolder temp;
    const std::string disk = temp.path("disk");
    fs::create_directory(disk);
    // A small file system of its own where one can be mounted; else a limit on file sizes.
    const bool mounted = ::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=256k") == 0;
    const std::shared_ptr<void> unmount(nullptr, [&](void*) {
        if (mounted) {
            ::umount2(disk.c_str(), MNT_DETACH);
        }
    });
    const ToolIo io{-1, -1, mounted ? rlim_t{0} : rlim_t{1000}};
    const char* reason = mounted ? "No space left on device" : "File too large";
    const std::vector<std::string> earlier = {
        "out.png", "out.pdf", "out.edf", "out.csv",   "out-markers.csv", "out.jsonl",
        "rec.hea", "rec.dat", "rec.atr", "beats.csv", "review.png"};
    for (const std::string& name : earlier) {
        writeBytes(disk + "/" + name, "earlier " + name);
    }
    if (mounted) {
        std::ofstream filler(disk + "/filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), block.size())) {
        }
    }
    for (const auto& arguments : everyCommandInto(disk)) {
        const ToolRun run = runExamtool(arguments, io);
        SCOPED_TRACE(arguments[0] + " " + arguments.back());
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.err.contains(reason)) << run.err.toStdString();
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
    }
    for (const std::string& name : earlier) {
        EXPECT_EQ(readBytes(disk + "/" + name), "earlier " + name);
    }
    EXPECT_TRUE(noStagingLeft(disk));
}

TEST(ExamtoolOutputsTest, DevicesAndFifosAsOutputsAreRefusedAtOnceAndLeftAlone) {
    testing::TempFolder temp;
    const std::string fifo = temp.path("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A null device of our own where we may make one; /dev/null itself is never touched either.
    std::vector<std::string> devices{"/dev/null"};
    if (::mknod(temp.path("null").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0) {
        devices.push_back(temp.path("null"));
    }
    for (const std::string& device : std::vector<std::string>{fifo, devices.back(), "/dev/null"}) {
        const bool isFifo = device == fifo;
        for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
                 {"render", kSample, "-o", device},
                 {"report", kSample, "-o", device},
                 {"export", kSample, "--rate", "500", "--edf", device},
                 {"export", kSample, "--rate", "500", "--csv", device},
                 {"analyze", kSample, "-o", device}}) {
            SCOPED_TRACE(arguments[0] + " -> " + device);
            const auto start = std::chrono::steady_clock::now();
            const ToolRun run = runExamtool(arguments);
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
            EXPECT_EQ(run.status, 1);
            EXPECT_TRUE(run.err.contains("is not a regular file")) << run.err.toStdString();
            struct stat info {};
            ASSERT_EQ(::stat(device.c_str(), &info), 0);
            EXPECT_TRUE(isFifo ? S_ISFIFO(info.st_mode) : S_ISCHR(info.st_mode));
            EXPECT_FALSE(fs::exists(device + "-markers"));
        }
    }
    EXPECT_TRUE(noStagingLeft(temp.folder()));
}

TEST(ExamtoolOutputsTest, NamesAreBytesAndNoOutputReplacesAnInput) {
    testing::TempFolder temp;
    // The replacement character as the input's name, a bare 0xFF byte as the output's: two files.
    const std::string input = temp.path("exam\xef\xbf\xbd.dat");
    const std::string output = temp.path("exam\xff.dat");
    RecordBuilder().regNumber(5).sample(1, 10, 300).writeTo(input);
    const std::string record = readBytes(input);
    const ToolRun run = runExamtool({"render", input, "-o", output});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(readBytes(output).substr(1, 3), "PNG");
    EXPECT_EQ(readBytes(input), record);

    const std::string link = temp.path("link.png");
    fs::create_symlink(input, link);
    const std::string other = temp.path("other.dat");
    RecordBuilder().regNumber(6).writeTo(other);
    // An input is a usage error before anything runs; the others are the file's error.
    const struct {
        std::vector<std::string> arguments;
        int status;
        const char* refusal;
    } cases[] = {
        {{"render", input, "-o", input}, 2, "is the input file"},
        {{"render", input, "-o", link}, 2, "is the input file"},
        {{"export", input, "--rate", "500", "--csv", link}, 2, "is the input file"},
        {{"report", input, "-o", other}, 1, "is an examination file"},
        {{"analyze", input, other, "-o", other}, 2, "is the input file"},
        {{"render", input, "-o", temp.path("dangling.png")}, 1, "is a link to nothing"},
    };
    fs::create_symlink(temp.path("nowhere.png"), temp.path("dangling.png"));
    for (const auto& c : cases) {
        const ToolRun refused = runExamtool(c.arguments);
        EXPECT_EQ(refused.status, c.status);
        EXPECT_TRUE(refused.err.contains(c.refusal)) << refused.err.toStdString();
    }
    EXPECT_EQ(readBytes(input), record);
    EXPECT_FALSE(fs::exists(temp.path("nowhere.png")));

    // Through a link to an earlier output, the file it points to gets the new one.
    std::ofstream(temp.path("earlier.png")) << "earlier";
    fs::create_symlink(temp.path("earlier.png"), temp.path("current.png"));
    ASSERT_EQ(runExamtool({"render", input, "-o", temp.path("current.png")}).status, 0);
    EXPECT_TRUE(fs::is_symlink(temp.path("current.png")));
    EXPECT_EQ(readBytes(temp.path("earlier.png")), readBytes(output));
    EXPECT_EQ(fs::file_size(other), kRecordSize);
}

// Every file under `folder` and a hash of its bytes, links as what they point to, folders as
// such.
std::map<std::string, std::string> contentsOf(const fs::path& folder) {
    std::map<std::string, std::string> contents;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        contents[entry.path().string()] =
            entry.is_symlink() ? "-> " + fs::read_symlink(entry).string()
            : entry.is_directory()
                ? "folder"
                : std::to_string(std::hash<std::string>()(readBytes(entry.path())));
    }
    return contents;
}

TEST(ExamtoolOutputsTest, AnOutputThatIsAFileOfTheRunOrAnotherOutputIsAUsageError) {
    testing::TempFolder temp;
    fs::create_directory(temp.path("a"));
    const std::string a = temp.path("a") + "/";
    const std::string link = temp.path("link") + "/";  // the folder a by another way
    const std::string around = a + "../a/";
    fs::create_directory_symlink(temp.path("a"), temp.path("link"));
    RecordBuilder().sample(1, 10, 100).writeTo(a + "e.dat");
    RecordBuilder().sample(1, 20, 100).writeTo(a + "f.dat");
    RecordBuilder().sample(1, 30, 100).writeTo(a + "x.pdf");
    fs::create_hard_link(a + "e.dat", a + "hard.edf");
    writeBytes(a + "e.beats.json", "{}");  // e.dat has a corrections file; f.dat would have one
    writeBytes(a + "s.csv", "file,icg_gain\n");
    writeBytes(a + "k.json", "{}");
    const std::string e = a + "e.dat";
    const std::string f = a + "f.dat";
    const std::vector<std::string> beats{"beats", e, "--rate", "1000"};
    const std::vector<std::string> exportE{"export", e, "--rate", "1000"};
    const auto with = [](std::vector<std::string> words, const std::vector<std::string>& more) {
        words.insert(words.end(), more.begin(), more.end());
        return words;
    };
    const struct {
        std::vector<std::string> arguments;
        std::string refusal;
    } cases[] = {
        {with(beats, {"-o", link + "e.beats.json"}),
         link + "e.beats.json is the corrections file of " + e},
        {{"beats", f, "--rate", "1000", "-o", around + "f.beats.json"},
         around + "f.beats.json is the corrections file of " + f},
        {{"analyze", e, f, "-o", link + "f.beats.json"}, "is the corrections file of " + f},
        {with(exportE, {"--csv", around + "e.beats.json"}), "is the corrections file of " + e},
        {with(beats, {"--calibration", a + "s.csv", "--summary-csv", link + "s.csv"}),
         link + "s.csv is the calibration sheet"},
        {with(beats, {"--corrections", a + "k.json", "--csv", around + "k.json"}),
         around + "k.json is the corrections file of --corrections"},
        {{"render", e, "-o", link + "e.dat"}, link + "e.dat is the input file"},
        {with(exportE, {"--edf", a + "hard.edf"}), a + "hard.edf is the input file"},
        {{"review", a + "x.pdf", "--rate", "1000", "-o", around + "x.pdf"}, "is the input file"},
        {{"report", a + "x.pdf", "--output-dir", link}, link + "x.pdf is the input file"},
        // Two outputs of one run that are one file.
        {with(beats, {"--csv", a + "c.csv", "--summary-csv", a + "c.csv"}),
         a + "c.csv of --summary-csv is also the output of --csv"},
        {with(beats, {"-o", link + "c.csv", "--csv", around + "c.csv"}),
         around + "c.csv of --csv is also the output of --output"},
        {with(exportE, {"--edf", a + "x.edf", "--csv", link + "x.edf"}),
         link + "x.edf of --csv is also the output of --edf"},
        {with(exportE, {"--edf", link + "x-markers.csv", "--csv", a + "x.csv"}),
         a + "x-markers.csv of --csv is also the output of --edf"},
        {with(exportE, {"--wfdb", a + "r", "--edf", around + "r.atr"}),
         a + "r.atr of --wfdb is also the output of --edf"},
        // In a folder not made yet: the same name by two spellings.
        {with(exportE, {"--edf", a + "new/x.edf", "--csv", a + "new/../new/x.edf"}),
         "of --csv is also the output of --edf"},
    };
    const std::map<std::string, std::string> before = contentsOf(temp.folder());
    for (const auto& c : cases) {
        const ToolRun run = runExamtool(c.arguments);
        SCOPED_TRACE(c.arguments.back());
        EXPECT_EQ(run.status, 2) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromStdString(c.refusal))) << run.err.toStdString();
        EXPECT_EQ(contentsOf(temp.folder()), before);
    }
    // The same outputs apart are written, beside the files they are not.
    const ToolRun apart =
        runExamtool(with(beats, {"--csv", a + "c.csv", "--summary-csv", link + "summary.csv",
                                 "--calibration", a + "s.csv", "-o", around + "e.jsonl"}));
    EXPECT_EQ(apart.status, 1) << apart.err.toStdString();  // e.beats.json is no corrections file
    EXPECT_TRUE(fs::exists(a + "c.csv") && fs::exists(a + "summary.csv") &&
                fs::exists(a + "e.jsonl"));
}

TEST(ExamtoolOutputsTest, AReplacedOutputKeepsItsOwnerAndAccess) {
    testing::TempFolder temp;
    const std::string input = temp.path("exam.dat");
    RecordBuilder().examinationHeader().sample(1, 10, 100).writeTo(input);
    const std::string csv = temp.path("private.csv");
    writeBytes(csv, "earlier");
    ASSERT_EQ(::chmod(csv.c_str(), 0600), 0);
    // Root may give a file away; another user keeps the file as theirs.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(csv.c_str(), 65534, 65534), 0);
    }
    const mode_t umask = ::umask(022);
    const auto result = runExamtool({"export", input, "--rate", "500", "--csv", csv});
    ::umask(umask);
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    struct stat replaced {};
    ASSERT_EQ(::stat(csv.c_str(), &replaced), 0);
    EXPECT_NE(readBytes(csv), "earlier");
    EXPECT_EQ(replaced.st_mode & 07777, 0600u);
    if (root) {
        EXPECT_EQ(replaced.st_uid, 65534u);
        EXPECT_EQ(replaced.st_gid, 65534u);
    }
    // A new output is made as any new file is.
    struct stat made {};
    ASSERT_EQ(::stat(temp.path("private-markers.csv").c_str(), &made), 0);
    EXPECT_EQ(made.st_mode & 07777, 0644u);
}

TEST(ExamtoolOutputsTest, AnInterruptedExportLeavesNoPartialFile) {
    // A quit would leave a core file beside the test.
    const rlimit noCore{0, 0};
    ASSERT_EQ(::setrlimit(RLIMIT_CORE, &noCore), 0);
    const struct {
        int signal;
        bool ignoredAtStart;  // as nohup starts a run: it goes on ignoring the signal
    } cases[] = {
        {SIGTERM, false}, {SIGINT, false}, {SIGHUP, false}, {SIGQUIT, false}, {SIGHUP, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.signal) + (c.ignoredAtStart ? " ignored" : ""));
        testing::TempFolder temp;
        const std::string csv = temp.path("out.csv");
        writeBytes(csv, "earlier");
        int pipe[2];
        ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
        if (c.ignoredAtStart) {
            ::signal(c.signal, SIG_IGN);
        }
        ToolProcess tool({"export", "-", "--rate", "500", "--csv", csv}, ToolIo{pipe[0]});
        ::signal(c.signal, SIG_DFL);
        ::close(pipe[0]);
        const std::string half(kRecordSize / 2, '\x01');
        ASSERT_EQ(::write(pipe[1], half.data(), half.size()), static_cast<ssize_t>(half.size()));
        // Stopped midway: its output staged beside the earlier one, the input half read.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (noStagingLeft(temp.folder()) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_FALSE(noStagingLeft(temp.folder()));
        ::kill(tool.pid(), c.signal);
        if (c.ignoredAtStart) {
            // The signal changed nothing: the run goes on, to its input cut short.
            ::close(pipe[1]);
            tool.wait();
        } else {
            tool.wait();
            ::close(pipe[1]);
        }
        EXPECT_EQ(tool.endingSignal(), c.ignoredAtStart ? 0 : c.signal);
        EXPECT_EQ(readBytes(csv), "earlier");
        EXPECT_FALSE(fs::exists(temp.path("out-markers.csv")));
        EXPECT_TRUE(noStagingLeft(temp.folder()));
    }
}

TEST(ExamtoolOutputsTest, ParallelRunsAppendingToOneFileKeepEveryLineWhole) {
    testing::TempFolder temp;
    // Many peaks make long lines (tens of kilobytes) that one write of a buffer would split.
    RecordBuilder many;
    for (int k = 2; k <= 7000; k += 2) {
        many.sample(1, k, 200).sample(2, k, 20);
    }
    std::vector<std::string> arguments{"analyze", "--jobs", "2"};
    for (int n = 0; n < 25; ++n) {
        arguments.push_back(temp.path("many" + std::to_string(n) + ".dat"));
        many.writeTo(arguments.back());
    }
    const std::string shared = temp.path("all.jsonl");
    const int out = ::open(shared.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    ASSERT_GE(out, 0);
    std::vector<std::unique_ptr<ToolProcess>> runs;
    for (int run = 0; run < 8; ++run) {
        runs.push_back(std::make_unique<ToolProcess>(arguments, ToolIo{-1, out}));
    }
    for (auto& run : runs) {
        const int status = run->wait().status;
        EXPECT_TRUE(status == 0 || status == 1) << status;
    }
    ::close(out);
    std::ifstream in(shared);
    int lines = 0;
    for (std::string line; std::getline(in, line); ++lines) {
        ASSERT_GT(line.size(), 10000u);
        const QJsonDocument json = QJsonDocument::fromJson(QByteArray::fromStdString(line));
        ASSERT_TRUE(json.isObject()) << "line " << lines << " is torn";
    }
    EXPECT_EQ(lines, 8 * 25);
}

TEST(ExamtoolOutputsTest, InputFromASlowPipeIsReadToTheEnd) {
    const std::string record = readBytes(kSample);
    const ToolRun direct = runExamtool({"analyze", kSample});
    ASSERT_EQ(direct.status, 0);
    const QString expected =
        direct.out.mid(direct.out.indexOf(",\"error\""));  // the same but for the file's name
    for (const std::string input : {"-", "/dev/stdin"}) {
        int pipe[2];
        ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
        // Standard input may come non-blocking from whoever starts the tool.
        ::fcntl(pipe[0], F_SETFL, O_NONBLOCK);
        ToolProcess tool({"analyze", input}, ToolIo{pipe[0]});
        ::close(pipe[0]);
        // The record in three parts, then more than it, as a slow program writes it.
        for (std::size_t at = 0; at < record.size(); at += record.size() / 3 + 1) {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            const std::string part = record.substr(at, record.size() / 3 + 1);
            ASSERT_EQ(::write(pipe[1], part.data(), part.size()),
                      static_cast<ssize_t>(part.size()));
        }
        // More than a pipe holds: it all goes only while the tool reads on.
        ::fcntl(pipe[1], F_SETFL, O_NONBLOCK);
        std::string rest(200000, '\0');
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!rest.empty() && std::chrono::steady_clock::now() < deadline) {
            const ssize_t written = ::write(pipe[1], rest.data(), rest.size());
            rest.erase(0, written > 0 ? static_cast<std::size_t>(written) : 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(rest.empty()) << "the tool stopped reading";
        ::close(pipe[1]);
        const ToolRun run = tool.wait();
        EXPECT_EQ(run.status, 0) << input << ": " << run.err.toStdString();
        EXPECT_EQ(run.out.mid(run.out.indexOf(",\"error\"")), expected) << input;
    }
}

}  // namespace
}  // namespace examview
