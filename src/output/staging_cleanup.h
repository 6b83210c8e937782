#pragma once

#include <mutex>
#include <string>

namespace examview {

// The staging folders of outputs not yet in place. On SIGINT or SIGTERM each is removed with
// what it holds before the tool ends by that signal, so an interruption leaves no partial file
// and every earlier output as it was.

// Call first in main, before any other thread starts: the signals then reach only the thread
// that cleans up. Throws std::system_error when that thread cannot be made.
void startStagingCleanup();

// Removes every staging folder and ends the tool by `signal`, as if it had not been handled.
[[noreturn]] void endAsBySignal(int signal);

// Held while staged files move into place, so that a cleanup never removes a file being renamed.
std::unique_lock<std::mutex> lockStaging();

// With lockStaging() held.
void addStagingFolder(const std::string& folder);
void removeStagingFolder(const std::string& folder);

// With lockStaging() held: a descriptor of a folder that a run locks (FolderLocks), from before it
// is locked until it is closed. A child of a fork closes its copies: a lock shared with the
// parent's descriptor would otherwise last as long as the child.
void addLockDescriptor(int fd);
void removeLockDescriptor(int fd);

// Removes the files in `folder` and then the folder itself, as far as it can.
void removeFolderAndFiles(const std::string& folder);

}  // namespace examview
