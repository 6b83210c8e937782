#pragma once

#include <optional>
#include <vector>

namespace examview {

// A stretch of the averaged beat's smoothed dZ/dt around one of its points, that a noisy beat's
// own point is found by: the average of a record's beats holds little of the noise that hides a
// single beat's notch, foot or trough (the reason the guidelines score noisy recordings on
// ensemble averages: Sherwood et al., "Methodological guidelines for impedance cardiography",
// Psychophysiology 27 (1990) 1-23), and a wave's shape changes little from beat to beat.
struct WaveTemplate {
    std::vector<float> level;
    int anchor = 0;  // the index in `level` that is placed near the beat's own (C, X)
    int point = 0;   // the index in `level` of the point found (B, X)
};

// The upstroke to C of the signal `level` whose B and C are at `b` and `c` (0-based): from half
// as long before B as B lies before C (the foot or notch that the upstroke starts from) up to C,
// placed by C, for B. None where the stretch leaves the signal or B is not before C.
std::optional<WaveTemplate> upstrokeTemplate(const std::vector<float>& level, int b, int c);

// The fall from C to the trough X and the rise after it: from C to half as long after X as X
// lies after C, placed by X, for X. None where the stretch leaves the signal or X is not after C.
std::optional<WaveTemplate> troughTemplate(const std::vector<float>& level, int c, int x);

// Where the template's point falls on the beat whose R is at `r` (0-based), on its smoothed dZ/dt
// `level`, when its anchor is placed within `reach` samples of `near` where the beat's stretch
// matches it best, by their normalised correlation (blind to the beat's height and baseline).
// None where no placement fits after R or no stretch varies.
std::optional<int> matchedPoint(const WaveTemplate& wave, const std::vector<float>& level, int r,
                                int near, int reach);

}  // namespace examview
