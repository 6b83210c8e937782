// examtool's outputs beside other runs: each folder locked once, in one order for every run, and
// a run that waits for a lock still ended by its signals.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "awaited_locks.h"
#include "examtool_runner.h"
#include "temp_folder.h"

namespace examview {
namespace {

namespace fs = std::filesystem;
using testing::readBytes;
using testing::ToolProcess;
using testing::ToolRun;

const std::string kSample = EXAMVIEW_SAMPLES_DIR "/ivanov.dat";
// Far more than any of these runs takes; a run that waits longer waits for ever.
constexpr std::chrono::seconds kLongestRun{20};

bool stagingLeftIn(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind(".examtool-", 0) == 0) {
            return true;
        }
    }
    return false;
}

TEST(ExamtoolLocksTest, AnExportThatAddsAFormatBesideAnEarlierOneEnds) {
    testing::TempFolder temp;
    fs::create_directory(temp.path("out"));
    // The earlier output is reached through its own folder, the new one by the name as given.
    const std::string out = temp.path("out") + "/../out/";
    const std::vector<std::string> first{"export", kSample, "--rate",
                                         "1000",   "--edf", out + "x.edf"};
    ASSERT_EQ(ToolProcess(first).wait(kLongestRun).status, 0);
    std::vector<std::string> again = first;
    for (const char* more : {"--csv", "x.csv", "--wfdb", "x"}) {
        again.push_back(more[0] == '-' ? more : out + more);
    }
    ToolProcess run(again);
    const ToolRun ended = run.wait(kLongestRun);
    EXPECT_EQ(run.endingSignal(), 0);
    EXPECT_EQ(ended.status, 0) << ended.err.toStdString();
    for (const char* name : {"x.edf", "x.csv", "x-markers.csv", "x.hea", "x.dat", "x.atr"}) {
        EXPECT_TRUE(fs::exists(temp.path("out/") + name)) << name;
    }
    EXPECT_FALSE(stagingLeftIn(temp.path("out")));
}

TEST(ExamtoolLocksTest, ParallelExportsIntoOneFolderAllEnd) {
    testing::TempFolder temp;
    fs::create_directory(temp.path("out"));
    fs::create_directory_symlink(temp.path("out"), temp.path("link"));
    std::vector<std::string> arguments{
        "export", "--rate", "1000",   "--jobs",       "4",
        "--edf",  "--csv",  "--wfdb", "--output-dir", temp.path("link")};
    for (int n = 0; n < 8; ++n) {
        arguments.push_back(temp.path("exam" + std::to_string(n) + ".dat"));
        fs::copy_file(kSample, arguments.back());
    }
    // The first round makes the outputs, the later ones replace them while others make theirs.
    for (int round = 0; round < 6; ++round) {
        std::vector<std::unique_ptr<ToolProcess>> runs;
        for (int run = 0; run < 8; ++run) {
            runs.push_back(std::make_unique<ToolProcess>(arguments));
        }
        for (auto& run : runs) {
            const ToolRun ended = run->wait(kLongestRun);
            ASSERT_EQ(run->endingSignal(), 0) << "round " << round << ": a run waited for ever";
            EXPECT_EQ(ended.status, 0) << ended.err.toStdString();
        }
    }
    EXPECT_EQ(fs::file_size(temp.path("out/exam7.edf")), fs::file_size(temp.path("out/exam0.edf")));
    EXPECT_FALSE(stagingLeftIn(temp.path("out")));
}

TEST(ExamtoolLocksTest, ARunWaitingForAFoldersLockEndsByItsSignal) {
    if (!testing::locksAreShown()) {
        GTEST_SKIP() << "no /proc/locks to see a run wait for a lock";
    }
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        testing::TempFolder temp;
        const std::string csv = temp.path("x.csv");
        testing::writeBytes(csv, "earlier");
        // Another run holds the folder's lock until this one has ended.
        const int otherRun = ::open(temp.folder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_EQ(::flock(otherRun, LOCK_EX), 0);
        ToolProcess run({"export", kSample, "--rate", "1000", "--csv", csv});
        const auto deadline = std::chrono::steady_clock::now() + kLongestRun;
        while (!testing::aLockIsAwaitedBy(run.pid()) &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(testing::aLockIsAwaitedBy(run.pid()));
        ::kill(run.pid(), signal);
        run.wait(std::chrono::seconds(5));
        EXPECT_EQ(run.endingSignal(), signal);
        EXPECT_EQ(readBytes(csv), "earlier");
        EXPECT_FALSE(fs::exists(temp.path("x-markers.csv")));
        EXPECT_FALSE(stagingLeftIn(temp.folder()));
        ::close(otherRun);
    }
}

}  // namespace
}  // namespace examview
