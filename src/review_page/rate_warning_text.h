#pragma once

#include <string>

#include "beats/rate_check.h"

namespace examview {

// The rate check's warning as the review writes it under the summary, in Russian, short enough
// for the summary's column: "похоже, записано при 500 Гц, а не при 1000 Гц".
std::string rateWarningNote(const RateWarning& warning);

}  // namespace examview
