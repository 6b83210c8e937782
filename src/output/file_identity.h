#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>
#include <utility>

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

// The folder and the file name of `path`, by bytes: "." for a name alone, "/" for the root's.
std::pair<std::string, std::string> splitPath(const std::string& path);

// Where a path leads, whatever its spelling (./a/../a/x, a link to the folder or to the file): the
// folder by its identity and the name in it, the links of an existing file followed to it. Under a
// folder that is not there yet, the nearest one that is, and the rest of the way as its name.
struct FilePlace {
    FileIdentity folder;
    std::string name;
    std::optional<FileIdentity> file;  // the file there now, if any

    // The same file: the same name in the same folder, or one file under two names (a hard link).
    bool isSameFile(const FilePlace& other) const {
        return (folder == other.folder && name == other.name) ||
               (file && other.file && *file == *other.file);
    }
    bool operator<(const FilePlace& other) const {
        return folder != other.folder ? folder < other.folder : name < other.name;
    }
};

FilePlace filePlace(const std::string& path);

}  // namespace examview
