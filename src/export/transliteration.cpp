#include "export/transliteration.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <memory>

namespace examview {

std::string toAscii(const std::string& utf8) {
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::Transliterator> transliterator(icu::Transliterator::createInstance(
        "Any-Latin; Latin-ASCII; [:^ASCII:] Remove", UTRANS_FORWARD, status));
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(utf8);
    if (U_SUCCESS(status)) {
        transliterator->transliterate(text);
    }
    std::string ascii;
    text.toUTF8String(ascii);
    // Without a transliterator, keep what is ASCII already.
    std::string result;
    for (const char c : ascii) {
        if (static_cast<unsigned char>(c) < 0x80) {
            result += c;
        }
    }
    return result;
}

}  // namespace examview
