#include "output/staged_outputs.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "exam/exam_record.h"
#include "output/folder_locks.h"
#include "output/output_writes.h"
#include "output/staging_cleanup.h"
#include "output/staging_folders.h"

namespace examview {

namespace {

constexpr const char* kStandardOutput = "-";

OutputError cannotWrite(const std::string& output, int error) {
    return OutputError::cannotWrite(output, error);
}

// A replaced output keeps its owner, where the user may give the file away, and who may read and
// write it: a private export stays private.
void keepAccess(const struct stat& earlier, const std::string& staged, const std::string& shown) {
    [[maybe_unused]] const int owned = ::chown(staged.c_str(), earlier.st_uid, earlier.st_gid);
    if (::chmod(staged.c_str(), earlier.st_mode & 07777) != 0) {
        throw cannotWrite(shown, errno);
    }
}

// An examination is never overwritten, whatever the command: a .dat file that holds a record.
bool isExamination(const std::string& path, const struct stat& info) {
    const std::string extension = ".dat";
    if (path.size() < extension.size() || info.st_size < static_cast<off_t>(kRecordSize)) {
        return false;
    }
    std::string end = path.substr(path.size() - extension.size());
    for (char& c : end) {
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return end == extension;
}

void syncFile(int (*fsync)(int), const std::string& path, int flags, const std::string& shownName) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) {
        throw cannotWrite(shownName, errno);
    }
    const int synced = fsync(fd);
    const int error = errno;
    ::close(fd);
    // A folder on a file system that cannot sync folders has nothing more to make durable.
    if (synced != 0 && !(flags & O_DIRECTORY && (error == EINVAL || error == EROFS))) {
        throw cannotWrite(shownName, error);
    }
}

}  // namespace

InputFiles::InputFiles(const std::vector<std::string>& files) {
    for (const std::string& file : files) {
        if (const auto identity = fileIdentity(file)) {
            m_files.insert(*identity);
        }
    }
}

bool InputFiles::contains(const struct stat& info) const {
    return m_files.count(identityOf(info)) != 0;
}

StagedOutputs::StagedOutputs(const InputFiles& inputs, DurabilityCalls calls)
    : m_inputs(inputs), m_calls(calls) {}

StagedOutputs::~StagedOutputs() {
    removeStaging();
}

std::string StagedOutputs::stage(const std::string& output) {
    if (output == kStandardOutput) {
        // Held in memory until the commit: no file, no folder to leave behind.
        m_outputs.push_back({output, output, "standard output", std::nullopt});
        return output;
    }
    std::string finalPath = output;
    std::optional<struct stat> replaced;
    struct stat info {};
    if (::stat(output.c_str(), &info) == 0) {
        replaced = info;
        if (!S_ISREG(info.st_mode)) {
            throw OutputError("the output " + output +
                              " is not a regular file; it is left as it is");
        }
        if (m_inputs.contains(info)) {
            throw OutputError("the output " + output + " is the input file");
        }
        if (isExamination(output, info)) {
            throw OutputError("the output " + output + " is an examination file");
        }
        // Through a link, the file it points to gets the new content; the link stays.
        if (char* real = ::realpath(output.c_str(), nullptr)) {
            finalPath = real;
            ::free(real);
        }
    } else if (errno != ENOENT) {
        throw cannotWrite(output, errno);
    } else if (::lstat(output.c_str(), &info) == 0) {
        throw OutputError("the output " + output + " is a link to nothing");
    }
    const auto [folder, name] = splitPath(finalPath);
    if (name.empty()) {
        throw OutputError("the output " + output + " names a folder, not a file");
    }
    const std::optional<FileIdentity> folderIdentity = fileIdentity(folder);
    if (!folderIdentity) {
        throw cannotWrite(output, errno);
    }
    const std::string staged = stagingFolderFor(*folderIdentity, folder, output) + '/' + name;
    m_outputs.push_back({finalPath, staged, output, replaced});
    return staged;
}

const std::string& StagedOutputs::stagingFolderFor(const FileIdentity& identity,
                                                   const std::string& folder,
                                                   const std::string& output) {
    // One staging folder for each folder, by whichever name it is reached.
    for (const Folder& known : m_folders) {
        if (known.identity == identity) {
            return known.staging;
        }
    }
    removeStaleStagingFolders(folder);
    const auto lock = lockStaging();
    const std::string staging = makeStagingFolder(folder);
    if (staging.empty()) {
        const int error = errno;
        if (error == EACCES || error == EPERM || error == EROFS) {
            throw OutputError("cannot write " + output + ": its folder " + folder +
                              " is not writable: " + systemReason(error));
        }
        throw cannotWrite(output, error);
    }
    addStagingFolder(staging);
    m_folders.push_back({identity, folder, staging});
    return m_folders.back().staging;
}

void StagedOutputs::drop(const std::string& staged) {
    const auto output = std::find_if(m_outputs.begin(), m_outputs.end(),
                                     [&](const Output& o) { return o.staged == staged; });
    if (output != m_outputs.end()) {
        ::unlink(staged.c_str());
        m_outputs.erase(output);
    }
}

void StagedOutputs::write(const std::string& staged, std::string_view bytes) {
    if (staged == kStandardOutput) {
        m_standardOutput.append(bytes);
        return;
    }
    FileWriter file(staged, withFinalNames(staged));
    file.write(bytes);
    file.close();
}

void StagedOutputs::commit() {
    for (const Output& output : m_outputs) {
        if (output.replaced) {
            keepAccess(*output.replaced, output.staged, output.shown);
        }
        if (output.finalPath != kStandardOutput) {
            syncFile(m_calls.fsync, output.staged, O_RDONLY, output.shown);
        }
    }
    if (const int error = writeWholeLines(STDOUT_FILENO, m_standardOutput)) {
        throw OutputError::cannotWriteStandardOutput(error);
    }
    {
        std::vector<std::string> folders;
        for (const Folder& folder : m_folders) {
            folders.push_back(folder.folder);
        }
        // The other runs' locks first, then this run's staging lock, which is never held while
        // waiting: a signal's clean-up takes it at once.
        const FolderLocks otherRuns(folders);
        const auto lock = lockStaging();
        for (const Output& output : m_outputs) {
            if (output.finalPath != kStandardOutput &&
                m_calls.rename(output.staged.c_str(), output.finalPath.c_str()) != 0) {
                throw cannotWrite(output.shown, errno);
            }
        }
    }
    for (const Folder& folder : m_folders) {
        syncFile(m_calls.fsync, folder.folder, O_RDONLY | O_DIRECTORY, folder.folder);
    }
    removeStaging();
}

std::string StagedOutputs::withFinalNames(std::string message) const {
    for (const Output& output : m_outputs) {
        if (output.finalPath == kStandardOutput) {
            continue;
        }
        for (auto at = message.find(output.staged); at != std::string::npos;
             at = message.find(output.staged, at + output.shown.size())) {
            message.replace(at, output.staged.size(), output.shown);
        }
    }
    return message;
}

void StagedOutputs::removeStaging() {
    const auto lock = lockStaging();
    for (const Folder& folder : m_folders) {
        removeFolderAndFiles(folder.staging);
        removeStagingFolder(folder.staging);
    }
    m_folders.clear();
}

}  // namespace examview
