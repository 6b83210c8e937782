#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "canvas/canvas.h"
#include "canvas/utf8_text.h"

namespace examview {

// Where the x of textOut sits on the text; y is always its top.
enum class TextAlign { Left, Centre, Right };

// How textOut sets text from now on.
struct TextStyle {
    // The height of the font's em, in device dots; 0 keeps the canvas's own font size.
    std::int32_t heightDots = 0;
    bool bold = false;
    TextAlign align = TextAlign::Left;

    bool operator==(const TextStyle& other) const {
        return heightDots == other.heightDots && bold == other.bold && align == other.align;
    }
};

// How wide `text` is taken to be in `style` where no font measures it: each character 0.6 em.
inline std::int32_t estimatedTextWidth(const TextStyle& style, const std::string& text) {
    const double characters = static_cast<double>(utf8CharacterCount(text));
    return static_cast<std::int32_t>(std::ceil(characters * 0.6 * style.heightDots));
}

// A canvas for pages of figures and tables: besides what the window's passes use, lines of a
// width, text of a size, weight and alignment, and filled rectangles. Settings stay until changed;
// a fresh canvas draws the thinnest lines and text as a plain Canvas does.
class PageCanvas : public Canvas {
  public:
    // 0: the device's thinnest line, one dot.
    virtual void setPenWidth(std::int32_t dots) = 0;
    virtual void setTextStyle(const TextStyle& style) = 0;
    // Fills [left, right) x [top, bottom) with `colour`; the pen and the position stay.
    virtual void fillRect(std::int32_t left, std::int32_t top, std::int32_t right,
                          std::int32_t bottom, Colour colour) = 0;
    // How wide textOut would set `text` in the text style as it stands, in dots.
    virtual std::int32_t textWidth(const std::string& text) const = 0;
};

}  // namespace examview
