#include "exam/exam_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

class ReadOnlyFile {
  public:
    explicit ReadOnlyFile(const std::string& path) {
        // Non-blocking, so that a pipe or a device chosen by mistake cannot hang the window.
        m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (m_fd < 0) {
            const int error = errno;
            if (error == ENOENT) {
                throw InOutError(codeForMissing(path));
            }
            throw InOutError::fromHostError(error);
        }
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
    ~ReadOnlyFile() {
        if (m_fd >= 0) {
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
                throw InOutError::fromHostError(errno);
            }
            total += static_cast<std::size_t>(got);
        }
        return total;
    }

    void close() {
        const int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0) {
            throw InOutError::fromHostError(errno);
        }
    }

  private:
    int m_fd = -1;
};

}  // namespace

ExamRecord readExamFile(const std::string& path) {
    ReadOnlyFile file(path);
    std::vector<std::uint8_t> buffer(kRecordSize);
    if (file.read(buffer.data(), buffer.size()) < kRecordSize) {
        throw InOutError(kReadBeyondEndOfFile);
    }
    file.close();
    return decodeExamRecord(buffer.data());
}

}  // namespace examview
