#include "options/b_rule_option.h"

namespace examview {

CLI::Option* addBRuleOption(CLI::App& command, BeatOptions& options) {
    const std::string names = bRuleNamesText();
    const CLI::Validator known(
        [](std::string& text) -> std::string {
            return bRuleNamed(text) ? std::string() : unknownBRuleText(text);
        },
        "NAME");
    return command
        .add_option_function<std::string>(
            "--b-rule",
            [&options](const std::string& name) {
                options.bRule = *bRuleNamed(name);
                options.bRuleChosen = true;
            },
            "The rule that places B: " + names + " (default " + nameOf(BeatOptions{}.bRule) + ")")
        ->check(known);
}

}  // namespace examview
