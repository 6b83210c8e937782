#pragma once

#include <string>

namespace examview {

// Throws when `output` names the same file as `input`: an examination is never overwritten.
void refuseInputAsOutput(const std::string& input, const std::string& output);

// Writes `bytes` to `path` in full, or throws.
void writeOutputFile(const std::string& path, const std::string& bytes);

}  // namespace examview
