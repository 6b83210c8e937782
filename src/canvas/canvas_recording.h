#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "canvas/page_canvas.h"

namespace examview {

// A canvas that keeps every call, to be played onto another canvas later: a page is drawn in
// full before anything of it reaches a printer or a file.
class CanvasRecording : public PageCanvas {
  public:
    // How the recording measures text for the drawing in progress: the font of the canvas it
    // will be played on. Without one, each character is taken as 0.6 em wide.
    using TextMeasure = std::function<std::int32_t(const examview::TextStyle&, const std::string&)>;

    explicit CanvasRecording(TextMeasure measure = {}) : m_measure(std::move(measure)) {}

    enum class Kind {
        PenColour,
        BrushStyle,
        FontColour,
        MoveTo,
        LineTo,
        TextOut,
        PenWidth,
        TextStyle,
        FillRect
    };

    struct Call {
        Kind kind = Kind::MoveTo;
        // The point; the top-left corner of a fill; the pen width in x.
        std::int32_t x = 0;
        std::int32_t y = 0;
        // The bottom-right corner of a fill (excluded).
        std::int32_t right = 0;
        std::int32_t bottom = 0;
        Colour colour = Colour::Black;
        BrushStyle brush = BrushStyle::Solid;
        examview::TextStyle style;
        std::string text;
    };

    void setPenColour(Colour colour) override { add(Kind::PenColour).colour = colour; }
    void setBrushStyle(BrushStyle style) override { add(Kind::BrushStyle).brush = style; }
    void setFontColour(Colour colour) override { add(Kind::FontColour).colour = colour; }
    void moveTo(std::int32_t x, std::int32_t y) override { add(Kind::MoveTo, x, y); }
    void lineTo(std::int32_t x, std::int32_t y) override { add(Kind::LineTo, x, y); }
    void textOut(std::int32_t x, std::int32_t y, const std::string& text) override {
        add(Kind::TextOut, x, y).text = text;
    }
    void setPenWidth(std::int32_t dots) override { add(Kind::PenWidth, dots); }
    void setTextStyle(const examview::TextStyle& style) override {
        add(Kind::TextStyle).style = style;
        m_style = style;
    }
    void fillRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                  Colour colour) override {
        Call& call = add(Kind::FillRect, left, top);
        call.right = right;
        call.bottom = bottom;
        call.colour = colour;
    }
    std::int32_t textWidth(const std::string& text) const override {
        return m_measure ? m_measure(m_style, text) : estimatedTextWidth(m_style, text);
    }

    const std::vector<Call>& recordedCalls() const { return m_calls; }
    void clear() { m_calls.clear(); }

    // Makes the same calls, in the same order, on `target`.
    void playOn(PageCanvas& target) const {
        for (const Call& call : m_calls) {
            switch (call.kind) {
                case Kind::PenColour:
                    target.setPenColour(call.colour);
                    break;
                case Kind::BrushStyle:
                    target.setBrushStyle(call.brush);
                    break;
                case Kind::FontColour:
                    target.setFontColour(call.colour);
                    break;
                case Kind::MoveTo:
                    target.moveTo(call.x, call.y);
                    break;
                case Kind::LineTo:
                    target.lineTo(call.x, call.y);
                    break;
                case Kind::TextOut:
                    target.textOut(call.x, call.y, call.text);
                    break;
                case Kind::PenWidth:
                    target.setPenWidth(call.x);
                    break;
                case Kind::TextStyle:
                    target.setTextStyle(call.style);
                    break;
                case Kind::FillRect:
                    target.fillRect(call.x, call.y, call.right, call.bottom, call.colour);
                    break;
            }
        }
    }

  private:
    Call& add(Kind kind, std::int32_t x = 0, std::int32_t y = 0) {
        Call& call = m_calls.emplace_back();
        call.kind = kind;
        call.x = x;
        call.y = y;
        return call;
    }

    TextMeasure m_measure;
    examview::TextStyle m_style;
    std::vector<Call> m_calls;
};

}  // namespace examview
