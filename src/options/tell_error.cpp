#include "options/tell_error.h"

#include <unistd.h>

#include <cerrno>

#include "numeric/number_text.h"
#include "output/output_writes.h"

namespace examview {

namespace {

// A name may hold any byte but / and NUL: control characters (and the C1 controls of UTF-8,
// which some terminals obey) are shown as escapes, so that a name can neither end the line nor
// steer the terminal.
std::string withControlsEscaped(const std::string& text) {
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const bool c1 = byte == 0xC2 && i + 1 < text.size() &&
                        static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(text[i + 1]) <= 0x9F;
        if (byte == '\n') {
            shown += "\\n";
        } else if (byte == '\t') {
            shown += "\\t";
        } else if (byte < 0x20 || byte == 0x7F || c1) {
            const unsigned code = c1 ? static_cast<unsigned char>(text[++i]) : byte;
            shown += "\\x" + integerText(code, 2, 16);
        } else {
            shown += text[i];
        }
    }
    return shown;
}

}  // namespace

void tellError(const std::string& message) {
    (void)writeAll(STDERR_FILENO, std::string(program_invocation_short_name) + ": " +
                                      withControlsEscaped(message) + '\n');
}

}  // namespace examview
