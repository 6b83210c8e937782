/*
 * Reduces beat analyses to per-file columns of values and pools chosen files into the statistics
 * of one condition. fileBeatsOf() lays the columns out in the order of reactivityValues() and
 * poolCondition() walks them in that same order, so an index k means the same value in both. A
 * value that a beat lacks keeps its place as an empty optional in FileBeats and is dropped only
 * while pooling. pooledCycleMs() works on the RR intervals alone.
 */
#include "reactivity/condition_pool.h"

#include "beats/averaged_beat.h"
#include "beats/beat_summary.h"
#include "reactivity/reactivity_values.h"

namespace examview {

namespace {

// The values that are there into `out`, which is emptied first: its room is kept from file to
// file.
void present(const std::vector<std::optional<double>>& values, std::vector<double>& out) {
    out.clear();
    for (const std::optional<double>& value : values) {
        if (value)
            out.push_back(*value);
    }
}

// The mean of a value over `values`, a ratio's as the ratio of the means of its parts.
std::optional<double> meanOf(const ReactivityValue& value, const std::vector<double>& values,
                             const std::vector<double>& numerators,
                             const std::vector<double>& denominators) {
    if (!value.numeratorOf)
        return mean(values);
    // With parts 10/2 and 30/10 the means are 20 and 6, giving 3.33, where averaging the two
    // ratios would give 4: beats with a small denominator do not dominate.
    const std::optional<double> top = mean(numerators);
    const std::optional<double> bottom = mean(denominators);
    if (!top || !bottom || *bottom == 0.0)
        return std::nullopt;
    return *top / *bottom;
}

}  // namespace

FileBeats fileBeatsOf(const BeatAnalysis& analysis, std::size_t row) {
    const std::vector<ReactivityValue>& columns = reactivityValues();
    FileBeats file;
    file.row = row;
    file.rateHz = analysis.rateHz;
    file.values.resize(columns.size());
    file.numerators.resize(columns.size());
    file.denominators.resize(columns.size());
    const std::size_t beats = analysis.beats.size();
    file.acceptedR.reserve(beats);
    file.rrMs.reserve(beats);
    for (std::size_t k = 0; k < columns.size(); ++k) {
        file.values[k].reserve(beats);
        if (columns[k].numeratorOf) {
            file.numerators[k].reserve(beats);
            file.denominators[k].reserve(beats);
        }
    }
    for (const Beat& beat : analysis.beats) {
        // An accepted beat without an R counts as set aside too, so acceptedR and every values
        // column stay equally long.
        if (!beat.accepted || !beat.r) {
            ++file.setAside;
            continue;
        }
        // The beat's R counts samples from 1: an R at 1 is kept as 0.
        file.acceptedR.push_back(*beat.r - 1);
        // Beats without an interval are skipped, so positions in rrMs need not match those in
        // acceptedR.
        if (beat.rrMs)
            file.rrMs.push_back(*beat.rrMs);
        for (std::size_t k = 0; k < columns.size(); ++k) {
            file.values[k].push_back(columns[k].of(beat));
            if (columns[k].numeratorOf) {
                const std::optional<double> top = columns[k].numeratorOf(beat);
                const std::optional<double> bottom = columns[k].denominatorOf(beat);
                // Both parts are kept or neither, so that the two means of a ratio cover the same
                // beats.
                file.numerators[k].push_back(top && bottom ? top : std::nullopt);
                file.denominators[k].push_back(top && bottom ? bottom : std::nullopt);
            }
        }
    }
    return file;
}

// Each entry of `files` must be an index into `all`. Pooled figures weigh every beat alike, file
// means every file: values 10 and 20 in one file and 40 in another give a pooled mean of 23.3 and
// file means of 15 and 40.
ConditionPool poolCondition(const std::string& condition, const std::vector<FileBeats>& all,
                            const std::vector<std::size_t>& files) {
    const std::vector<ReactivityValue>& columns = reactivityValues();
    ConditionPool pool;
    pool.condition = condition;
    pool.files = files;
    for (const std::size_t f : files) {
        pool.beatsUsed += static_cast<int>(all[f].acceptedR.size());
        pool.beatsSetAside += all[f].setAside;
        pool.rateHz = all[f].rateHz;
    }
    std::vector<double> fileValues;
    std::vector<double> fileNumerators;
    std::vector<double> fileDenominators;
    for (std::size_t k = 0; k < columns.size(); ++k) {
        std::vector<double> values;
        std::vector<double> numerators;
        std::vector<double> denominators;
        values.reserve(static_cast<std::size_t>(pool.beatsUsed));
        PooledValue pooled;
        for (const std::size_t f : files) {
            present(all[f].values[k], fileValues);
            present(all[f].numerators[k], fileNumerators);
            present(all[f].denominators[k], fileDenominators);
            // A file without a mean adds no entry, so fileMeans can be shorter than `files` and
            // its positions need not match.
            if (const std::optional<double> fileMean =
                    meanOf(columns[k], fileValues, fileNumerators, fileDenominators))
                pooled.fileMeans.push_back(*fileMean);
            values.insert(values.end(), fileValues.begin(), fileValues.end());
            numerators.insert(numerators.end(), fileNumerators.begin(), fileNumerators.end());
            denominators.insert(denominators.end(), fileDenominators.begin(),
                                fileDenominators.end());
        }
        pooled.beats = static_cast<int>(values.size());
        // For a ratio only the mean comes from the parts; SD and median come from the beats' own
        // values.
        pooled.mean = meanOf(columns[k], values, numerators, denominators);
        pooled.sd = standardDeviation(values);
        // Gives `values` away, so the count, mean and SD have to be taken before it.
        pooled.median = median(std::move(values));
        pool.values.push_back(std::move(pooled));
    }
    return pool;
}

double pooledCycleMs(const std::vector<FileBeats>& all, const std::vector<std::size_t>& files) {
    std::vector<double> rrs;
    for (const std::size_t f : files)
        rrs.insert(rrs.end(), all[f].rrMs.begin(), all[f].rrMs.end());
    return median(rrs).value_or(kDefaultCycleMs);
}

}  // namespace examview
