#pragma once

#include <optional>
#include <string>
#include <vector>

namespace examview {

// examview takes no arguments, but answers --help (-h) and --version as every program does:
// printed on stdout before the window, with status 0, no display needed.
std::optional<int> answerHelpOrVersion(int argc, const char* const* argv);

// The arguments of the command line that are not Qt's own options (-style windows,
// -platform=xcb, --reverse, ...): the application object is given none of them, and they
// change nothing, but they are Qt's and no mistake of the user.
std::vector<std::string> argumentsBeyondQt(int argc, const char* const* argv);

// The one line on stderr for arguments the program does not take ("" for none): the window
// opens all the same, and a file is opened with "Открыть".
std::string ignoredArgumentsLine(const std::vector<std::string>& arguments);

}  // namespace examview
