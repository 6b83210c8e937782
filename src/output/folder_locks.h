#pragma once

#include <string>
#include <vector>

namespace examview {

// Exclusive locks on folders (flock on the folder itself), held by one run of any program of
// the system while it moves a set of outputs into them, so that a set beside others of the same
// names is always all one run's. Each folder is locked once, however many names reach it, and
// the folders in the order of their identity (device, inode), the same for every run, so that
// two runs never wait for each other; a folder that cannot be locked (a file system without
// locks) is moved into unlocked, as before there were locks. Never taken with the staging lock
// held: a run that waits here still ends at once on its signals.
class FolderLocks {
  public:
    explicit FolderLocks(const std::vector<std::string>& folders);
    FolderLocks(const FolderLocks&) = delete;
    FolderLocks& operator=(const FolderLocks&) = delete;
    ~FolderLocks();

  private:
    std::vector<int> m_fds;
};

}  // namespace examview
