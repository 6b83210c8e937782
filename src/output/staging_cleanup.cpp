#include "output/staging_cleanup.h"

#include <dirent.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <set>
#include <thread>

namespace examview {

namespace {

// What the staging folders of a run need: made when the program or the Python module is loaded,
// before any thread of ours runs, with the fork handlers. A function's own static would be made
// on its first use, under a guard that a fork beside that first use copies held: the child would
// then wait for it for ever.
struct Staging {
    std::mutex mutex;
    std::set<std::string> folders;
    std::set<int> lockDescriptors;
};
Staging theStaging;

// A fork while another thread holds the staging lock would leave the child a lock that no thread
// of its own ever releases: the fork waits for it, and both sides release it. The child's own
// staging folders and folder locks are its own outputs' only: its signals never remove the
// parent's folders, and the parent's locks end when the parent's thread releases them.
void beforeFork() {
    theStaging.mutex.lock();
}

void afterForkInParent() {
    theStaging.mutex.unlock();
}

void afterForkInChild() {
    theStaging.folders.clear();
    for (const int fd : theStaging.lockDescriptors) {
        ::close(fd);
    }
    theStaging.lockDescriptors.clear();
    theStaging.mutex.unlock();
}

[[maybe_unused]] const int kForkHandlers =
    pthread_atfork(beforeFork, afterForkInParent, afterForkInChild);

// The signals that end a run: an interrupt, a request to end, a closed terminal and a quit, each
// unless the run was started with it ignored (nohup), which then stays so. Taken once, at the
// first call, which startStagingCleanup makes before anything is staged.
sigset_t cleanupSignals() {
    static const sigset_t signals = [] {
        sigset_t set;
        sigemptyset(&set);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
            struct sigaction current {};
            if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_IGN) {
                sigaddset(&set, signal);
            }
        }
        return set;
    }();
    return signals;
}

[[noreturn]] void cleanUpOnSignal() {
    const sigset_t signals = cleanupSignals();
    int signal = 0;
    while (sigwait(&signals, &signal) != 0) {
    }
    endAsBySignal(signal);
}

}  // namespace

void endAsBySignal(int signal) {
    // The lock stays with this thread: nothing is staged or moved any more.
    theStaging.mutex.lock();
    for (const std::string& folder : theStaging.folders) {
        removeFolderAndFiles(folder);
    }
    ::signal(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
    _exit(128 + signal);
}

void startStagingCleanup() {
    const sigset_t signals = cleanupSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // A reader that goes away shows as EPIPE, so that writeAll() can clean up before ending.
    ::signal(SIGPIPE, SIG_IGN);
    std::thread(cleanUpOnSignal).detach();
}

std::unique_lock<std::mutex> lockStaging() {
    return std::unique_lock<std::mutex>(theStaging.mutex);
}

void addStagingFolder(const std::string& folder) {
    theStaging.folders.insert(folder);
}

void removeStagingFolder(const std::string& folder) {
    theStaging.folders.erase(folder);
}

void addLockDescriptor(int fd) {
    theStaging.lockDescriptors.insert(fd);
}

void removeLockDescriptor(int fd) {
    theStaging.lockDescriptors.erase(fd);
}

void removeFolderAndFiles(const std::string& folder) {
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
                ::unlink((folder + '/' + entry->d_name).c_str());
            }
        }
        ::closedir(dir);
    }
    ::rmdir(folder.c_str());
}

}  // namespace examview
