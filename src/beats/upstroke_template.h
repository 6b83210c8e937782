#pragma once

#include <optional>
#include <vector>

namespace examview {

// The averaged beat's upstroke to C: its smoothed dZ/dt from half as long before B as B lies
// before C (the foot or notch that the upstroke starts from), up to C. The average of a record's
// beats holds little of the noise that hides a single beat's notch or foot (the reason the
// guidelines score noisy recordings on ensemble averages: Sherwood et al., "Methodological
// guidelines for impedance cardiography", Psychophysiology 27 (1990) 1-23), and the upstroke's
// shape changes little from beat to beat.
struct UpstrokeTemplate {
    std::vector<float> level;  // the last value is at C
    int bToC = 0;              // samples from B to C
};

// The template of the signal `level` whose B and C are at `b` and `c` (0-based); none where the
// stretch leaves the signal or B is not before C.
std::optional<UpstrokeTemplate> upstrokeTemplate(const std::vector<float>& level, int b, int c);

// B of the beat whose R is at `r` and C at `c` (0-based) on its smoothed dZ/dt `level`: where the
// template's B falls when its C is placed within `reach` samples of `c` where the beat's stretch
// matches it best, by their normalised correlation (blind to the beat's height and baseline).
// None where no placement fits after R or no stretch varies.
std::optional<int> matchedB(const UpstrokeTemplate& upstroke, const std::vector<float>& level,
                            int r, int c, int reach);

}  // namespace examview
