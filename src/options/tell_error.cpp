#include "options/tell_error.h"

#include <unistd.h>

#include <cerrno>

#include "exam/shown_text.h"
#include "output/output_writes.h"

namespace examview {

std::string messageLine(const std::string& message) {
    return std::string(program_invocation_short_name) + ": " + shownInMessage(message) + '\n';
}

void tellError(const std::string& message) {
    (void)writeAll(STDERR_FILENO, messageLine(message));
}

}  // namespace examview
