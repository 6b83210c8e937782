#include "numeric/number_text.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace examview {

void appendJsonNumber(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char text[64];
    out.append(text, nlohmann::detail::to_chars(text, text + sizeof text, value));
}

}  // namespace examview
