#pragma once

#include <string>

namespace examview {

// UTF-8 text in plain ASCII letters, as the EDF header's fields must be: Cyrillic transliterated
// ("Иванов" becomes "Ivanov"), anything without a Latin form dropped.
std::string toAscii(const std::string& utf8);

}  // namespace examview
