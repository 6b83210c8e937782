#include "jobs/in_threads.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace examview {

void inThreads(std::size_t count, std::size_t jobs,
               const std::function<void(std::size_t, std::size_t)>& work) {
    std::atomic<std::size_t> next{0};
    const auto run = [&](std::size_t thread) {
        for (std::size_t item = next++; item < count; item = next++) {
            work(item, thread);
        }
    };
    std::vector<std::thread> threads;
    for (std::size_t thread = 1; thread < std::min(jobs, count); ++thread) {
        threads.emplace_back(run, thread);
    }
    run(0);
    for (std::thread& thread : threads) {
        thread.join();
    }
}

}  // namespace examview
