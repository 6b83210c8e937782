#pragma once

#include <string>
#include <vector>

#include "canvas/canvas.h"

namespace examview::testing {

// A canvas that logs every call as one line ("pen red", "move 0 275", "line 1 274",
// "text 236 236 ..."), so that a test states the exact sequence drawn.
class RecordingCanvas : public Canvas {
  public:
    void setPenColour(Colour colour) override { log("pen " + name(colour)); }
    void setBrushStyle(BrushStyle style) override {
        log(style == BrushStyle::Clear ? "brush clear" : "brush solid");
    }
    void setFontColour(Colour colour) override { log("font " + name(colour)); }
    void moveTo(std::int32_t x, std::int32_t y) override {
        log("move " + std::to_string(x) + " " + std::to_string(y));
    }
    void lineTo(std::int32_t x, std::int32_t y) override {
        log("line " + std::to_string(x) + " " + std::to_string(y));
    }
    void textOut(std::int32_t x, std::int32_t y, const std::string& text) override {
        log("text " + std::to_string(x) + " " + std::to_string(y) + " " + text);
    }

    const std::vector<std::string>& calls() const { return m_calls; }
    void clear() { m_calls.clear(); }

    // The calls that are not curve segments: the settings, the moves and the line after each
    // move. For marker passes, where every move starts a tick, this is the whole log.
    std::vector<std::string> ticks() const {
        std::vector<std::string> result;
        for (std::size_t i = 0; i < m_calls.size(); ++i) {
            if (m_calls[i].rfind("move", 0) == 0 && i + 1 < m_calls.size()) {
                result.push_back(m_calls[i] + " > " + m_calls[i + 1].substr(5));
            }
        }
        return result;
    }

  private:
    static std::string name(Colour colour) {
        switch (colour) {
            case Colour::Black:
                return "black";
            case Colour::Red:
                return "red";
            case Colour::Blue:
                return "blue";
        }
        return "?";
    }
    void log(std::string call) { m_calls.push_back(std::move(call)); }

    std::vector<std::string> m_calls;
};

}  // namespace examview::testing
