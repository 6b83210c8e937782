// Records as other devices and rooms would give them: resampled to another rate, with white or
// mains noise, or with a stretch of dZ/dt held at one value. For the accuracy benches only.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

#include "beats/beat_analysis.h"
#include "beats/low_pass.h"
#include "exam/exam_file.h"
#include "exam/exam_record.h"
#include "expert_points.h"

namespace examview {

// `in` at `fromHz` resampled to `toHz`: low-passed at 0.4 of the new rate (no aliasing), then
// read at the new sample times by linear interpolation; what lies past the recording holds its
// last value. Only the first `recorded` samples are taken.
inline Channel resampled(const Channel& in, double fromHz, double toHz, int recorded) {
    std::vector<float> x(in.samples.begin(), in.samples.begin() + recorded);
    if (toHz < fromHz)
        x = lowPassZeroPhase(x, 0.4 * toHz, fromHz);
    Channel out;
    const double step = fromHz / toHz;
    int k = 0;
    for (; k < kSamplesPerChannel; ++k) {
        const double t = k * step;
        const int i = static_cast<int>(t);
        if (i + 1 >= recorded)
            break;
        const double v = x[static_cast<std::size_t>(i)] * (1.0 - (t - i)) +
                         x[static_cast<std::size_t>(i + 1)] * (t - i);
        out.samples[static_cast<std::size_t>(k)] =
            static_cast<std::int16_t>(std::clamp(std::lround(v), -32768L, 32767L));
    }
    for (; k < kSamplesPerChannel; ++k)
        out.samples[static_cast<std::size_t>(k)] = out.samples[static_cast<std::size_t>(k - 1)];
    return out;
}

enum class Noise { kWhite, kMains };

// Noise of `rms` counts added to the first `recorded` samples: white (Gaussian) or a 50 Hz hum of
// a random phase, from `seed`.
inline Channel withNoise(const Channel& in, Noise noise, double rms, double rateHz, int recorded,
                         unsigned seed) {
    std::mt19937 random(seed);
    std::normal_distribution<double> gauss(0.0, rms);
    const double phase = std::uniform_real_distribution<double>(0.0, 6.283185307)(random);
    Channel out = in;
    for (int i = 0; i < recorded; ++i) {
        const double n =
            noise == Noise::kWhite
                ? gauss(random)
                : rms * std::sqrt(2.0) * std::sin(6.283185307 * 50.0 * i / rateHz + phase);
        auto& s = out.samples[static_cast<std::size_t>(i)];
        s = static_cast<std::int16_t>(std::clamp(std::lround(s + n), -32768L, 32767L));
    }
    return out;
}

// The samples [from, from + count) held at the value of the first (0-based indices).
inline Channel withFlatStretch(const Channel& in, int from, int count) {
    Channel out = in;
    for (int i = from; i < from + count && i < kSamplesPerChannel; ++i)
        out.samples[static_cast<std::size_t>(i)] = in.samples[static_cast<std::size_t>(from)];
    return out;
}

struct Prepared {
    ExamRecord record;
    double rateHz;
    int recorded;
};

// The expert file's record at `rateHz`, and how many of its samples were recorded.
inline Prepared prepared(const ExpertFile& file, double rateHz) {
    const ExamRecord original = readExamFile(file.path);
    Prepared p{original, rateHz,
               static_cast<int>(std::floor((file.recorded - 1) * rateHz / file.rateHz))};
    if (rateHz != file.rateHz) {
        p.record.Channel1 = resampled(original.Channel1, file.rateHz, rateHz, file.recorded);
        p.record.Channel2 = resampled(original.Channel2, file.rateHz, rateHz, file.recorded);
        p.record.Channel3 = resampled(original.Channel3, file.rateHz, rateHz, file.recorded);
    }
    return p;
}

// The found beat that an expert beat is: its R within 20 ms of the expert's, or, without an
// expert R, the first R up to 120 ms after the expert's Q-wave onset.
inline const Beat* matchedBeat(const ExpertFile& file, const ExpertBeat& e,
                               const BeatAnalysis& analysis) {
    const double expertMs = 1000.0 / file.rateHz;
    for (const Beat& beat : analysis.beats) {
        const double rMs = (*beat.r - 1) * 1000.0 / analysis.rateHz;
        const bool near = e.r >= 0 ? std::fabs(rMs - e.r * expertMs) <= kRMatchMs
                                   : rMs >= e.q * expertMs && rMs - e.q * expertMs <= kQToRMaxMs;
        if (near)
            return &beat;
    }
    return nullptr;
}

// The errors of the analysis's B, C, X and LVET against the expert's (ms).
struct PointErrors {
    Errors b, c, x, lvet;
};

inline void addErrors(const ExpertFile& file, const BeatAnalysis& analysis, PointErrors& errors) {
    const auto found = [&](std::optional<int> p) {
        return p ? std::optional<double>((*p - 1) * 1000.0 / analysis.rateHz) : std::nullopt;
    };
    const auto expert = [&](int p) {
        return p < 0 ? std::nullopt : std::optional<double>(p * 1000.0 / file.rateHz);
    };
    const auto interval = [](std::optional<double> a, std::optional<double> b) {
        return a && b ? std::optional<double>(*b - *a) : std::nullopt;
    };
    for (const ExpertBeat& e : file.beats) {
        const Beat none;
        const Beat* match = matchedBeat(file, e, analysis);
        const Beat& m = match != nullptr ? *match : none;
        errors.b.add(found(m.b), expert(e.b));
        errors.c.add(found(m.c), expert(e.c));
        errors.x.add(found(m.x), expert(e.x));
        errors.lvet.add(interval(found(m.b), found(m.x)), interval(expert(e.b), expert(e.x)));
    }
}

// The median height of the beats' rise from B to C on the recorded dZ/dt: what noise is
// scaled to.
inline double medianBToCHeight(const BeatAnalysis& analysis, const ExamRecord& record) {
    std::vector<double> heights;
    for (const Beat& beat : analysis.beats) {
        if (beat.b && beat.c)
            heights.push_back(record.Channel2.sampleAt(*beat.c) -
                              record.Channel2.sampleAt(*beat.b));
    }
    if (heights.empty())
        return 0.0;
    std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
    return heights[heights.size() / 2];
}

}  // namespace examview
