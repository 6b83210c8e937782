#pragma once

#include <string>
#include <string_view>

namespace examview {

// How the pages name a value of the beats (by its name in the JSON and CSV of examtool, such as
// "pep_ms"), with its unit, in Russian: "PEP, мс". The name itself for a value without a label.
std::string valueLabel(std::string_view name);

}  // namespace examview
