#pragma once

#include <string>

namespace examview {

// Whether `output` names a page the review can write: .pdf or .png in any case, or "-" (standard
// output, a PDF).
bool isReviewOutputName(const std::string& output);

}  // namespace examview
