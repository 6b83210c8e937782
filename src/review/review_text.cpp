#include "review/review_text.h"

#include <cmath>
#include <cstdio>

namespace examview {

const char* const kNoValue = "—";

std::string decimalText(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text = buffer;
    if (text.find_first_not_of("-0.,") == std::string::npos) {
        // A value that rounds to zero is shown without a sign.
        text.erase(0, text.front() == '-' ? 1 : 0);
    }
    for (char& c : text) {
        if (c == '.') {
            c = ',';
        }
    }
    return text;
}

std::string compactDecimalText(double value, int maxDecimals) {
    std::string text = decimalText(value, maxDecimals);
    if (text.find(',') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == ',') {
            text.pop_back();
        }
    }
    return text;
}

std::string decimalText(const std::optional<double>& value, int decimals) {
    if (!value || !std::isfinite(*value)) {
        return kNoValue;
    }
    return decimalText(*value, decimals);
}

std::int32_t textWidthGuess(const std::string& text, std::int32_t heightDots) {
    std::int64_t characters = 0;
    for (const char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++characters;
        }
    }
    return static_cast<std::int32_t>(std::ceil(characters * 0.62 * heightDots));
}

void writeText(PageCanvas& canvas, std::int32_t x, std::int32_t y, const std::string& text,
               const TextStyle& style, Colour colour) {
    canvas.setTextStyle(style);
    canvas.setFontColour(colour);
    canvas.textOut(x, y, text);
}

}  // namespace examview
