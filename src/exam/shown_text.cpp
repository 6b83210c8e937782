/*
 * Walks a byte string one UTF-8 character at a time and either checks it or rewrites it with
 * escapes. characterLength judges the start of the remaining text; isValidUtf8 stops at the first
 * failure, while escaped writes the failing byte as \xNN and tries again one byte later. The two
 * public escaping functions share that loop and differ in the callback that appends a valid
 * character.
 */
#include "exam/shown_text.h"

#include "numeric/number_text.h"

namespace examview {

namespace {

// The length of the valid UTF-8 character that starts `text`, 0 when it starts none: no
// overlong forms, no surrogates, nothing above U+10FFFF.
std::size_t characterLength(std::string_view text) {
    // The cast keeps bytes from 0x80 up from turning negative where char is signed, which would
    // upset the range tests. at(0) is read without a size check, so `text` must not be empty; both
    // loops call with i below the size.
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = at(0);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80;  // the range of the second byte, narrower after some leads
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After E0 a lower second byte would be an overlong form; after ED a higher one would be a
        // surrogate, as ED A0 80 would be U+D800.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The size is tested first, so a lone E2 at the end gives 0 and at(1) is not read.
    if (text.size() < length || at(1) < low || at(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (at(i) < 0x80 || at(i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

void appendHex(std::string& shown, unsigned code) {
    shown += "\\x" + integerText(code, 2, 16);
}

template <typename ShowCharacter>
std::string escaped(std::string_view text, ShowCharacter&& show) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = characterLength(text.substr(i));
        if (length == 0) {
            appendHex(shown, static_cast<unsigned char>(text[i]));
            // One byte is skipped, not the length the lead promised, so what follows is kept: the
            // bytes C3 41 become \xc3A.
            ++i;
        } else {
            show(shown, text.substr(i, length));
            i += length;
        }
    }
    return shown;
}

}  // namespace

bool isValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = characterLength(text.substr(i));
        if (length == 0) {
            return false;
        }
        i += length;
    }
    return true;
}

std::string withInvalidUtf8Escaped(std::string_view text) {
    return escaped(text,
                   [](std::string& shown, std::string_view character) { shown += character; });
}

std::string shownInMessage(std::string_view text) {
    return escaped(text, [](std::string& shown, std::string_view character) {
        const auto first = static_cast<unsigned char>(character[0]);
        // U+0080 to U+009F are encoded as C2 80 to C2 9F, so the second byte equals the code.
        const bool c1 = character.size() == 2 && first == 0xC2 &&
                        static_cast<unsigned char>(character[1]) <= 0x9F;
        if (first == '\n') {
            shown += "\\n";
        } else if (first == '\t') {
            shown += "\\t";
        } else if (first < 0x20 || first == 0x7F) {
            appendHex(shown, first);
        } else if (c1) {
            appendHex(shown, static_cast<unsigned char>(character[1]));
        } else {
            shown += character;
        }
    });
}

}  // namespace examview
