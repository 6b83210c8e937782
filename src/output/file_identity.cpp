#include "output/file_identity.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

namespace examview {

namespace {

// The file at `path` by name alone: a folder named "-" is no standard input.
std::optional<FileIdentity> identityAt(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return identityOf(info);
}

}  // namespace

std::optional<FileIdentity> fileIdentity(const std::string& path) {
    struct stat info {};
    if (path == "-") {
        return ::fstat(STDIN_FILENO, &info) == 0 ? std::optional(identityOf(info)) : std::nullopt;
    }
    return identityAt(path);
}

std::pair<std::string, std::string> splitPath(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return {".", path};
    }
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

FilePlace filePlace(const std::string& path) {
    FilePlace place;
    place.file = identityAt(path);
    std::string resolved = path;
    if (place.file) {
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            resolved = real;
            ::free(real);
        }
    }
    auto [folder, name] = splitPath(resolved);
    std::optional<FileIdentity> found = identityAt(folder);
    while (!found && folder != "." && folder != "/") {
        const auto [up, last] = splitPath(folder);
        name = last + '/' + name;
        folder = up;
        found = identityAt(folder);
    }
    place.folder = found.value_or(FileIdentity{});
    // The part not there yet has no links to follow: its spelling is all there is of it.
    const std::string normal = std::filesystem::path(name).lexically_normal().string();
    place.name = normal == "." ? std::string() : normal;
    return place;
}

}  // namespace examview
