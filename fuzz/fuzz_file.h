#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace examview::fuzzing {

// The bytes as a file of their own, so that they are read through the real path of a file.
inline std::string asFile(const std::uint8_t* data, std::size_t size) {
    static const int fd = memfd_create("examination", 0);
    if (fd < 0 || ftruncate(fd, 0) != 0 ||
        pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) {
        std::abort();  // the harness itself failed, not the code under test
    }
    return "/proc/self/fd/" + std::to_string(fd);
}

}  // namespace examview::fuzzing
