#include "beats/beat_analysis.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "beats/averaged_beat.h"
#include "beats/beat_plausibility.h"
#include "beats/beat_reasons.h"
#include "beats/beat_summary.h"
#include "beats/haemodynamics.h"
#include "beats/icg_points.h"
#include "beats/q_onset.h"
#include "beats/qrs_detector.h"

namespace examview {

namespace {

// Physiological ranges of a beat's values.
constexpr double kMinHrBpm = 30.0;
constexpr double kMaxHrBpm = 240.0;
constexpr double kMinLvetMs = 100.0;
constexpr double kMaxLvetMs = 500.0;
// An RR that differs from the RR before it by more than 20 % belongs to an ectopic beat or its
// compensatory pause (the 20 % rule of Malik et al., "Heart rate variability", Circulation 93
// (1996) 1043-1065).
constexpr double kEctopicRrFraction = 0.2;

bool differsTooMuch(double rrMs, double referenceMs) {
    return std::fabs(rrMs - referenceMs) > kEctopicRrFraction * referenceMs;
}

// Whether each RR is suspect by the 20 % rule. The first RR, with none before it, is held against
// the one after it. The RR that follows a suspect one is held against the last regular RR as
// well, so that a premature beat and its pause are set aside and the regular beat after them,
// which differs from the pause alone, is kept.
std::vector<bool> suspectRrs(const std::vector<double>& rrs) {
    std::vector<bool> suspect(rrs.size(), false);
    std::optional<double> lastRegular;
    for (std::size_t i = 0; i < rrs.size(); ++i) {
        if (i == 0) {
            suspect[i] = rrs.size() > 1 && differsTooMuch(rrs[0], rrs[1]);
        } else {
            suspect[i] = differsTooMuch(rrs[i], rrs[i - 1]) &&
                         (!lastRegular || differsTooMuch(rrs[i], *lastRegular));
        }
        if (!suspect[i])
            lastRegular = rrs[i];
    }
    return suspect;
}

// The beat's points and the intervals between them.
void placePoints(Beat& beat, const BeatPoints& points, double msPerSample) {
    beat.q = points.q;
    beat.r = points.r;
    beat.b = points.b;
    beat.bTangent = points.bTangent;
    beat.c = points.c;
    beat.x = points.x;
    beat.corrected = points.corrected;
    if (points.doubt && points.b && !isCorrected(points.corrected, BeatPoint::B)) {
        beat.doubtParts = points.doubt;
        beat.doubt = doubtOf(*points.doubt);
    }
    if (points.q && points.b)
        beat.pepMs = (*points.b - *points.q) * msPerSample;
    if (points.r && points.b)
        beat.rbMs = (*points.b - *points.r) * msPerSample;
    if (points.b && points.x)
        beat.lvetMs = (*points.x - *points.b) * msPerSample;
}

// A beat the user set aside is judged as well, so that taking it back shows what else holds.
void judge(Beat& beat, bool suspectRr, const BeatPoints& points) {
    if (points.setAside) {
        beat.reasons.push_back({ReasonCode::kSetAside});
    }
    if (points.contradicted) {
        beat.reasons.push_back({ReasonCode::kCorrectionsContradict});
    }
    if (points.endsWithin) {
        beat.reasons.push_back({ReasonCode::kRecordEnds});
    } else {
        if (!beat.c)
            beat.reasons.push_back({ReasonCode::kNoC});
        if (!beat.b)
            beat.reasons.push_back({ReasonCode::kNoB});
        if (!beat.x)
            beat.reasons.push_back({ReasonCode::kNoX});
    }
    if (beat.hrBpm && (*beat.hrBpm < kMinHrBpm || *beat.hrBpm > kMaxHrBpm)) {
        beat.reasons.push_back({ReasonCode::kHrOutOfRange, kMinHrBpm, kMaxHrBpm});
    }
    if (beat.lvetMs && (*beat.lvetMs < kMinLvetMs || *beat.lvetMs > kMaxLvetMs)) {
        beat.reasons.push_back({ReasonCode::kLvetOutOfRange, kMinLvetMs, kMaxLvetMs});
    }
    if (suspectRr) {
        beat.reasons.push_back({ReasonCode::kEctopicRr, kEctopicRrFraction});
    }
    // What the user left out stays out: their acceptance overrules the analysis only.
    beat.overruled = points.acceptedByUser && !points.setAside && !points.contradicted;
    beat.accepted = beat.reasons.empty() || beat.overruled;
}

void checkRate(double rateHz) {
    if (!kRateRange.contains(rateHz))
        throw std::invalid_argument(kRateRange.message());
}

std::vector<double> rrsOf(const std::vector<int>& rs, double msPerSample) {
    std::vector<double> rrs;
    for (std::size_t i = 1; i < rs.size(); ++i)
        rrs.push_back((rs[i] - rs[i - 1]) * msPerSample);
    return rrs;
}

// The R-to-B time of the found beat `beat`, ms.
std::optional<double> rbMsOf(const BeatPoints& beat, double msPerSample) {
    return beat.b ? std::optional<double>((*beat.b - *beat.r) * msPerSample) : std::nullopt;
}

// The doubt of every found B, against the averaged beat's R-to-B time and the median of up to
// three neighbours' on each side (so that one misplaced B among them does not move it).
constexpr std::size_t kDoubtNeighbours = 3;

void addDoubts(std::vector<BeatPoints>& beats, const IcgSignals& icg, double rateHz, BRule rule,
               const AveragedBeat& average) {
    const double msPerSample = 1000.0 / rateHz;
    const std::optional<double> usualGap =
        average.bMs && average.secondBMs ? std::optional<double>(*average.secondBMs - *average.bMs)
                                         : std::nullopt;
    for (std::size_t i = 0; i < beats.size(); ++i) {
        BeatPoints& beat = beats[i];
        if (!beat.b || !beat.c)
            continue;
        const std::optional<int> other = secondRuleB(icg, rule, *beat.r - 1, *beat.c - 1, rateHz);
        const std::optional<double> gap =
            other ? std::optional<double>((*other + 1 - *beat.b) * msPerSample) : std::nullopt;
        std::vector<double> around;
        const std::size_t from = i >= kDoubtNeighbours ? i - kDoubtNeighbours : 0;
        const std::size_t to = std::min(beats.size() - 1, i + kDoubtNeighbours);
        for (std::size_t k = from; k <= to; ++k) {
            if (k != i && beats[k].b)
                around.push_back(*rbMsOf(beats[k], msPerSample));
        }
        beat.doubt = doubtParts(icg, *beat.r - 1, *beat.b - 1, *beat.c - 1, rateHz,
                                {gap, usualGap, average.bMs, median(std::move(around))});
    }
}

}  // namespace

bool isCorrected(const std::vector<std::string>& corrected, BeatPoint point) {
    return std::find(corrected.begin(), corrected.end(), pointKey(point)) != corrected.end();
}

Calibration withHeaderValues(Calibration calibration, const ExamRecord& record) {
    const auto fromHeader = [](std::optional<double>& value, ValueOrigin& origin, double header) {
        if (!value) {
            value = header;
            origin = ValueOrigin::Header;
        }
    };
    Calibration::Origins& origins = calibration.origins;
    fromHeader(calibration.heightCm, origins.height, record.Height);
    fromHeader(calibration.weightKg, origins.weight, record.Weight);
    fromHeader(calibration.electrodeDistanceCm, origins.electrodeDistance,
               record.ElectrodeDistance);
    return calibration;
}

namespace {

// What the search of every beat's points shares: the signals, and the averaged beat of regular RR
// whose X guides each beat's own.
struct PointSearch {
    std::vector<double> rrs;
    double medianRrMs = kDefaultCycleMs;
    IcgSignals icg;
    std::vector<int> regular;  // the R (0-based) of the beats in `average`
    AveragedBeat average;
    ExpectedPoints expected;
};

// `peaks`: 0-based, in order.
PointSearch pointSearch(const ExamRecord& record, double rateHz, const BeatOptions& options,
                        const std::vector<int>& peaks) {
    PointSearch search;
    search.icg = prepareIcg(record.Channel2.samples, rateHz);
    search.rrs = rrsOf(peaks, 1000.0 / rateHz);
    search.medianRrMs = median(search.rrs).value_or(kDefaultCycleMs);
    const std::vector<bool> suspect = suspectRrs(search.rrs);
    for (std::size_t i = 0; i < peaks.size(); ++i) {
        if (i == 0 || !suspect[i - 1])
            search.regular.push_back(peaks[i]);
    }
    search.average = averageBeats(search.regular, record.Channel1, record.Channel2,
                                  search.medianRrMs, rateHz, options);
    search.expected.xMs = search.average.xMs;
    search.expected.upstroke = search.average.upstroke;
    search.expected.trough = search.average.trough;
    return search;
}

// Where beat i of `peaks` is searched: from its R to the next (or the record's end), over its
// cycle.
struct SearchWindow {
    int r = 0;
    int end = 0;
    double cycleMs = 0.0;
    bool isLast = false;
    bool operator==(const SearchWindow& other) const {
        return r == other.r && end == other.end && cycleMs == other.cycleMs &&
               isLast == other.isLast;
    }
};

SearchWindow windowOf(const std::vector<int>& peaks, const std::vector<double>& rrs,
                      double medianRrMs, std::size_t i) {
    SearchWindow window;
    window.isLast = i + 1 == peaks.size();
    window.r = peaks[i];
    window.end = window.isLast ? kSamplesPerChannel : peaks[i + 1];
    window.cycleMs = !window.isLast ? rrs[i] : i > 0 ? rrs[i - 1] : medianRrMs;
    return window;
}

BeatPoints pointsIn(const ExamRecord& record, double rateHz, const BeatOptions& options,
                    const PointSearch& search, const SearchWindow& window) {
    const auto sampleNumber = [](std::optional<int> index) {
        return index ? std::optional<int>(*index + 1) : std::nullopt;
    };
    const std::optional<int> q = findQOnset(record.Channel1.samples, window.r, rateHz);
    const IcgPoints found = findIcgPoints(search.icg, window.r, window.end, window.cycleMs, rateHz,
                                          options, search.expected);
    BeatPoints points;
    points.q = sampleNumber(q);
    points.r = window.r + 1;
    points.b = sampleNumber(found.b);
    points.bTangent = sampleNumber(found.bTangent);
    points.c = sampleNumber(found.c);
    points.x = sampleNumber(found.x);
    points.endsWithin = found.cutShort && window.isLast;
    return points;
}

}  // namespace

namespace {

struct FoundPoints {
    std::vector<BeatPoints> beats;
    PointSearch search;
};

FoundPoints findPoints(const ExamRecord& record, double rateHz, const BeatOptions& options) {
    checkRate(rateHz);
    const std::vector<int> peaks = detectRPeaks(record.Channel1, rateHz);
    FoundPoints found{{}, pointSearch(record, rateHz, options, peaks)};
    const PointSearch& search = found.search;
    for (std::size_t i = 0; i < peaks.size(); ++i)
        found.beats.push_back(pointsIn(record, rateHz, options, search,
                                       windowOf(peaks, search.rrs, search.medianRrMs, i)));
    addDoubts(found.beats, search.icg, rateHz, options.bRule, search.average);
    return found;
}

}  // namespace

std::vector<BeatPoints> findBeatPoints(const ExamRecord& record, double rateHz,
                                       const BeatOptions& options) {
    return findPoints(record, rateHz, options).beats;
}

std::vector<BeatPoints> refindBeatPoints(const ExamRecord& record, double rateHz,
                                         const std::vector<BeatPoints>& found,
                                         const std::vector<int>& rs, const BeatOptions& options) {
    checkRate(rateHz);
    std::vector<int> foundPeaks;
    for (const BeatPoints& beat : found)
        foundPeaks.push_back(*beat.r - 1);
    // The guide of the search is the found beats', so that a beat whose window stays is found as
    // it was.
    const PointSearch search = pointSearch(record, rateHz, options, foundPeaks);
    std::vector<int> peaks;
    for (const int r : rs)
        peaks.push_back(r - 1);
    const std::vector<double> rrs = rrsOf(peaks, 1000.0 / rateHz);
    std::vector<BeatPoints> beats;
    for (std::size_t i = 0; i < peaks.size(); ++i) {
        const SearchWindow window = windowOf(peaks, rrs, search.medianRrMs, i);
        const auto was = std::find(foundPeaks.begin(), foundPeaks.end(), peaks[i]);
        const std::size_t k = static_cast<std::size_t>(was - foundPeaks.begin());
        if (was != foundPeaks.end() &&
            windowOf(foundPeaks, search.rrs, search.medianRrMs, k) == window)
            beats.push_back(found[k]);
        else
            beats.push_back(pointsIn(record, rateHz, options, search, window));
    }
    // A beat's doubt weighs its neighbours': every beat's is told anew.
    addDoubts(beats, search.icg, rateHz, options.bRule, search.average);
    return beats;
}

namespace {

// `search`: the search that found `points`, whose averaged beat stands for the accepted beats'
// where it averages the same beats over the same cycle; or none.
BeatAnalysis evaluate(const ExamRecord& record, double rateHz,
                      const std::vector<BeatPoints>& points, const Calibration& calibration,
                      const BeatOptions& options, const PointSearch* search) {
    checkRate(rateHz);
    BeatAnalysis analysis;
    analysis.rateHz = rateHz;
    analysis.calibration = withHeaderValues(calibration, record);
    const double msPerSample = 1000.0 / rateHz;
    std::vector<int> rs;
    for (const BeatPoints& beat : points)
        rs.push_back(*beat.r);
    const std::vector<double> rrs = rrsOf(rs, msPerSample);
    const std::optional<double> medianRrMs = median(rrs);
    const std::vector<bool> suspect = suspectRrs(rrs);
    const std::optional<double> gain = calibration.icgGainOhmPerSPerCount;
    const bool gainUsable = gain && std::isfinite(*gain) && *gain > 0.0;

    for (std::size_t i = 0; i < points.size(); ++i) {
        Beat beat;
        if (i > 0) {
            beat.rrMs = rrs[i - 1];
            beat.hrBpm = 60000.0 / *beat.rrMs;
        }
        placePoints(beat, points[i], msPerSample);
        if (beat.c) {
            beat.dzdtMax = record.Channel2.sampleAt(*beat.c);
            // A gain so large that the product overflows gives no value.
            if (gainUsable && std::isfinite(*beat.dzdtMax * *gain))
                beat.dzdtMaxOhmPerS = *beat.dzdtMax * *gain;
        }
        computeBeatValues(beat, msPerSample, record, calibration);
        judge(beat, i > 0 && suspect[i - 1], points[i]);
        analysis.beats.push_back(std::move(beat));
    }
    setAsideJumps(analysis.beats);

    std::vector<int> acceptedR;
    for (const Beat& beat : analysis.beats) {
        if (beat.accepted)
            acceptedR.push_back(*beat.r - 1);
    }
    const double cycleMs = medianRrMs.value_or(kDefaultCycleMs);
    if (search != nullptr && search->regular == acceptedR && search->medianRrMs == cycleMs)
        analysis.average = search->average;
    else
        analysis.average =
            averageBeats(acceptedR, record.Channel1, record.Channel2, cycleMs, rateHz, options);

    analysis.summary = summarizeBeats(analysis.beats, record, calibration);
    analysis.summary.disagreements = averageDisagreements(analysis.average, analysis.beats);
    std::vector<int> rPeaks;
    for (const int r : rs)
        rPeaks.push_back(r - 1);
    analysis.summary.rateWarning =
        checkRate(record.Channel1, rPeaks, analysis.summary.accepted, rateHz);
    return analysis;
}

}  // namespace

BeatAnalysis evaluateBeats(const ExamRecord& record, double rateHz,
                           const std::vector<BeatPoints>& points, const Calibration& calibration,
                           const BeatOptions& options) {
    return evaluate(record, rateHz, points, calibration, options, nullptr);
}

BeatAnalysis analyzeBeats(const ExamRecord& record, double rateHz, const Calibration& calibration,
                          const BeatOptions& options) {
    const FoundPoints found = findPoints(record, rateHz, options);
    return evaluate(record, rateHz, found.beats, calibration, options, &found.search);
}

}  // namespace examview
