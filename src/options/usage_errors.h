#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

namespace examview {

// The one of `names` nearest to `word`, within a slip of one or two letters (one in three at
// most); "" when none is.
std::string nearestName(const std::string& word, const std::vector<std::string>& names);

// What a usage error says, without the program's name that tellError and messageLine put first:
// an option given before examtool's command names its place after it; an option the command
// (or a program without commands, `app`) does not know is named with the nearest it knows; any
// other error (a value refused above all) says what the parser says. `arguments` are the command
// line after the program's name, as parsed.
std::string usageErrorText(CLI::App& app, const CLI::ParseError& error,
                           const std::vector<std::string>& arguments);

// Answers a failed parse of argv: --help and --version print on `out` and give 0; a usage error
// is one line "PROGRAM: ..." on `err` and gives 2.
int answerParseError(CLI::App& app, const CLI::ParseError& error, int argc, const char* const* argv,
                     std::ostream& out, std::ostream& err);

}  // namespace examview
