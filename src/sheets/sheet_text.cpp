#include "sheets/sheet_text.h"

#include <stdexcept>

#include "exam/code_pages.h"
#include "exam/shown_text.h"

namespace examview {

namespace {

const std::string kUtf8Mark = "\xEF\xBB\xBF";
const std::string kUtf16LeMark = "\xFF\xFE";
const std::string kUtf16BeMark = "\xFE\xFF";

bool startsWith(const std::string& text, const std::string& start) {
    return text.compare(0, start.size(), start) == 0;
}

void appendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::string fromUtf16(const std::string& bytes, bool bigEndian) {
    const auto unitAt = [&](std::size_t at) -> char32_t {
        const auto first = static_cast<unsigned char>(bytes[at]);
        const auto second = static_cast<unsigned char>(bytes[at + 1]);
        return bigEndian ? (first << 8) | second : (second << 8) | first;
    };
    std::string out;
    out.reserve(bytes.size());
    int line = 1;
    std::size_t at = 0;
    for (; at + 1 < bytes.size(); at += 2) {
        char32_t code = unitAt(at);
        if (code >= 0xD800 && code <= 0xDBFF && at + 3 < bytes.size() && unitAt(at + 2) >= 0xDC00 &&
            unitAt(at + 2) <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (unitAt(at + 2) - 0xDC00);
            at += 2;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = 0xFFFD;
        }
        line += code == '\n' ? 1 : 0;
        appendUtf8(out, code);
    }
    if (at < bytes.size()) {
        throw std::invalid_argument("line " + std::to_string(line) +
                                    ": the UTF-16 text ends inside a character");
    }
    return out;
}

}  // namespace

std::optional<SheetEncoding> sheetEncodingNamed(const std::string& name) {
    if (name == "utf-8") {
        return SheetEncoding::Utf8;
    }
    if (name == "utf-16") {
        return SheetEncoding::Utf16;
    }
    if (name == "cp1251") {
        return SheetEncoding::Cp1251;
    }
    return std::nullopt;
}

std::string sheetText(const std::string& bytes, SheetEncoding encoding) {
    if (encoding == SheetEncoding::Detect) {
        encoding = startsWith(bytes, kUtf16LeMark) || startsWith(bytes, kUtf16BeMark)
                       ? SheetEncoding::Utf16
                   : startsWith(bytes, kUtf8Mark) || isValidUtf8(bytes) ? SheetEncoding::Utf8
                                                                        : SheetEncoding::Cp1251;
    }
    switch (encoding) {
        case SheetEncoding::Utf16: {
            const bool bigEndian = startsWith(bytes, kUtf16BeMark);
            const bool marked = bigEndian || startsWith(bytes, kUtf16LeMark);
            return fromUtf16(bytes.substr(marked ? 2 : 0), bigEndian);
        }
        case SheetEncoding::Cp1251:
            return decodeCodePage(bytes, CodePage::Ansi1251);
        default:
            return bytes.substr(startsWith(bytes, kUtf8Mark) ? kUtf8Mark.size() : 0);
    }
}

}  // namespace examview
