#include "output/file_identity.h"

#include <unistd.h>

namespace examview {

std::optional<FileIdentity> fileIdentity(const std::string& path) {
    struct stat info {};
    const int found = path == "-" ? ::fstat(STDIN_FILENO, &info) : ::stat(path.c_str(), &info);
    if (found != 0) {
        return std::nullopt;
    }
    return identityOf(info);
}

}  // namespace examview
