#pragma once

#include <sys/types.h>

#include <fstream>
#include <string>

namespace examview::testing {

// Whether /proc/locks is there to tell who waits for a lock.
inline bool locksAreShown() {
    return static_cast<bool>(std::ifstream("/proc/locks"));
}

// Whether /proc/locks shows process `pid` waiting for a flock it does not have yet.
inline bool aLockIsAwaitedBy(pid_t pid) {
    std::ifstream locks("/proc/locks");
    const std::string waiter = ' ' + std::to_string(pid) + ' ';
    std::string line;
    while (std::getline(locks, line)) {
        if (line.find("-> FLOCK") != std::string::npos && line.find(waiter) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace examview::testing
