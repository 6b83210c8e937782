#include "exam/exam_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <vector>

#include "exam/in_out_error.h"

namespace examview {

namespace {

// A missing file and a missing folder on its path both fail with ENOENT; the system tells them
// apart, so look at the folder that should hold the file.
int codeForMissing(const std::string& path) {
    const auto slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        return kInvalidFilename;
    }
    return kFileNotFound;
}

// How a read waits: the window never does, so that a pipe or a device chosen by mistake cannot
// hang it; examtool reads pipes to the end, waiting for data as long as a writer holds them.
enum class Waiting { Never, ForData };

class ReadOnlyFile {
  public:
    ReadOnlyFile(const std::string& path, Waiting waiting) : m_waiting(waiting) {
        if (waiting == Waiting::ForData && path == "-") {
            m_fd = STDIN_FILENO;
            m_owned = false;
            return;
        }
        const int nonBlocking = waiting == Waiting::Never ? O_NONBLOCK : 0;
        m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | nonBlocking);
        if (m_fd < 0) {
            const int error = errno;
            if (error == ENOENT) {
                throw InOutError(codeForMissing(path));
            }
            throw InOutError::fromHostError(error);
        }
        // What the file is, looked at once: whether it is a folder, and later its size.
        if (waiting == Waiting::ForData) {
            m_statted = ::fstat(m_fd, &m_info) == 0;
            if (m_statted && S_ISDIR(m_info.st_mode)) {
                ::close(m_fd);
                throw ExamInputError("is a folder, not an examination");
            }
        }
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
    ~ReadOnlyFile() {
        if (m_fd >= 0 && m_owned) {
            ::close(m_fd);
        }
    }

    // Reads until `size` bytes arrived or the file ended; returns how many arrived.
    std::size_t read(std::uint8_t* buffer, std::size_t size) {
        std::size_t total = 0;
        while (total < size) {
            const ssize_t got = ::read(m_fd, buffer + total, size - total);
            if (got == 0) {
                break;
            }
            if (got < 0) {
                if (errno == EINTR) {
                    continue;
                }
                // Standard input may come non-blocking from whoever started the tool.
                if (errno == EAGAIN && m_waiting == Waiting::ForData) {
                    pollfd ready{m_fd, POLLIN, 0};
                    ::poll(&ready, 1, -1);
                    continue;
                }
                // A standard input the tool was started without is /dev/null opened for
                // writing only (output/standard_streams.h).
                if (errno == EBADF && !m_owned) {
                    throw ExamInputError("standard input is closed");
                }
                throw InOutError::fromHostError(errno);
            }
            total += static_cast<std::size_t>(got);
        }
        return total;
    }

    // How many bytes the input held, the `got` already read among them: a file's by its size,
    // a pipe's by reading it to its end, so that the program writing it is not cut off.
    std::uint64_t heldBytes(std::size_t got) {
        if (!m_statted && ::fstat(m_fd, &m_info) != 0) {
            return got;
        }
        const struct stat& info = m_info;
        if (S_ISREG(info.st_mode)) {
            return std::max<std::uint64_t>(got, static_cast<std::uint64_t>(info.st_size));
        }
        if (m_waiting != Waiting::ForData || !(S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode))) {
            return got;
        }
        std::uint64_t total = got;
        std::vector<std::uint8_t> rest(65536);
        for (std::size_t more = rest.size(); more == rest.size();) {
            more = read(rest.data(), rest.size());
            total += more;
        }
        return total;
    }

    void close() {
        const int fd = m_fd;
        m_fd = -1;
        if (m_owned && ::close(fd) != 0) {
            throw InOutError::fromHostError(errno);
        }
    }

  private:
    Waiting m_waiting;
    int m_fd = -1;
    bool m_owned = true;
    struct stat m_info {};
    bool m_statted = false;
};

ExamInputError shortInput(std::size_t bytes) {
    return ExamInputError("not an examination: " + std::to_string(bytes) +
                          " bytes, where an examination holds " + std::to_string(kRecordSize));
}

ExamInput readRecord(const std::string& path, Waiting waiting) {
    ReadOnlyFile file(path, waiting);
    // One buffer per thread for every record it reads, filled by the read before it is looked
    // at: no need to clear it first.
    thread_local const std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[kRecordSize]);
    const std::size_t got = file.read(buffer.get(), kRecordSize);
    if (got < kRecordSize) {
        if (waiting == Waiting::Never) {
            throw InOutError(kReadBeyondEndOfFile);
        }
        throw shortInput(got);
    }
    const std::uint64_t bytes = file.heldBytes(got);
    file.close();
    const auto record = std::make_shared<ExamRecord>();
    decodeExamRecord(buffer.get(), *record);
    return {record, bytes};
}

}  // namespace

ExamRecord readExamFile(const std::string& path) {
    return *readRecord(path, Waiting::Never).record;
}

ExamRecord readExamInput(const std::string& path) {
    return *readRecord(path, Waiting::ForData).record;
}

ExamInput readSizedExamInput(const std::string& path) {
    return readRecord(path, Waiting::ForData);
}

ExamRecord readExamBytes(std::string_view bytes) {
    if (bytes.size() < kRecordSize) {
        throw shortInput(bytes.size());
    }
    return decodeExamRecord(reinterpret_cast<const std::uint8_t*>(bytes.data()));
}

}  // namespace examview
