#include "examreview_app/pane_keys.h"

namespace examview {

namespace {

struct KeyPlace {
    PaneKeyPress press;
    int latin;     // Qt::Key of the Latin layout
    int cyrillic;  // of the Russian layout: the capital letter's code point
    // The key's code as X11 and Wayland give it: the Linux input code plus 8.
    quint32 scanCode;
};

// Shift moves a point this many samples a key.
constexpr int kLongNudge = 5;

constexpr KeyPlace kPlaces[] = {
    {{PaneKey::Point, BeatPoint::Q}, Qt::Key_Q, 0x0419, 16 + 8},
    {{PaneKey::Point, BeatPoint::R}, Qt::Key_R, 0x041A, 19 + 8},
    {{PaneKey::Point, BeatPoint::B}, Qt::Key_B, 0x0418, 48 + 8},
    {{PaneKey::Point, BeatPoint::C}, Qt::Key_C, 0x0421, 46 + 8},
    {{PaneKey::Point, BeatPoint::X}, Qt::Key_X, 0x0427, 45 + 8},
    {{PaneKey::Snap}, Qt::Key_S, 0x042B, 31 + 8},
    {{PaneKey::NextRejected}, Qt::Key_N, 0x0422, 49 + 8},
    {{PaneKey::NextDoubtful}, Qt::Key_D, 0x0412, 32 + 8},
};

}  // namespace

std::optional<PaneKeyPress> paneKeyOf(const QKeyEvent& event) {
    // With Ctrl or Alt the letters are the menus' shortcuts.
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        return std::nullopt;
    }
    for (const KeyPlace& place : kPlaces) {
        if (event.nativeScanCode() != 0
                ? event.nativeScanCode() == place.scanCode
                : event.key() == place.latin || event.key() == place.cyrillic) {
            return place.press;
        }
    }
    return std::nullopt;
}

std::optional<int> nudgeOf(const QKeyEvent& event) {
    if (event.key() != Qt::Key_Left && event.key() != Qt::Key_Right) {
        return std::nullopt;
    }
    const int samples = event.modifiers() & Qt::ShiftModifier ? kLongNudge : 1;
    return event.key() == Qt::Key_Left ? -samples : samples;
}

}  // namespace examview
