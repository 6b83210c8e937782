#include "review_page/review_text.h"

#include <cmath>

#include "canvas/utf8_text.h"
#include "numeric/number_text.h"

namespace examview {

namespace {

const char* const kEllipsis = "…";

// The byte offset of character `index` (text.size() past the last one).
std::size_t characterOffset(const std::string& text, std::size_t index) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (startsUtf8Character(text[i]) && seen++ == index) {
            return i;
        }
    }
    return text.size();
}

}  // namespace

const char* const kNoValue = "—";

std::string decimalText(double value, int decimals) {
    // The digits of the value itself, rounded to nearest; a value exactly halfway (342.5 to no
    // decimals) goes away from zero, where the shortest fixed text goes to the even digit.
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    const bool halfway =
        std::fma(value, scale, -scaled) == 0 && std::fabs(scaled - std::trunc(scaled)) == 0.5;
    std::string text = fixedText(halfway ? std::round(scaled) / scale : value, decimals);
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

std::string clippedText(const std::string& text, std::size_t maxChars) {
    if (utf8CharacterCount(text) <= maxChars || maxChars == 0) {
        return utf8CharacterCount(text) <= maxChars ? text : std::string();
    }
    return text.substr(0, characterOffset(text, maxChars - 1)) + kEllipsis;
}

std::string clippedTextEnd(const std::string& text, std::size_t maxChars) {
    const std::size_t count = utf8CharacterCount(text);
    if (count <= maxChars || maxChars == 0) {
        return count <= maxChars ? text : std::string();
    }
    return kEllipsis + text.substr(characterOffset(text, count - maxChars + 1));
}

std::string clippedToWidth(const PageCanvas& canvas, const std::string& text,
                           std::int32_t widthDots) {
    if (canvas.textWidth(text) <= widthDots) {
        return text;
    }
    // The most characters whose cut fits, searched by halves: a cut that keeps more characters is
    // never narrower, and measuring each length in turn took time in the square of the text's.
    std::size_t fits = 0;  // clippedText(text, 0) is empty and always fits
    std::size_t tooWide = utf8CharacterCount(text);
    while (tooWide - fits > 1) {
        const std::size_t keep = fits + (tooWide - fits) / 2;
        (canvas.textWidth(clippedText(text, keep)) <= widthDots ? fits : tooWide) = keep;
    }
    return clippedText(text, fits);
}

void writeText(PageCanvas& canvas, std::int32_t x, std::int32_t y, const std::string& text,
               const TextStyle& style, Colour colour) {
    canvas.setTextStyle(style);
    canvas.setFontColour(colour);
    canvas.textOut(x, y, text);
}

}  // namespace examview
