#pragma once

#include "beats/beat_analysis.h"
#include "review_page/average_figure.h"
#include "review_page/record_figure.h"

namespace examview {

// The colours of the points, on the record and on the averaged beat alike.
constexpr Colour kQColour = Colour::Blue;
constexpr Colour kRColour = Colour::Black;
constexpr Colour kBColour = Colour::Green;
constexpr Colour kCColour = Colour::Purple;
constexpr Colour kXColour = Colour::Orange;

Colour pointColour(BeatPoint point);

// The beats over the record: Q and R on channel 1, B, C and X on channel 2, each beat's number over
// its R (red for a rejected beat), and each rejected beat shaded from its R to the sample before
// the next R (the last one for as long as its RR, or to the end of the record).
RecordFigure recordFigureOf(const BeatAnalysis& analysis);

// The samples a beat spans: from its R to the sample before the next R (the last beat for as long
// as its RR, or to the end of the record).
RecordSpan beatSpan(const BeatAnalysis& analysis, std::size_t beat);

// The beat (0-based) whose span holds `sample`; none before the first R.
std::optional<std::size_t> beatAt(const BeatAnalysis& analysis, int sample);

// The averaged beat with Q, R, B, C and X and the values read from them; its title says how
// many of the `acceptedBeats` it holds, and why the others are not in it.
AverageFigure averageFigureOf(const AveragedBeat& average, int acceptedBeats);

}  // namespace examview
