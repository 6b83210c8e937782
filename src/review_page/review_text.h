#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "canvas/page_canvas.h"

namespace examview {

// What the review shows for a value that is missing.
extern const char* const kNoValue;

// `value` with `decimals` places and a decimal comma, as Russian texts write numbers: "12,5";
// rounded once, from the value itself, half away from zero ("342,5" to no places: "343").
std::string decimalText(double value, int decimals);
// The same without the zeros at the end of its decimals: "1000", "0,25".
std::string compactDecimalText(double value, int maxDecimals);
// The same, or kNoValue for a missing or non-finite value.
std::string decimalText(const std::optional<double>& value, int decimals);

// `text` cut to its first `maxChars` characters (UTF-8), an ellipsis marking the cut.
std::string clippedText(const std::string& text, std::size_t maxChars);
// `text` cut to its last `maxChars` characters, an ellipsis marking the cut: for file names.
std::string clippedTextEnd(const std::string& text, std::size_t maxChars);
// `text` cut so that it comes out no wider than `widthDots` on `canvas` in its text style.
std::string clippedToWidth(const PageCanvas& canvas, const std::string& text,
                           std::int32_t widthDots);

// Sets `style` and writes `text` at (x, y) in `colour` with a clear background.
void writeText(PageCanvas& canvas, std::int32_t x, std::int32_t y, const std::string& text,
               const TextStyle& style, Colour colour);

}  // namespace examview
