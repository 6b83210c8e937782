#pragma once

#include "canvas/page_canvas.h"

namespace examview {

// The calls of a canvas, each doing nothing.
template <typename Base>
class DrawsNothing : public Base {
  public:
    void setPenColour(Colour) override {}
    void setBrushStyle(BrushStyle) override {}
    void setFontColour(Colour) override {}
    void moveTo(std::int32_t, std::int32_t) override {}
    void lineTo(std::int32_t, std::int32_t) override {}
    void textOut(std::int32_t, std::int32_t, const std::string&) override {}
};

// A canvas that draws nothing: for running a command for its results alone.
class NullCanvas : public DrawsNothing<Canvas> {};

// A page canvas that draws nothing and takes text as wide as a recording without a font does:
// for what drawing a page meets on its way, without keeping what it draws.
class NullPageCanvas : public DrawsNothing<PageCanvas> {
  public:
    void setPenWidth(std::int32_t) override {}
    void setTextStyle(const TextStyle& style) override { m_style = style; }
    void fillRect(std::int32_t, std::int32_t, std::int32_t, std::int32_t, Colour) override {}
    std::int32_t textWidth(const std::string& text) const override {
        return estimatedTextWidth(m_style, text);
    }

  private:
    TextStyle m_style;
};

}  // namespace examview
