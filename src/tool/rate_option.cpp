#include "tool/rate_option.h"

#include "beats/beat_analysis.h"

namespace examview {

CLI::Option* addRateOption(CLI::App& command, double& rateHz) {
    const CLI::Validator inRange(
        [](std::string& text) -> std::string {
            double rate = 0;
            // NaN compares false both ways, so it fails the range as well.
            if (!CLI::detail::lexical_cast(text, rate) || !isValidRateHz(rate)) {
                return "the rate must be from 0.001 Hz to 1 MHz, not " + text;
            }
            return {};
        },
        "HZ in [0.001, 1e6]");
    return command.add_option("--rate", rateHz, "Sampling rate in Hz (the file does not hold it)")
        ->required()
        ->check(inRange);
}

}  // namespace examview
