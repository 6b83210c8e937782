#include "options/rate_option.h"

#include "beats/beat_analysis.h"
#include "beats/rate_range.h"
#include "numeric/number_text.h"
#include "options/number_option.h"

namespace examview {

namespace {

// Digits with an optional sign, decimal point and exponent, and nothing else: no spaces, no
// thousands separators, units, hexadecimal, "inf" or "nan".
bool isDecimalNumber(const std::string& text) {
    std::size_t at = text.find_first_not_of("+-") == 1 ? 1 : 0;
    const auto digitsFrom = [&](std::size_t from) {
        const std::size_t end = text.find_first_not_of("0123456789", from);
        return (end == std::string::npos ? text.size() : end) - from;
    };
    std::size_t digits = digitsFrom(at);
    at += digits;
    if (at < text.size() && text[at] == '.') {
        const std::size_t fraction = digitsFrom(at + 1);
        digits += fraction;
        at += 1 + fraction;
    }
    if (digits == 0) {
        return false;
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        at += at + 1 < text.size() && (text[at + 1] == '+' || text[at + 1] == '-') ? 2 : 1;
        const std::size_t exponent = digitsFrom(at);
        if (exponent == 0) {
            return false;
        }
        at += exponent;
    }
    return at == text.size();
}

}  // namespace

CLI::Option* addRateOption(CLI::App& command, double& rateHz) {
    const CLI::Validator inRange(
        [](std::string& text) -> std::string {
            const std::optional<double> rate = numberFrom(text);
            if (!isDecimalNumber(text) || !rate) {
                return "the rate must be a number of Hz, such as 1000 or 2.5e3, not \"" + text +
                       "\"";
            }
            if (!kRateRange.contains(*rate)) {
                return kRateRange.message() + ", not " + text;
            }
            return {};
        },
        "HZ in [0.001, 1e6]");
    return addNumberOption(command, "--rate", rateHz,
                           "Sampling rate in Hz (the file does not hold it)")
        ->required()
        ->check(inRange);
}

}  // namespace examview
