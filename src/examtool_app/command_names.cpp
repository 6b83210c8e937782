/*
 * Answers a command line whose first word is not for the parser: a missing or unknown command gets
 * a usage error and status 2, help gets its text and status 0.
 */
#include "examtool_app/command_names.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "exam/joined_text.h"
#include "options/tell_error.h"
#include "options/usage_errors.h"

namespace examview {

namespace {

std::vector<std::string> commandNames(CLI::App& app) {
    std::vector<std::string> names;
    // The empty filter selects every subcommand; without an argument the call would give only
    // those already parsed, none at this point.
    for (const CLI::App* command : app.get_subcommands({})) {
        names.push_back(command->get_name());
    }
    return names;
}

std::string listed(const std::vector<std::string>& names) {
    return joinedText(names, ", ");
}

}  // namespace

std::optional<int> answerWithoutCommand(CLI::App& app, int argc, char** argv) {
    const std::vector<std::string> names = commandNames(app);
    if (argc < 2) {
        tellError("a command is needed: " + listed(names) + " (examtool --help tells more)");
        return 2;
    }
    const std::string word = argv[1];
    if (word == "help") {
        CLI::App* command = nullptr;
        // The name is looked up first because get_subcommand() throws for an unknown one; such a
        // word gets the help of the whole tool.
        if (argc > 2 && std::count(names.begin(), names.end(), std::string(argv[2])) > 0) {
            command = app.get_subcommand(argv[2]);
        }
        std::cout << (command ? command->help(app.get_name()) : app.help()) << std::flush;
        return 0;
    }
    // Options such as --version, and known commands, are left to the parser.
    if (word.empty() || word[0] == '-' || std::count(names.begin(), names.end(), word) > 0) {
        return std::nullopt;
    }
    const std::string nearest = nearestName(word, names);
    tellError(word + " is no command of examtool; the commands are " + listed(names) +
              (nearest.empty() ? "" : "; did you mean " + nearest + "?"));
    return 2;
}

}  // namespace examview
