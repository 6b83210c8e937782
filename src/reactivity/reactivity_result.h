#pragma once

#include <string>
#include <vector>

#include "reactivity/condition_pool.h"
#include "reactivity/reactivity_changes.h"

namespace examview {

// A person's conditions, the baseline first and the others in the order the sheet first names
// them, and each other condition against the baseline.
struct PersonReactivity {
    std::string person;
    std::vector<ConditionPool> conditions;
    std::vector<ConditionChange> changes;  // of conditions[1], conditions[2], ...
};

struct ReactivityResult {
    std::string baseline;
    std::vector<std::string> files;         // the sheet's, in its order
    std::vector<FileBeats> fileBeats;       // one per file
    std::vector<PersonReactivity> persons;  // in the order the sheet first names them
    std::vector<AcrossCondition> across;    // each condition but the baseline, across persons
};

}  // namespace examview
