#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace examview {

// `parts` one after another with `separator` between each two: "b 1262, x 1530", the reasons of
// a CSV cell, a list of names in a message. No parts give "".
std::string joinedText(const std::vector<std::string>& parts, std::string_view separator);

}  // namespace examview
