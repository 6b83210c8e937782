#pragma once

#include <optional>
#include <string>
#include <vector>

namespace examview {

// The rules that place B, the opening of the aortic valve, on the impedance cardiogram.
enum class BRule {
    kSteepOnset,   // the onset of the steep upstroke to C: a notch, a foot or a shoulder
    kUpstroke,     // the onset of the upstroke to C: notch, foot or flattest point of the rise
    kDrost2022,    // the farthest point below the chord to C
    kDebski1993,   // the reversal of the slope before C, else the peak of its curvature
    kLozano2007,   // the R-to-B time from the R-to-C time by regression
    kArbol2017D2,  // the least slope of dZ/dt in the 150 ms before C
    kArbol2017D3,  // the greatest curvature of dZ/dt in the 300 ms before C
};

// The default rule looks for the steepest point of the upstroke from this long before C on, so
// that noise on the top of the upstroke cannot make its onset: B is then at least this long
// before C. Chosen by leaving one person out (bench/beats_accuracy prints the table).
constexpr double kSteepestBeforeCMs = 25.0;

// Where the noise of dZ/dt before the default rule's B, over the rise from B to C (its RMS, read
// as the doubt reads it), is above this, B is taken where the averaged beat's upstroke fits the
// beat (icg_points.h). Chosen by leaving one person out (bench/beats_accuracy).
constexpr double kNoisyBOverRise = 0.05;

// What the beat analysis is asked to do besides its fixed rules.
struct BeatOptions {
    BRule bRule = BRule::kSteepOnset;
    // Whether the user chose bRule (--b-rule, b_rule=): a rule saved with the corrections stands
    // for the default only.
    bool bRuleChosen = false;
    // For the benches that choose it; users keep kSteepestBeforeCMs.
    double steepestBeforeCMs = kSteepestBeforeCMs;
    // For the benches that choose it; users keep kNoisyBOverRise.
    double noisyBOverRise = kNoisyBOverRise;
};

// The rules' names on the command line, in the order of the enumeration.
const std::vector<std::string>& bRuleNames();
std::optional<BRule> bRuleNamed(const std::string& name);
// The names of the rules for a message: "steep-onset, upstroke, ...".
std::string bRuleNamesText();
// Why `name` names no rule, with the names that do.
std::string unknownBRuleText(const std::string& name);
const std::string& nameOf(BRule rule);

}  // namespace examview
