#pragma once

#include <string>
#include <string_view>

namespace examview {

// Texts from outside the program (file names, a sheet's cells, the values of options) as the
// outputs and messages show them. A file name may hold any byte but '/' and NUL, so it need not
// be UTF-8, and the outputs are.

// Whether `text` is valid UTF-8 throughout (no overlong form, no surrogate, nothing above
// U+10FFFF).
bool isValidUtf8(std::string_view text);

// `text` with each byte that is not part of valid UTF-8 as \xNN (two lower-case hex digits),
// each valid character as it is: what the JSON lines, the CSV files and the Python module's
// `file` column hold of a name. A backslash stays as it is.
std::string withInvalidUtf8Escaped(std::string_view text);

// As withInvalidUtf8Escaped, and each control character (C0, NUL included, DEL and the C1
// controls, which some terminals obey) as an escape too: \n and \t, the others \xNN (a C1
// control by its code, \x9b). A message so made is one line that cannot steer the terminal,
// and a name shown so stays whole, where a C string would end at a NUL. Made twice, the text
// is the same as made once.
std::string shownInMessage(std::string_view text);

}  // namespace examview
