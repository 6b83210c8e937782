#include "output/staged_outputs.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "awaited_locks.h"
#include "output/folder_locks.h"
#include "output/staging_cleanup.h"
#include "record_builder.h"
#include "temp_folder.h"

namespace examview {
namespace {

using testing::namesIn;
using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;

class StagedOutputsTest : public ::testing::Test {
  protected:
    TempFolder m_temp;
    InputFiles m_inputs{{}};
};

TEST_F(StagedOutputsTest, CommitPutsEveryFileOfTheSetInPlaceAndLeavesNothingElse) {
    const std::string hea = m_temp.path("x.hea");
    const std::string dat = m_temp.path("x.dat");
    {
        StagedOutputs outputs(m_inputs);
        const std::string stagedHea = outputs.stage(hea);
        const std::string stagedDat = outputs.stage(dat);
        EXPECT_EQ(std::filesystem::path(stagedHea).parent_path().parent_path(), m_temp.folder());
        outputs.write(stagedHea, "header\n");
        outputs.write(stagedDat, std::string("\x01\x00\x02", 3));
        EXPECT_FALSE(std::filesystem::exists(hea));
        outputs.commit();
    }
    EXPECT_EQ(readBytes(hea), "header\n");
    EXPECT_EQ(readBytes(dat), std::string("\x01\x00\x02", 3));
    EXPECT_EQ(namesIn(m_temp.folder()), (std::set<std::string>{"x.hea", "x.dat"}));
}

// What the commit asked of the file system, in order: "sync PATH" and "rename FROM".
std::vector<std::string>& durabilityLog() {
    static std::vector<std::string> log;
    return log;
}

int loggedFsync(int fd) {
    char path[4096] = {};
    const ssize_t length =
        ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path - 1);
    durabilityLog().push_back("sync " + std::string(path, length > 0 ? length : 0));
    return ::fsync(fd);
}

int loggedRename(const char* from, const char* to) {
    durabilityLog().push_back("rename " + std::string(from));
    return ::rename(from, to);
}

// A file is on the disk before its name is: each staged file is synced before it moves into
// place, its folder after; and the staging folder is gone as soon as the commit returns.
TEST_F(StagedOutputsTest, EachFileIsSyncedBeforeItMovesAndTheStagingGoesWithTheCommit) {
    durabilityLog().clear();
    StagedOutputs outputs(m_inputs, {loggedFsync, loggedRename});
    const std::string hea = outputs.stage(m_temp.path("x.hea"));
    const std::string dat = outputs.stage(m_temp.path("x.dat"));
    outputs.write(hea, "header\n");
    outputs.write(dat, "data");
    outputs.commit();
    const std::vector<std::string>& log = durabilityLog();
    const auto at = [&](const std::string& entry) {
        return std::find(log.begin(), log.end(), entry) - log.begin();
    };
    const auto folder = static_cast<std::ptrdiff_t>(log.size());
    for (const std::string& staged : {hea, dat}) {
        SCOPED_TRACE(staged);
        ASSERT_LT(at("rename " + staged), folder);
        EXPECT_LT(at("sync " + staged), at("rename " + staged));
        EXPECT_GT(at("sync " + m_temp.folder().string()), at("rename " + staged));
    }
    EXPECT_LT(at("sync " + m_temp.folder().string()), folder);
    EXPECT_EQ(namesIn(m_temp.folder()), (std::set<std::string>{"x.hea", "x.dat"}));
}

TEST_F(StagedOutputsTest, WithoutACommitTheEarlierOutputStaysAndTheStagingGoes) {
    const std::string csv = m_temp.path("x.csv");
    writeBytes(csv, "earlier\n");
    {
        StagedOutputs outputs(m_inputs);
        outputs.write(outputs.stage(csv), "later\n");
    }
    EXPECT_EQ(readBytes(csv), "earlier\n");
    EXPECT_EQ(namesIn(m_temp.folder()), std::set<std::string>{"x.csv"});
}

TEST_F(StagedOutputsTest, AReplacedOutputKeepsWhoMayReadIt) {
    const std::string csv = m_temp.path("private.csv");
    writeBytes(csv, "earlier\n");
    ASSERT_EQ(::chmod(csv.c_str(), 0600), 0);
    StagedOutputs outputs(m_inputs);
    outputs.write(outputs.stage(csv), "later\n");
    outputs.commit();
    struct stat info {};
    ASSERT_EQ(::stat(csv.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(readBytes(csv), "later\n");
}

TEST_F(StagedOutputsTest, ThroughALinkTheFileGetsTheContentAndTheLinkStays) {
    const std::string target = m_temp.path("target.csv");
    const std::string link = m_temp.path("link.csv");
    writeBytes(target, "earlier\n");
    std::filesystem::create_symlink(target, link);
    StagedOutputs outputs(m_inputs);
    outputs.write(outputs.stage(link), "later\n");
    outputs.commit();
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(readBytes(target), "later\n");
}

TEST_F(StagedOutputsTest, RefusesWhatIsNoOrdinaryOutputAndLeavesItAsItIs) {
    std::filesystem::create_directory(m_temp.path("folder"));
    ASSERT_EQ(::mkfifo(m_temp.path("fifo").c_str(), 0600), 0);
    testing::RecordBuilder().writeTo(m_temp.path("exam.dat"));
    testing::RecordBuilder().writeTo(m_temp.path("EXAM2.DAT"));
    writeBytes(m_temp.path("input.csv"), "input\n");
    std::filesystem::create_symlink(m_temp.path("nowhere"), m_temp.path("dangling.csv"));
    const InputFiles inputs({m_temp.path("input.csv")});
    const struct {
        std::string name;
        std::string message;
    } cases[] = {
        {"folder", " is not a regular file; it is left as it is"},
        {"fifo", " is not a regular file; it is left as it is"},
        {"exam.dat", " is an examination file"},
        {"EXAM2.DAT", " is an examination file"},
        {"input.csv", " is the input file"},
        {"dangling.csv", " is a link to nothing"},
        {"missing/x.csv", ": No such file or directory"},
    };
    for (const auto& refused : cases) {
        const std::string path = m_temp.path(refused.name);
        StagedOutputs outputs(inputs);
        try {
            outputs.stage(path);
            ADD_FAILURE() << refused.name << " was staged";
        } catch (const OutputError& error) {
            EXPECT_NE(std::string(error.what()).find(path + refused.message), std::string::npos)
                << error.what();
        }
    }
    EXPECT_EQ(namesIn(m_temp.folder()),
              (std::set<std::string>{"folder", "fifo", "exam.dat", "EXAM2.DAT", "input.csv",
                                     "dangling.csv"}));
}

TEST_F(StagedOutputsTest, AFailedRenameIsTheCommitsErrorAndTheStagedFileGoes) {
    const std::string csv = m_temp.path("x.csv");
    StagedOutputs outputs(m_inputs);
    outputs.write(outputs.stage(csv), "later\n");
    // The output's name becomes a folder that is not empty before the commit.
    std::filesystem::create_directory(csv);
    writeBytes(csv + "/kept", "kept\n");
    try {
        outputs.commit();
        ADD_FAILURE() << "the commit succeeded";
    } catch (const OutputError& error) {
        EXPECT_EQ(std::string(error.what()), "cannot write " + csv + ": Is a directory");
    }
    EXPECT_EQ(readBytes(csv + "/kept"), "kept\n");
}

bool aLockIsAwaited() {
    return testing::aLockIsAwaitedBy(::getpid());
}

TEST_F(StagedOutputsTest, ASetMovesIntoPlaceOnlyUnderItsFoldersLock) {
    if (!testing::locksAreShown()) {
        GTEST_SKIP() << "no /proc/locks to see a run wait for a lock";
    }
    const std::string hea = m_temp.path("x.hea");
    // Another run's lock of the folder, held while this one commits.
    const int otherRun = ::open(m_temp.folder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(::flock(otherRun, LOCK_EX), 0);
    StagedOutputs outputs(m_inputs);
    outputs.write(outputs.stage(hea), "header\n");
    std::thread committing([&] { outputs.commit(); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!aLockIsAwaited() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(aLockIsAwaited());
    EXPECT_FALSE(std::filesystem::exists(hea));
    ::close(otherRun);
    committing.join();
    EXPECT_EQ(readBytes(hea), "header\n");
}

// Names of staging folders in `folder`.
std::size_t stagingFoldersIn(const std::filesystem::path& folder) {
    std::size_t count = 0;
    for (const std::string& name : namesIn(folder)) {
        count += name.rfind(".examtool-", 0) == 0;
    }
    return count;
}

TEST_F(StagedOutputsTest, AFolderReachedByTwoNamesIsStagedAndLockedOnce) {
    std::filesystem::create_directory(m_temp.path("out"));
    std::filesystem::create_directory_symlink(m_temp.path("out"), m_temp.path("link"));
    writeBytes(m_temp.path("out/x.edf"), "earlier\n");  // reached through its own folder
    StagedOutputs outputs(m_inputs);
    outputs.write(outputs.stage(m_temp.path("link/x.edf")), "edf\n");
    outputs.write(outputs.stage(m_temp.path("out/../out/x.csv")), "csv\n");
    outputs.write(outputs.stage(m_temp.path("link/x.hea")), "hea\n");
    ASSERT_EQ(stagingFoldersIn(m_temp.path("out")), 1u);
    outputs.commit();  // with a second lock of the folder it would wait for its own first
    EXPECT_EQ(readBytes(m_temp.path("out/x.edf")), "edf\n");
    EXPECT_EQ(readBytes(m_temp.path("out/x.csv")), "csv\n");
    EXPECT_EQ(readBytes(m_temp.path("out/x.hea")), "hea\n");
    EXPECT_EQ(stagingFoldersIn(m_temp.path("out")), 0u);
}

// A child forked while another thread stages and commits finds the staging lock free, and
// stages its own outputs; none of them waits for a lock that only the parent's thread held.
TEST_F(StagedOutputsTest, AForkWhileAnotherThreadCommitsLeavesTheChildFree) {
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "ThreadSanitizer's own allocator may stay locked in a child forked beside a "
                    "running thread";
#endif
    std::atomic<bool> done{false};
    std::thread exporting([&] {
        for (int n = 0; !done; ++n) {
            StagedOutputs outputs(m_inputs);
            outputs.write(outputs.stage(m_temp.path("parent.csv")), std::to_string(n));
            outputs.commit();
        }
    });
    std::vector<pid_t> children;
    for (int child = 0; child < 20; ++child) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            StagedOutputs outputs(m_inputs);
            outputs.write(outputs.stage(m_temp.path("child" + std::to_string(child) + ".csv")),
                          "child\n");
            outputs.commit();
            ::_exit(0);
        }
        children.push_back(pid);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The children first: one that hangs may hold a lock that the thread waits for.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int ended = 0;
    for (const pid_t pid : children) {
        int status = 0;
        while (::waitpid(pid, &status, WNOHANG) == 0 &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
        }
        ended += WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    done = true;
    exporting.join();
    EXPECT_EQ(ended, 20);
    for (int child = 0; child < 20; ++child) {
        EXPECT_EQ(readBytes(m_temp.path("child" + std::to_string(child) + ".csv")), "child\n");
    }
    EXPECT_EQ(stagingFoldersIn(m_temp.folder()), 0u);
}

TEST_F(StagedOutputsTest, AForkedChildEndedByASignalLeavesTheParentsStaging) {
    StagedOutputs outputs(m_inputs);
    outputs.write(outputs.stage(m_temp.path("parent.csv")), "parent\n");
    const pid_t child = ::fork();
    if (child == 0) {
        startStagingCleanup();
        ::kill(::getpid(), SIGTERM);
        for (;;) {
            ::pause();
        }
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    EXPECT_EQ(stagingFoldersIn(m_temp.folder()), 1u);
    outputs.commit();
    EXPECT_EQ(readBytes(m_temp.path("parent.csv")), "parent\n");
}

TEST_F(StagedOutputsTest, AFoldersLockEndsWithTheParentsHoldWhateverItsChildrenDo) {
    int toChild[2];
    int fromChild[2];
    ASSERT_EQ(::pipe(toChild), 0);
    ASSERT_EQ(::pipe(fromChild), 0);
    char byte = 0;
    pid_t child = 0;
    {
        const FolderLocks held({m_temp.folder().string()});
        child = ::fork();
        if (child == 0) {
            ::close(toChild[1]);
            // Started (its copies of the parent's descriptors dealt with), it lives on until told.
            const bool told =
                ::write(fromChild[1], "s", 1) == 1 && ::read(toChild[0], &byte, 1) >= 0;
            ::_exit(told ? 0 : 1);
        }
    }
    ASSERT_EQ(::read(fromChild[0], &byte, 1), 1);
    const int otherRun = ::open(m_temp.folder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    EXPECT_EQ(::flock(otherRun, LOCK_EX | LOCK_NB), 0) << "the child still holds the lock";
    ::close(otherRun);
    for (const int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) {
        ::close(fd);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
}

TEST_F(StagedOutputsTest, AWritersMessageNamesTheFinalOutputs) {
    const std::string edf = m_temp.path("x.edf");
    StagedOutputs outputs(m_inputs);
    const std::string staged = outputs.stage(edf);
    EXPECT_EQ(outputs.withFinalNames("cannot write " + staged + " (at " + staged + ")"),
              "cannot write " + edf + " (at " + edf + ")");
}

}  // namespace
}  // namespace examview
