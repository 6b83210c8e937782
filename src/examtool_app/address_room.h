#pragma once

#include <cstddef>
#include <system_error>

namespace examview {

// Whether `bytes` more of address space can be had now, under the limit that ulimit -v sets: a
// reservation that is given back at once, touching no memory.
bool hasAddressRoom(std::size_t bytes);

// Whether `error`, of a thread that could not be started, came of an address space that cannot
// hold the thread's stack: a lack of memory, as ulimit -v makes it.
bool lacksRoomForThread(const std::system_error& error);

}  // namespace examview
