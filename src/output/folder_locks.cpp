#include "output/folder_locks.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "output/file_identity.h"
#include "output/staging_cleanup.h"

namespace examview {

FolderLocks::FolderLocks(const std::vector<std::string>& folders) {
    std::vector<std::pair<FileIdentity, int>> opened;
    {
        // Opened and known together, so that no fork copies a descriptor it would not close.
        const auto lock = lockStaging();
        for (const std::string& folder : folders) {
            const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            struct stat info {};
            if (fd < 0) {
                continue;
            }
            // A second descriptor of a folder already held would wait for the first one.
            const auto held = [&](const auto& one) { return one.first == identityOf(info); };
            if (::fstat(fd, &info) != 0 || std::any_of(opened.begin(), opened.end(), held)) {
                ::close(fd);
                continue;
            }
            addLockDescriptor(fd);
            opened.emplace_back(identityOf(info), fd);
        }
    }
    std::sort(opened.begin(), opened.end());
    for (const auto& [identity, fd] : opened) {
        (void)identity;
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        m_fds.push_back(fd);
    }
}

FolderLocks::~FolderLocks() {
    const auto lock = lockStaging();
    for (const int fd : m_fds) {
        removeLockDescriptor(fd);
        ::close(fd);
    }
}

}  // namespace examview
