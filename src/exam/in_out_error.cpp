#include "exam/in_out_error.h"

#include <cerrno>

namespace examview {

std::string inOutMessage(int code) {
    switch (code) {
        case kFileNotFound:
            return "File not found";
        case kInvalidFilename:
            return "Invalid filename";
        case kTooManyOpenFiles:
            return "Too many open files";
        case kFileAccessDenied:
            return "File access denied";
        case kReadBeyondEndOfFile:
            return "Read beyond end of file";
        case kDiskFull:
            return "Disk full";
        case kInvalidNumericInput:
            return "Invalid numeric input";
        default:
            return "I/O error " + std::to_string(code);
    }
}

InOutError InOutError::fromHostError(int hostError) {
    switch (hostError) {
        case ENOENT:
            return InOutError(kFileNotFound);
        case ENOTDIR:
            return InOutError(kInvalidFilename);
        case EMFILE:
        case ENFILE:
            return InOutError(kTooManyOpenFiles);
        case EACCES:
        case EPERM:
        case EISDIR:
            return InOutError(kFileAccessDenied);
        default:
            return InOutError(hostError, "I/O error " + std::to_string(hostError));
    }
}

}  // namespace examview
