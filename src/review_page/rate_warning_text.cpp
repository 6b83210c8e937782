/*
 * Words the rate check's warning: it names the likelier rate where there is one, and otherwise
 * asks to check the present rate.
 */
#include "review_page/rate_warning_text.h"

#include "review_page/review_text.h"

namespace examview {

namespace {

std::string hz(double rateHz) {
    return compactDecimalText(rateHz, 3) + " Гц";
}

}  // namespace

std::string rateWarningNote(const RateWarning& warning) {
    if (warning.likelyRateHz)
        return "похоже, записано при " + hz(*warning.likelyRateHz) + ", а не при " +
               hz(warning.rateHz);
    // Any count but 0 is worded as one beat.
    return std::string(warning.accepted == 0 ? "нет принятых ударов" : "лишь один удар") +
           ": проверьте частоту " + hz(warning.rateHz);
}

}  // namespace examview
