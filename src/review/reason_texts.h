#pragma once

#include <string>
#include <vector>

#include "beats/beat_reasons.h"

namespace examview {

// A reason of the beat analysis (why a beat is rejected, why a value is missing or implausible)
// as the review page and the window write it, in Russian, in words and with no option's name.
std::string reasonText(const Reason& reason);

// A beat's reasons one after another, the points it lacks named together: "нет точек C, B, X".
std::string reasonsText(const std::vector<Reason>& reasons);

}  // namespace examview
