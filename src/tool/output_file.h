#pragma once

#include <string>

namespace examview {

// Throws when `output` names the same file as `input`: an examination is never overwritten.
void refuseInputAsOutput(const std::string& input, const std::string& output);

}  // namespace examview
