#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace examview {

// An option NAME that takes a number into `value`, read as numberFrom reads it whatever the
// locale (CLI11's own reading follows it, and the windows set it to the user's). Its checks see
// the text as given.
CLI::Option* addNumberOption(CLI::App& command, const std::string& name, double& value,
                             const std::string& help);

}  // namespace examview
