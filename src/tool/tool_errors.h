#pragma once

#include <iostream>
#include <string>

namespace examview {

// An error of one file, as every command of the tool reports it: one line on stderr.
inline void reportError(const std::string& file, const std::string& message) {
    std::cerr << "examtool: " << file << ": " << message << '\n';
}

}  // namespace examview
