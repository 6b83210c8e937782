#pragma once

#include <string>

namespace examview {

// UTF-8 text in plain ASCII letters, as the headers of EDF and WFDB must be: Russian romanised
// by BGN/PCGN ("Шевченко" becomes "Shevchenko", "Щукин" "Shchukin"), the soft and hard signs
// left out as names in Latin letters are written ("Ольга" becomes "Olga"), other scripts by
// their own Latin forms; anything without a Latin form is dropped.
std::string toAscii(const std::string& utf8);

}  // namespace examview
