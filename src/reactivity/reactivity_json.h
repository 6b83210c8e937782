#pragma once

#include <string>

#include "reactivity/reactivity_result.h"

namespace examview {

// The JSON Lines of `examtool reactivity`: one line per person (its conditions, pooled, with
// their averaged beats, and its changes against the baseline), then, when there is a condition
// besides the baseline, one line of the changes across persons. Values are rounded as the beats'
// are (value_rounding.h).
std::string reactivityJsonLines(const ReactivityResult& result);

// The CSV: a row per person and condition, each value's beats, mean, SD and median, and beside
// them its change against the baseline, the interval and the change in percent (empty on the
// baseline's rows).
std::string reactivityCsv(const ReactivityResult& result);

}  // namespace examview
