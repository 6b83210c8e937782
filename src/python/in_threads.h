#pragma once

#include <cstddef>
#include <functional>

namespace examview {

// Runs work(item, thread) for each of `count` items in up to `jobs` threads of the core's own
// (`thread` counted from 0), each thread taking the items in their order; Python's lock must
// be released.
void inThreads(std::size_t count, std::size_t jobs,
               const std::function<void(std::size_t, std::size_t)>& work);

}  // namespace examview
