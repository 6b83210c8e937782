#include "examtool_app/address_room.h"

#include <pthread.h>
#include <sys/mman.h>

namespace examview {

bool hasAddressRoom(std::size_t bytes) {
    void* room =
        ::mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (room == MAP_FAILED) {
        return false;
    }
    ::munmap(room, bytes);
    return true;
}

namespace {

std::size_t threadStackBytes() {
    // glibc's stacks are as large as the stack limit of the process, 8 MB where it is unset.
    constexpr std::size_t kFallbackBytes = 8u << 20;
    pthread_attr_t attributes;
    if (::pthread_getattr_default_np(&attributes) != 0) {
        return kFallbackBytes;
    }
    std::size_t bytes = kFallbackBytes;
    ::pthread_attr_getstacksize(&attributes, &bytes);
    ::pthread_attr_destroy(&attributes);
    return bytes == 0 ? kFallbackBytes : bytes;
}

}  // namespace

bool lacksRoomForThread(const std::system_error& error) {
    return error.code() == std::errc::resource_unavailable_try_again &&
           !hasAddressRoom(threadStackBytes());
}

}  // namespace examview
