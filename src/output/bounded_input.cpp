#include "output/bounded_input.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <poll.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>

#include "numeric/number_text.h"
#include "output/output_error.h"

namespace examview {

namespace {

InputError failed(int error) {
    return InputError(systemReason(error), error);
}

// Closes the descriptor however the reading ends.
class ReadFd {
  public:
    explicit ReadFd(int fd) : m_fd(fd) {}
    ReadFd(const ReadFd&) = delete;
    ReadFd& operator=(const ReadFd&) = delete;
    ~ReadFd() { ::close(m_fd); }

  private:
    int m_fd;
};

// ENOENT from the open: nothing there, or a symbolic link whose target is not.
std::optional<InputBytes> missing(const std::string& path) {
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
        return std::nullopt;
    char target[PATH_MAX];
    const ssize_t length = ::readlink(path.c_str(), target, sizeof target);
    const std::string to = length > 0 ? std::string(target, static_cast<std::size_t>(length)) : "";
    throw InputError("a link to " + to + ", which is not there", 0);
}

}  // namespace

std::optional<InputBytes> readBoundedInput(const std::string& path, std::size_t maxBytes,
                                           const std::string& what, int fifoWaitMs) {
    const auto tooLarge = [&] {
        return InputError(
            "larger than the " + std::to_string(maxBytes >> 20) + " MB " + what + " may hold", 0);
    };
    // Not blocking: the open of a FIFO would otherwise wait for a writer without end.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT)
            return missing(path);
        throw failed(errno);
    }
    const ReadFd file(fd);
    InputBytes input;
    if (::fstat(fd, &input.info) != 0)
        throw failed(errno);
    const mode_t mode = input.info.st_mode;
    if (S_ISDIR(mode))
        throw InputError("a folder, not a file", 0);
    if (!S_ISREG(mode) && !S_ISFIFO(mode))
        throw InputError("a device, not a file", 0);
    if (S_ISREG(mode) && static_cast<unsigned long long>(input.info.st_size) > maxBytes)
        throw tooLarge();
    // A pipe has its writer from the start (it ends when the writer has gone); a named FIFO may
    // have none yet, and its reads end at once while there is none.
    struct statfs system {};
    const bool named =
        S_ISFIFO(mode) && ::fstatfs(fd, &system) == 0 && system.f_type != PIPEFS_MAGIC;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(fifoWaitMs);
    bool heard = !named;
    char buffer[65536];
    for (;;) {
        if (!heard) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd ready{fd, POLLIN, 0};
            const int got =
                ::poll(&ready, 1, static_cast<int>(std::max<long long>(0, left.count())));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                throw failed(errno);
            if (got == 0)
                throw InputError(
                    "a FIFO that nobody wrote to within " + numberText(fifoWaitMs / 1000.0) + " s",
                    0);
            heard = true;
        }
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && errno == EAGAIN) {
            // The writer is there and has not written more yet.
            pollfd ready{fd, POLLIN, 0};
            if (::poll(&ready, 1, -1) < 0 && errno != EINTR)
                throw failed(errno);
            continue;
        }
        if (got < 0)
            throw failed(errno);
        if (got == 0)
            break;
        // Read to the end, whatever the size said: a file may grow while it is read.
        input.bytes.append(buffer, static_cast<std::size_t>(got));
        if (input.bytes.size() > maxBytes)
            throw tooLarge();
    }
    return input;
}

}  // namespace examview
