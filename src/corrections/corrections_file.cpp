#include "corrections/corrections_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "output/output_error.h"
#include "output/staged_outputs.h"

namespace examview {

namespace {

FileStamp stampFrom(const struct stat& info) {
    FileStamp stamp;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.sizeBytes = info.st_size;
    stamp.modifiedNs =
        static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
    return stamp;
}

CorrectionsError cannotRead(const std::string& path, int error) {
    return CorrectionsError("cannot read " + path + ": " + systemReason(error));
}

CorrectionsError tooLarge(const std::string& path) {
    return CorrectionsError(path + ": larger than the 16 MB a corrections file may hold");
}

// Closes the descriptor however the reading ends.
class ReadFd {
  public:
    explicit ReadFd(int fd) : m_fd(fd) {}
    ReadFd(const ReadFd&) = delete;
    ReadFd& operator=(const ReadFd&) = delete;
    ~ReadFd() { ::close(m_fd); }
    int get() const { return m_fd; }

  private:
    int m_fd;
};

}  // namespace

std::string correctionsPathFor(const std::string& examination) {
    const std::size_t nameStart = examination.find_last_of('/') + 1;  // 0 without a folder
    const std::size_t dot = examination.find_last_of('.');
    const bool hasExtension = dot != std::string::npos && dot > nameStart;
    return (hasExtension ? examination.substr(0, dot) : examination) + ".beats.json";
}

void keepInputsAndCorrections(OutputChecks& checks, const std::vector<std::string>& inputs) {
    for (const std::string& input : inputs) {
        if (input != "-") {
            checks.keep(input, "the input file");
            checks.keep(correctionsPathFor(input), "the corrections file of " + input);
        }
    }
}

bool FileStamp::operator==(const FileStamp& other) const {
    return device == other.device && inode == other.inode && sizeBytes == other.sizeBytes &&
           modifiedNs == other.modifiedNs;
}

std::optional<FileStamp> stampOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return stampFrom(info);
}

LoadedCorrections readCorrections(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT)
            return {};
        throw cannotRead(path, errno);
    }
    // A FIFO or a device would block or never end; only a regular file holds corrections.
    if (!S_ISREG(info.st_mode))
        throw CorrectionsError(path + ": not a regular file");
    if (static_cast<unsigned long long>(info.st_size) > kMaxCorrectionsBytes)
        throw tooLarge(path);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        throw cannotRead(path, errno);
    const ReadFd file(fd);
    if (::fstat(fd, &info) != 0)
        throw cannotRead(path, errno);
    if (!S_ISREG(info.st_mode))
        throw CorrectionsError(path + ": not a regular file");

    // Read to the end, whatever the size said: the file may grow while it is read.
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw cannotRead(path, errno);
        if (got == 0)
            break;
        text.append(buffer, static_cast<std::size_t>(got));
        if (text.size() > kMaxCorrectionsBytes)
            throw tooLarge(path);
    }
    LoadedCorrections loaded = parseCorrections(text, path);
    loaded.stamp = stampFrom(info);
    return loaded;
}

bool changedOnDisk(const std::string& path, const std::optional<FileStamp>& read) {
    return stampOf(path) != read;
}

FileStamp writeCorrections(const std::string& path, const Corrections& corrections,
                           const std::string& examination) {
    const InputFiles inputs({examination});
    StagedOutputs outputs(inputs);
    const std::string staged = outputs.stage(path);
    outputs.write(staged, correctionsText(corrections));
    outputs.commit();
    const std::optional<FileStamp> written = stampOf(path);
    if (!written)
        throw OutputError::cannotWrite(path, ENOENT);
    return *written;
}

}  // namespace examview
