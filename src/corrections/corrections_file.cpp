#include "corrections/corrections_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "output/bounded_input.h"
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

// Moved aside, never over a backup kept before: the file that could not be read may be one the
// user still needs.
void keepAsBackup(const std::string& path) {
    const std::string backup = backupPathFor(path);
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, backup.c_str(), RENAME_NOREPLACE) != 0 &&
        errno != ENOENT)
        throw OutputError::cannotWrite(backup, errno);
}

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
    // A link to nothing is something there all the same, which the reading refused.
    if (::stat(path.c_str(), &info) != 0 && ::lstat(path.c_str(), &info) != 0)
        return std::nullopt;
    return stampFrom(info);
}

LoadedCorrections readCorrections(const std::string& path) {
    std::optional<InputBytes> input;
    try {
        input = readBoundedInput(path, kMaxCorrectionsBytes, "a corrections file");
    } catch (const InputError& error) {
        throw CorrectionsError((error.error() != 0 ? "cannot read " + path + ": " : path + ": ") +
                               error.what());
    }
    if (!input)
        return {};
    return {{parseCorrections(input->bytes, path)}, stampFrom(input->info)};
}

bool changedOnDisk(const std::string& path, const std::optional<FileStamp>& read) {
    return stampOf(path) != read;
}

std::string backupPathFor(const std::string& path) {
    return path + ".bak";
}

FileStamp writeCorrections(const std::string& path, const Corrections& corrections,
                           const std::string& examination, bool keepEarlier) {
    if (keepEarlier)
        keepAsBackup(path);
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
