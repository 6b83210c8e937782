#include "export/transliteration.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <memory>

namespace examview {

namespace {

// One transliterator per thread: building one takes far longer than using it, and ICU's are not
// to be shared between threads.
const icu::Transliterator* romaniser() {
    thread_local const std::unique_ptr<icu::Transliterator> transliterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> created(icu::Transliterator::createInstance(
            "Russian-Latin/BGN; [\\u02B9\\u02BA] Remove; Any-Latin; Latin-ASCII; "
            "[:^ASCII:] Remove",
            UTRANS_FORWARD, status));
        return U_SUCCESS(status) ? std::move(created) : nullptr;
    }();
    return transliterator.get();
}

}  // namespace

std::string toAscii(const std::string& utf8) {
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(utf8);
    if (const icu::Transliterator* transliterator = romaniser()) {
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
