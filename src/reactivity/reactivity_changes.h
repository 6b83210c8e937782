#pragma once

#include <optional>
#include <string>
#include <vector>

#include "reactivity/condition_pool.h"
#include "reactivity/t_intervals.h"

namespace examview {

// The change of one value's mean from the baseline to a condition (condition minus baseline,
// the means over the pooled beats), its interval (the width of Welch's interval of the
// difference of the two conditions' file means, each file one value, centred on the change), and
// the change in percent of the baseline's mean (of its size, should it be negative). Without an
// interval, `noInterval` says why.
struct ValueChange {
    std::optional<double> change;
    std::optional<double> percent;
    std::optional<TInterval> interval;
    std::string noInterval;
};

// A person's condition against the baseline, a ValueChange per reactivityValues().
struct ConditionChange {
    std::string condition;
    std::vector<ValueChange> values;
};

ConditionChange changeFrom(const ConditionPool& baseline, const ConditionPool& condition);

// One value's change across persons: each person's change, their mean, SD and t interval (from
// three persons on; with fewer the changes alone, and `noInterval` says so).
struct AcrossValue {
    std::vector<std::string> persons;
    std::vector<double> changes;
    std::optional<double> mean;
    std::optional<double> sd;
    std::optional<TInterval> interval;
    std::string noInterval;
};

// The persons with an interval across them, at least.
constexpr std::size_t kMinPersonsForInterval = 3;

struct PersonChange {
    std::string person;
    const ConditionChange* change;
};

// A condition against the baseline across `changes` (one per person that has the condition),
// an AcrossValue per reactivityValues().
struct AcrossCondition {
    std::string condition;
    std::vector<AcrossValue> values;
};
AcrossCondition acrossPersons(const std::string& condition,
                              const std::vector<PersonChange>& changes);

}  // namespace examview
