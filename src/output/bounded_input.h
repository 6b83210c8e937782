#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>

namespace examview {

// Why an input could not be read, in words without its name ("a device, not a file"), and the
// errno of the call that failed (0 when no call failed), for the caller to name the input in its
// own message.
class InputError : public std::runtime_error {
  public:
    InputError(const std::string& reason, int error) : std::runtime_error(reason), m_error(error) {}
    int error() const { return m_error; }

  private:
    int m_error;
};

// How long a named FIFO is waited for: whoever writes it may start after the reader.
constexpr int kFifoWaitMs = 10000;

struct InputBytes {
    std::string bytes;
    struct stat info {};  // of what was read, when it was opened
};

// The bytes of the small input at `path` (a sheet, a corrections file), read whole: a regular
// file, a pipe (bash's <(...)) read to its end, or a named FIFO whose first bytes, or its end,
// come within `fifoWaitMs`. Nothing when no file is at `path`. Throws InputError for a link to
// nothing, a folder, a device, a FIFO nobody writes to within the wait, more than `maxBytes`
// (said as "larger than the N MB `what` may hold", at once for a file, as soon as they came for
// a pipe) and for a call that fails.
std::optional<InputBytes> readBoundedInput(const std::string& path, std::size_t maxBytes,
                                           const std::string& what, int fifoWaitMs = kFifoWaitMs);

}  // namespace examview
