#pragma once

#include "canvas/canvas.h"

namespace examview {

// A canvas that draws nothing: for running a command for its results alone.
class NullCanvas : public Canvas {
  public:
    void setPenColour(Colour) override {}
    void setBrushStyle(BrushStyle) override {}
    void setFontColour(Colour) override {}
    void moveTo(std::int32_t, std::int32_t) override {}
    void lineTo(std::int32_t, std::int32_t) override {}
    void textOut(std::int32_t, std::int32_t, const std::string&) override {}
};

}  // namespace examview
