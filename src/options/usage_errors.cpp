#include "options/usage_errors.h"

#include <algorithm>
#include <optional>

#include "options/tell_error.h"

namespace examview {

namespace {

// Levenshtein's edit distance: insertions, deletions and substitutions of one byte.
std::size_t editDistance(const std::string& a, const std::string& b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) {
        row[j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] =
                std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// A word that asks for an option: "-x", "-xVALUE", "--name" or "--name=VALUE", by its name
// ("-x", "--name"); nothing for a value ("-" is standard input or output).
std::optional<std::string> optionName(const std::string& word) {
    if (word.size() < 2 || word[0] != '-') {
        return std::nullopt;
    }
    if (word[1] != '-') {
        return word.substr(0, 2);
    }
    return word.substr(0, word.find('='));
}

std::vector<std::string> optionNames(const CLI::App& command) {
    std::vector<std::string> names;
    for (const CLI::Option* option : command.get_options()) {
        for (const std::string& name : option->get_lnames()) {
            names.push_back("--" + name);
        }
        for (const std::string& name : option->get_snames()) {
            names.push_back("-" + name);
        }
    }
    return names;
}

// The name of `command` as its usage line writes it: "examtool beats", or "examreview".
std::string fullName(const CLI::App& command) {
    const CLI::App* parent = command.get_parent();
    return parent ? fullName(*parent) + " " + command.get_name() : command.get_name();
}

// The first option of `command` that it does not know, from `from` to `to`, with its nearest;
// nothing when it knows them all. The value of an option that takes one is no option of its own.
std::optional<std::string> unknownOption(const CLI::App& command,
                                         const std::vector<std::string>& arguments,
                                         std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
        const std::string& word = arguments[i];
        if (word == "--") {
            break;
        }
        const std::optional<std::string> name = optionName(word);
        if (!name) {
            continue;
        }
        if (const CLI::Option* option = command.get_option_no_throw(*name)) {
            const bool attached = word.size() > name->size();
            if (option->get_items_expected_min() > 0 && !attached) {
                ++i;
            }
            continue;
        }
        // The program's own --version, which the parser takes after a command too.
        if (command.get_parent() && command.get_parent()->get_option_no_throw(*name)) {
            continue;
        }
        const std::string nearest = nearestName(*name, optionNames(command));
        return *name + " is no option of " + fullName(command) +
               (nearest.empty() ? " (" + fullName(command) + " --help lists them)"
                                : "; did you mean " + nearest + "?");
    }
    return std::nullopt;
}

}  // namespace

std::string nearestName(const std::string& word, const std::vector<std::string>& names) {
    // A slip of one or two letters, one in three at most: "--foo" is not "--rho" mistyped.
    const std::size_t letters = word.size() - std::min(word.find_first_not_of('-'), word.size());
    std::string nearest;
    std::size_t best = 3;
    for (const std::string& name : names) {
        if (const std::size_t distance = editDistance(word, name);
            distance < best && distance * 3 <= letters) {
            best = distance;
            nearest = name;
        }
    }
    return nearest;
}

std::string usageErrorText(CLI::App& app, const CLI::ParseError& error,
                           const std::vector<std::string>& arguments) {
    // A stray option shows as a missing or unexpected argument; a value the parser refused
    // says so itself. With extras allowed, unknown words may be another's options, as Qt's are.
    const bool stray = dynamic_cast<const CLI::RequiredError*>(&error) != nullptr ||
                       dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr;
    if (!stray || app.get_allow_extras()) {
        return error.what();
    }
    const std::vector<CLI::App*> commands = app.get_subcommands({});
    if (commands.empty()) {
        return unknownOption(app, arguments, 0, arguments.size()).value_or(error.what());
    }
    for (std::size_t at = 0; at < arguments.size() && arguments[at] != "--"; ++at) {
        const auto command =
            std::find_if(commands.begin(), commands.end(),
                         [&](const CLI::App* one) { return one->get_name() == arguments[at]; });
        if (command == commands.end()) {
            continue;
        }
        for (std::size_t before = 0; before < at; ++before) {
            const std::optional<std::string> name = optionName(arguments[before]);
            if (name && !app.get_option_no_throw(*name) && (*command)->get_option_no_throw(*name)) {
                return *name + " belongs after the command: " + fullName(**command) + " " + *name +
                       " ...";
            }
        }
        return unknownOption(app, arguments, 0, at)
            .value_or(unknownOption(**command, arguments, at + 1, arguments.size())
                          .value_or(error.what()));
    }
    return error.what();
}

int answerParseError(CLI::App& app, const CLI::ParseError& error, int argc, const char* const* argv,
                     std::ostream& out, std::ostream& err) {
    if (error.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
        return app.exit(error, out, err);
    }
    const std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
    err << messageLine(usageErrorText(app, error, arguments)) << std::flush;
    return 2;
}

}  // namespace examview
