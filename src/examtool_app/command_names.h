#pragma once

#include <CLI/CLI.hpp>
#include <optional>

namespace examview {

// What examtool's first word asks for when it is no command: with none, or an unknown one, a
// usage error that lists the commands (and suggests the nearest of an unknown one); "help"
// ("help COMMAND") prints the help of the tool (or of that command). Returns the exit status
// when the run ends there, nothing when the line is for the parser.
std::optional<int> answerWithoutCommand(CLI::App& app, int argc, char** argv);

}  // namespace examview
