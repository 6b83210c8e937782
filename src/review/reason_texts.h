#pragma once

#include <string>
#include <vector>

namespace examview {

// A reason of the beat analysis (why a beat is rejected, why a value is missing) as the review
// writes it, in Russian; a reason it does not know stays as it is.
std::string reasonText(const std::string& reason);

// A beat's reasons one after another, the points it lacks named together: "нет точек C, B, X".
std::string reasonsText(const std::vector<std::string>& reasons);

}  // namespace examview
