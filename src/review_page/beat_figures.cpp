/*
 * Translates the results of the beat analysis into what the figures draw. recordFigureOf gives the
 * marks, shading and numbers over the record, averageFigureOf the curves, points and texts of the
 * averaged beat. beatSpan decides which samples belong to a beat, for the shading as well as for
 * beatAt, so a sample found by beatAt lies in the stretch that is shaded when its beat is
 * rejected.
 */
#include "review_page/beat_figures.h"

#include <algorithm>
#include <cmath>

#include "review_page/beat_tables.h"
#include "review_page/review_text.h"

namespace examview {

namespace {

// How long the last rejected beat is shaded when it has no RR: about one beat.
constexpr double kDefaultBeatSeconds = 0.8;

// Q and R are marked on channel 1, the other points on channel 2. The mark carries its beat's
// index and its point, so it can be traced back to the analysis. A point that was not found leaves
// no mark.
void markPoint(RecordFigure& figure, int beat, BeatPoint point, const std::optional<int>& sample) {
    if (sample) {
        const int channel = point == BeatPoint::Q || point == BeatPoint::R ? 1 : 2;
        figure.marks.push_back(RecordMark{channel, *sample, pointColour(point), beat, point});
    }
}

// Ends just before the next R that lies later, passing over beats without one; beat `i` itself
// must have an R. With no later R the beat lasts its RR, or 0.8 s: an R at 6500 and 500 Hz ends at
// 6900, while at 1000 Hz it would reach 7300 and is cut to the record's 7000.
int lastShadedSample(const BeatAnalysis& analysis, std::size_t i) {
    const int r = *analysis.beats[i].r;
    for (std::size_t next = i + 1; next < analysis.beats.size(); ++next) {
        if (analysis.beats[next].r && *analysis.beats[next].r > r) {
            return *analysis.beats[next].r - 1;
        }
    }
    const double seconds = analysis.beats[i].rrMs.value_or(kDefaultBeatSeconds * 1000) / 1000;
    // Bounded before the conversion to int, which is undefined for values out of range. A negative
    // length becomes 0, and one that is not a number becomes the upper bound and so the end of the
    // record.
    const double last = r + std::fmax(0, std::fmin(seconds * analysis.rateHz, 1e9));
    return static_cast<int>(std::fmin(last, kSamplesPerChannel));
}

}  // namespace

// A beat without an R gets the default span of sample 1 alone, which says nothing about the beat,
// so callers check `r` themselves.
RecordSpan beatSpan(const BeatAnalysis& analysis, std::size_t beat) {
    const std::optional<int>& r = analysis.beats[beat].r;
    return r ? RecordSpan{*r, lastShadedSample(analysis, beat)} : RecordSpan{};
}

// With R at 1000 and 1800, sample 1799 belongs to the first beat and 1800 to the second. A sample
// before the first R belongs to none. Should spans overlap, the beat listed first wins.
std::optional<std::size_t> beatAt(const BeatAnalysis& analysis, int sample) {
    for (std::size_t i = 0; i < analysis.beats.size(); ++i) {
        const RecordSpan span = beatSpan(analysis, i);
        if (analysis.beats[i].r && sample >= span.firstSample && sample <= span.lastSample) {
            return i;
        }
    }
    return std::nullopt;
}

Colour pointColour(BeatPoint point) {
    switch (point) {
        case BeatPoint::Q:
            return kQColour;
        case BeatPoint::R:
            return kRColour;
        case BeatPoint::B:
            return kBColour;
        case BeatPoint::C:
            return kCColour;
        case BeatPoint::X:
            return kXColour;
    }
    return Colour::Black;
}

RecordFigure recordFigureOf(const BeatAnalysis& analysis) {
    RecordFigure figure;
    for (std::size_t i = 0; i < analysis.beats.size(); ++i) {
        const Beat& beat = analysis.beats[i];
        if (!beat.r) {
            continue;
        }
        if (!beat.accepted) {
            figure.shaded.push_back(beatSpan(analysis, i));
        }
        const int index = static_cast<int>(i);
        for (const BeatPoint point : kBeatPoints) {
            markPoint(figure, index, point, pointOf(beat, point));
        }
        // The text counts beats from 1, while the marks carry the index from 0. Beats without an R
        // are not drawn but keep their number, so the third beat reads "3" even when the second is
        // missing.
        figure.labels.push_back(RecordLabel{*beat.r, std::to_string(i + 1),
                                            beat.accepted ? Colour::Black : Colour::Red});
    }
    return figure;
}

AverageFigure averageFigureOf(const AveragedBeat& average, int acceptedBeats) {
    AverageFigure figure;
    figure.dzdt = average.icg;
    figure.ecg = average.ecg;
    figure.firstMs = average.firstSampleMs;
    figure.sampleMs = average.sampleMs;
    // An accepted beat is left out only when the stretch averaged about its R runs past an end
    // of the record.
    const int leftOut = acceptedBeats - average.beatsUsed;
    figure.title =
        "Усреднённый удар: " + std::to_string(average.beatsUsed) + " из " +
        std::to_string(acceptedBeats) + " принятых уд." +
        (leftOut > 0 ? "; не уместились у края записи: " + std::to_string(leftOut) : std::string());
    for (const BeatPoint point : kBeatPoints) {
        if (const std::optional<double> ms = pointMsOf(average, point)) {
            const bool onEcg = point == BeatPoint::Q || point == BeatPoint::R;
            const bool corrected = isCorrected(average.corrected, point);
            // `emphasised` keeps its default of false, so whoever wants a point drawn larger sets
            // it afterwards.
            figure.points.push_back(
                AveragePoint{std::string(pointLetter(point)) + (corrected ? kCorrectedMark : ""),
                             *ms, pointColour(point), onEcg, point});
        }
    }
    figure.values = "PEP " + decimalText(average.pepMs, 0) + " мс    LVET " +
                    decimalText(average.lvetMs, 0) + " мс    (dZ/dt)max " +
                    decimalText(average.dzdtMax, 0) + " отсч.";
    return figure;
}

}  // namespace examview
