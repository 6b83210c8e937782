#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>

namespace examview {

// A file as the file system knows it, whatever name, link or spelling it is reached by.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;

    bool operator==(const FileIdentity& other) const {
        return device == other.device && inode == other.inode;
    }
    bool operator!=(const FileIdentity& other) const { return !(*this == other); }
    bool operator<(const FileIdentity& other) const {
        return device != other.device ? device < other.device : inode < other.inode;
    }
};

inline FileIdentity identityOf(const struct stat& info) {
    return {info.st_dev, info.st_ino};
}

// The file `path` reaches through its links ("-": standard input); none where nothing is there.
std::optional<FileIdentity> fileIdentity(const std::string& path);

}  // namespace examview
