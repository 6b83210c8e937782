#pragma once

#include <QKeyEvent>
#include <optional>

#include "beats/beat_point.h"

namespace examview {

// The letter keys of the record pane, told by their place on the keyboard so that the Russian
// layout works as the Latin one does: К is R, Й Q, И B, С C, Ч X, Ы S, Т N, В D.
enum class PaneKey {
    Point,         // Q, R, B, C, X: choose that point of the chosen beat
    Snap,          // S: the chosen point onto the nearest extremum
    NextRejected,  // N: the next rejected beat (with Shift the one before)
    NextDoubtful,  // D: the beat next in doubt, from the most doubtful down (Shift: up)
};

struct PaneKeyPress {
    PaneKey key;
    BeatPoint point = BeatPoint::R;  // of PaneKey::Point
};

// What `event` is among them: by the native scan code where the platform gives one (the key's
// place), else by the letter of either layout.
std::optional<PaneKeyPress> paneKeyOf(const QKeyEvent& event);

// The samples ← or → nudges a chosen point by: one, five with Shift; empty for another key.
std::optional<int> nudgeOf(const QKeyEvent& event);

}  // namespace examview
