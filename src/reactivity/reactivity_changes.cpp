/*
 * Compares the pooled values of conditions in two stages: changeFrom sets one condition of a
 * person against that person's baseline, and acrossPersons then gathers those changes over the
 * persons. Both walk reactivityValues() and push one entry per value, missing or not, so index k
 * names the same value in the pools, the changes and the results. PersonChange only points at a
 * ConditionChange, which has to outlive the call to acrossPersons.
 */
#include "reactivity/reactivity_changes.h"

#include <cmath>

#include "beats/beat_summary.h"
#include "reactivity/reactivity_values.h"

namespace examview {

ConditionChange changeFrom(const ConditionPool& baseline, const ConditionPool& condition) {
    ConditionChange result;
    result.condition = condition.condition;
    for (std::size_t k = 0; k < reactivityValues().size(); ++k) {
        const PooledValue& before = baseline.values[k];
        const PooledValue& after = condition.values[k];
        ValueChange change;
        if (before.mean && after.mean) {
            change.change = *after.mean - *before.mean;
            // A baseline mean of 0 leaves the percent empty while the change stands. Dividing by
            // the size keeps the sign of the change: from -4 to -2 is +2, or +50 %.
            if (*before.mean != 0.0)
                change.percent = *change.change / std::fabs(*before.mean) * 100.0;
            // The files' means give the interval its width (they are the unit); it is centred
            // on the change shown beside it, of the pooled means, which files of unequal
            // numbers of beats would otherwise leave outside it.
            change.interval = welchInterval(after.fileMeans, before.fileMeans);
            if (change.interval) {
                // With a pooled change of 8, file means 6 apart and a Welch interval of 1 to 11,
                // the shift is 2 and the interval becomes 3 to 13, its width kept.
                const double shift =
                    *change.change - (*mean(after.fileMeans) - *mean(before.fileMeans));
                change.interval->low += shift;
                change.interval->high += shift;
            }
            if (!change.interval) {
                change.noInterval =
                    "fewer than 2 files with a value in " +
                    (before.fileMeans.size() < 2 ? baseline.condition : condition.condition);
            }
        } else {
            change.noInterval =
                "no value in " + (before.mean ? condition.condition : baseline.condition);
        }
        result.values.push_back(std::move(change));
    }
    return result;
}

AcrossCondition acrossPersons(const std::string& condition,
                              const std::vector<PersonChange>& changes) {
    AcrossCondition result;
    result.condition = condition;
    for (std::size_t k = 0; k < reactivityValues().size(); ++k) {
        AcrossValue across;
        for (const PersonChange& person : changes) {
            // A person without this change is left out of both lists, so persons and changes stay
            // parallel and the count can differ from value to value.
            if (const std::optional<double> change = person.change->values[k].change) {
                across.persons.push_back(person.person);
                across.changes.push_back(*change);
            }
        }
        across.mean = mean(across.changes);
        across.sd = standardDeviation(across.changes);
        if (across.changes.size() >= kMinPersonsForInterval)
            across.interval = meanInterval(across.changes);
        else
            across.noInterval = "fewer than 3 persons with a change";
        result.values.push_back(std::move(across));
    }
    return result;
}

}  // namespace examview
