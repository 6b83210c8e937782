#pragma once

#include <cstddef>
#include <functional>

namespace examview {

// Runs work(item, thread) for each of `count` items in up to `jobs` threads (`thread` counted
// from 0, the caller's own), each thread taking the next item left, in their order. The Python
// module calls it with Python's lock released.
void inThreads(std::size_t count, std::size_t jobs,
               const std::function<void(std::size_t, std::size_t)>& work);

}  // namespace examview
