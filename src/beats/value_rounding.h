#pragma once

#include <string>
#include <string_view>

namespace examview {

// How many decimals a reported value keeps, by the unit its name ends in (the names of the JSON
// and CSV of `examtool beats`): what the measurement can tell, not the noise of the arithmetic.
//   _ms, _ml, _mmhg, counts (dzdt_max) 0.1;   _bpm, _l_min, _l_min_m2, _m2, _per_kohm,
//   _ohm_s2 0.01, doubt (0..1) 0.01;   _ohm_s and _ratio 0.001;   _dyn_s_cm5 1.
// A name with none of these endings keeps its value as it is (a rate in Hz the user gave).
int decimalsFor(std::string_view name);

// `value` rounded to decimalsFor(`name`) places, halves away from zero; a value too large to
// have decimals, and one that is not finite, stays as it is.
double roundedFor(std::string_view name, double value);

// roundedFor(`name`, `value`) as numberText writes it: a CSV cell.
std::string roundedText(std::string_view name, double value);

}  // namespace examview
