#include "output/output_error.h"

#include <cerrno>
#include <cstring>

namespace examview {

OutputError OutputError::cannotWrite(const std::string& shownName, int error) {
    return OutputError("cannot write " + shownName + ": " + systemReason(error));
}

OutputError OutputError::cannotWriteStandardOutput(int error) {
    if (error == EBADF) {
        return OutputError("cannot write standard output: it is closed");
    }
    return cannotWrite("standard output", error);
}

std::string systemReason(int error) {
    // The C library's own English text, whatever the locale's language (strerror follows it),
    // and safe beside other threads.
    if (const char* text = strerrordesc_np(error)) {
        return text;
    }
    return "Unknown error " + std::to_string(error);
}

}  // namespace examview
