#include "tool/staging_cleanup.h"

#include <dirent.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <set>
#include <thread>

namespace examview {

namespace {

std::mutex& stagingMutex() {
    static std::mutex mutex;
    return mutex;
}

std::set<std::string>& stagingFolders() {
    static std::set<std::string> folders;
    return folders;
}

sigset_t cleanupSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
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
    stagingMutex().lock();
    for (const std::string& folder : stagingFolders()) {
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
    return std::unique_lock<std::mutex>(stagingMutex());
}

void addStagingFolder(const std::string& folder) {
    stagingFolders().insert(folder);
}

void removeStagingFolder(const std::string& folder) {
    stagingFolders().erase(folder);
}

bool removeFolderAndFiles(const std::string& folder) {
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
                ::unlink((folder + '/' + entry->d_name).c_str());
            }
        }
        ::closedir(dir);
    }
    return ::rmdir(folder.c_str()) == 0;
}

}  // namespace examview
