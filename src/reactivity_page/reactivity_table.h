#pragma once

#include "reactivity/reactivity_result.h"
#include "review_page/value_table.h"

namespace examview {

// The table of a person's values: a row per value, for each condition its mean ± SD over the
// beats, and for each condition besides the baseline its change, the 95 % interval and the
// change in percent. Values no condition has (a stroke volume without calibration) are left
// out.
ValueTable reactivityTable(const PersonReactivity& person);

}  // namespace examview
