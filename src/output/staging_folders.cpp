#include "output/staging_folders.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "output/staging_cleanup.h"

namespace examview {

namespace {

constexpr const char* kPrefix = ".examtool-";

// Field 22 of /proc/PID/stat, after the program's name in parentheses (which may hold spaces);
// "" when the process does not run.
std::string startTimeOf(const std::string& pid) {
    std::ifstream in("/proc/" + pid + "/stat");
    std::string line;
    std::getline(in, line);
    const auto nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos) {
        return {};
    }
    std::istringstream fields(line.substr(nameEnd + 1));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i) {
    }
    return field;
}

std::string hostNameNow() {
    char name[256] = {};
    ::gethostname(name, sizeof name - 1);
    return name;
}

// Made when the program or the Python module is loaded, before any thread of ours runs: a
// function's own static would be made on its first use, under a guard that a fork beside that
// first use copies held, and the child would wait for it for ever.
const std::string kHostName = hostNameNow();
// Without /proc nothing can be told of other runs.
const bool kProcessesKnown = !startTimeOf("self").empty();
// The run whose tag `theTag` is, and the folders swept of stale staging; with lockStaging() held.
pid_t theTagged = 0;
std::string theTag;
std::set<std::string> theSwept;

// PID-START-HOST of this run; a child of a fork is a run of its own. With lockStaging() held.
const std::string& runTag() {
    if (const pid_t now = ::getpid(); now != theTagged) {
        const std::string pid = std::to_string(now);
        theTag = pid + '-' + startTimeOf(pid) + '-' + kHostName;
        theTagged = now;
    }
    return theTag;
}

// Whether `name` is a staging folder of a run of this machine that no longer runs.
bool isStale(const std::string& name) {
    if (name.rfind(kPrefix, 0) != 0) {
        return false;
    }
    const std::string tag = name.substr(std::char_traits<char>::length(kPrefix));
    const auto pidEnd = tag.find('-');
    const auto startEnd = tag.find('-', pidEnd == std::string::npos ? pidEnd : pidEnd + 1);
    const auto hostEnd = tag.rfind('-');
    if (startEnd == std::string::npos || hostEnd <= startEnd) {
        return false;  // an older name, or none of ours
    }
    const std::string pid = tag.substr(0, pidEnd);
    if (pid.find_first_not_of("0123456789") != std::string::npos ||
        tag.substr(startEnd + 1, hostEnd - startEnd - 1) != kHostName) {
        return false;
    }
    // Without /proc nothing can be told: keep it.
    return kProcessesKnown && startTimeOf(pid) != tag.substr(pidEnd + 1, startEnd - pidEnd - 1);
}

}  // namespace

std::string makeStagingFolder(const std::string& folder) {
    std::string pattern = (folder == "/" ? "" : folder) + '/' + kPrefix + runTag() + "-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        return {};
    }
    return pattern;
}

void removeStaleStagingFolders(const std::string& folder) {
    {
        const auto lock = lockStaging();
        if (!theSwept.insert(folder).second) {
            return;
        }
    }
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return;
    }
    std::set<std::string> stale;
    while (const dirent* entry = ::readdir(dir)) {
        if (isStale(entry->d_name)) {
            stale.insert(entry->d_name);
        }
    }
    ::closedir(dir);
    for (const std::string& name : stale) {
        const std::string path = (folder == "/" ? "" : folder) + '/' + name;
        struct stat info {};
        // Only a folder of this user's own, never what a link points to.
        if (::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
            info.st_uid == ::geteuid()) {
            removeFolderAndFiles(path);
        }
    }
}

}  // namespace examview
