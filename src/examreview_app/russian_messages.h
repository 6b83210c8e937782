#pragma once

#include <string>

namespace examview {

// A message of the core (an examination that cannot be read, a corrections file's error or
// warning, a file that cannot be written), which is English as examtool prints it, in Russian
// for the window: the known messages in Russian words, their names and numbers kept; any other
// after a Russian lead-in.
std::string russianMessage(const std::string& message);

}  // namespace examview
