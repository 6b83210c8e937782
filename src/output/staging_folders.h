#pragma once

#include <string>

namespace examview {

// A staging folder's name tells which run made it: .examtool-PID-START-HOST-XXXXXX, with the
// process's number, its start time (clock ticks after boot, so that a number used again is
// another run) and the machine's name (a folder may be shared between machines).

// Makes a staging folder of this run in `folder`, with lockStaging() held; returns its path, or ""
// with errno set.
std::string makeStagingFolder(const std::string& folder);

// Removes, once per folder in a run, the staging folders in `folder` that runs of this user on
// this machine left when they were killed: those whose process no longer runs.
void removeStaleStagingFolders(const std::string& folder);

}  // namespace examview
