#include "options/number_option.h"

#include "numeric/number_text.h"

namespace examview {

CLI::Option* addNumberOption(CLI::App& command, const std::string& name, double& value,
                             const std::string& help) {
    CLI::Option* option = command.add_option_function<std::string>(
        name,
        [name, &value](const std::string& text) {
            const std::optional<double> number = numberFrom(text);
            if (!number) {
                throw CLI::ConversionError(text, name);
            }
            value = *number;
        },
        help);
    return option->type_name("FLOAT");
}

}  // namespace examview
