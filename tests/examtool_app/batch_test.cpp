#include "examtool_app/batch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace examview {
namespace {

// The batch runner driven directly with work of the test's own: no examination is read and no
// program started. File 0 is held until every other file that its ring holds beside it has run,
// so the workers that are done first reach the first file past the ring, find the ring full and
// wait until file 0's
// outcome is handed on. Five times round the ring, every outcome still comes out in the order
// given, and no file begins more than the ring holds ahead of the oldest outcome not handed on.
TEST(BatchTest, AtAFullRingWorkersWaitAndEveryOutcomeIsHandedOnInOrder) {
    constexpr unsigned kJobs = 4;
    constexpr std::size_t kRing = kFilesAheadPerJob * kJobs;
    BatchOptions options;
    options.jobs = kJobs;
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < 5 * kRing + 3; ++i) {
        options.files.push_back("file" + std::to_string(i) + ".dat");
        expected.push_back("outcome of file" + std::to_string(i) + ".dat");
    }

    std::mutex mutex;
    std::condition_variable othersRan;
    std::size_t othersInRing = 0;
    std::atomic<std::size_t> handedOnCount{0};
    std::atomic<std::size_t> furthestAhead{0};
    std::vector<std::string> handedOn;
    BatchWork work;
    work.run = [&](std::size_t index, const std::vector<std::string>& outputs) {
        EXPECT_TRUE(outputs.empty());
        // The oldest outcome not handed on is at least as old as the count says.
        const std::size_t ahead = index - handedOnCount.load();
        std::size_t furthest = furthestAhead.load();
        while (ahead > furthest && !furthestAhead.compare_exchange_weak(furthest, ahead)) {
        }
        if (index == 0) {
            std::unique_lock<std::mutex> lock(mutex);
            othersRan.wait(lock, [&] { return othersInRing == kRing - 1; });
        } else if (index < kRing) {
            const std::lock_guard<std::mutex> lock(mutex);
            ++othersInRing;
            othersRan.notify_one();
        }
        return FileOutcome("outcome of " + options.files[index]);
    };
    work.handOn = [&](std::size_t index, const std::string& out) {
        EXPECT_EQ(index, handedOn.size());
        handedOn.push_back(out);
        handedOnCount.store(handedOn.size());
    };

    ::testing::internal::CaptureStderr();
    const int status = runBatch(options, work);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 0);
    // The one line on stderr, after the program's name.
    EXPECT_EQ(err.substr(err.find(": ")),
              ": " + std::to_string(expected.size()) + " succeeded, 0 failed\n");
    EXPECT_EQ(handedOn, expected);
    // The ring's last file began while file 0 was held, and nothing further.
    EXPECT_EQ(furthestAhead.load(), kRing - 1);
}

}  // namespace
}  // namespace examview
