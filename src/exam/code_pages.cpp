#include "exam/code_pages.h"

#include <iconv.h>

#include <array>
#include <stdexcept>

namespace examview {

namespace {

const char* iconvName(CodePage codePage) {
    return codePage == CodePage::Oem866 ? "CP866" : "CP1251";
}

// Each of a code page's 256 bytes in UTF-8, U+FFFD for a byte it leaves undefined. Both code
// pages are single-byte and stateless, so one table made once serves every text: no converter
// is opened per text, which would take the C library's converter lock on every file.
using ByteTable = std::array<std::string, 256>;

ByteTable makeTable(CodePage codePage) {
    const iconv_t handle = iconv_open("UTF-8", iconvName(codePage));
    if (handle == reinterpret_cast<iconv_t>(-1)) {
        throw std::runtime_error(std::string("No converter for code page ") + iconvName(codePage));
    }
    ByteTable table;
    for (std::size_t byte = 0; byte < table.size(); ++byte) {
        char in = static_cast<char>(byte);
        char* inPtr = &in;
        std::size_t inLeft = 1;
        // A byte of a single-byte code page becomes at most 3 bytes of UTF-8.
        char buffer[4];
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        if (iconv(handle, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
            table[byte] = "\xEF\xBF\xBD";
        } else {
            table[byte].assign(buffer, static_cast<std::size_t>(outPtr - buffer));
        }
    }
    iconv_close(handle);
    return table;
}

const ByteTable& tableOf(CodePage codePage) {
    if (codePage == CodePage::Oem866) {
        static const ByteTable oem = makeTable(CodePage::Oem866);
        return oem;
    }
    static const ByteTable ansi = makeTable(CodePage::Ansi1251);
    return ansi;
}

}  // namespace

std::string decodeCodePage(const std::string& bytes, CodePage codePage) {
    const ByteTable& table = tableOf(codePage);
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char byte : bytes) {
        out += table[static_cast<unsigned char>(byte)];
    }
    return out;
}

}  // namespace examview
