#pragma once

#include <cstdint>

namespace examview {

// The page a review is laid out on, in device dots, and how many dots make a millimetre. Every
// length of the layout is given in millimetres and turned into dots here, so that the PDF and
// the PNG show the same page at different resolutions.
struct ReviewPage {
    std::int32_t widthDots = 0;
    std::int32_t heightDots = 0;
    double dotsPerMm = 0;

    std::int32_t dots(double mm) const;
};

// An A4 sheet in landscape, 297 x 210 mm, at `dotsPerInch`.
ReviewPage a4Landscape(std::int32_t dotsPerInch);

// A rectangle of the page in dots; right and bottom lie just outside it.
struct Box {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    std::int32_t width() const { return right - left; }
    std::int32_t height() const { return bottom - top; }
};

// Maps a real interval onto a run of dots: `from` to `fromDots`, `to` to `toDots` (either way
// round), rounded to the nearest dot. A zero interval maps everything to the middle.
class LinearScale {
  public:
    LinearScale(double from, double to, std::int32_t fromDots, std::int32_t toDots);

    std::int32_t at(double value) const;

  private:
    double m_from;
    double m_to;
    std::int32_t m_fromDots;
    std::int32_t m_toDots;
};

}  // namespace examview
