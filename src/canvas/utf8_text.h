#pragma once

#include <cstddef>
#include <string>

namespace examview {

// Whether byte `c` of UTF-8 text starts a character (it is no continuation byte).
inline bool startsUtf8Character(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

// How many characters the UTF-8 `text` holds.
inline std::size_t utf8CharacterCount(const std::string& text) {
    std::size_t count = 0;
    for (const char c : text) {
        count += startsUtf8Character(c) ? 1 : 0;
    }
    return count;
}

}  // namespace examview
