#pragma once

#include <string>

namespace examview {

enum class CodePage { Oem866, Ansi1251 };

// Decodes single-byte text of a code page to UTF-8. A byte the code page leaves undefined
// becomes U+FFFD, so that a damaged text still shows what can be shown.
std::string decodeCodePage(const std::string& bytes, CodePage codePage);

}  // namespace examview
