#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "beats/beat_analysis.h"
#include "reactivity/t_intervals.h"

namespace examview {

// What the reactivity keeps of one file's beat analysis: its accepted beats' R and values, and
// how many beats were set aside. The values are by reactivityValues(), one per accepted beat.
struct FileBeats {
    std::size_t row = 0;  // of the sheet
    double rateHz = 0.0;
    int setAside = 0;
    std::vector<int> acceptedR;  // 0-based sample indices
    std::vector<std::vector<std::optional<double>>> values;
    // For a ratio: its parts, per accepted beat, where the beat has both (else empty).
    std::vector<std::vector<std::optional<double>>> numerators;
    std::vector<std::vector<std::optional<double>>> denominators;
    std::vector<double> rrMs;  // of the accepted beats that have one
};

FileBeats fileBeatsOf(const BeatAnalysis& analysis, std::size_t row);

// One value over the beats of a condition: the number of beats that have it, their mean (a
// ratio's: the ratio of its parts' means), SD and median, and the mean of each file that has
// any (the unit of the intervals: beats within a record follow each other with breathing).
struct PooledValue {
    int beats = 0;
    std::optional<double> mean;
    std::optional<double> sd;
    std::optional<double> median;
    std::vector<double> fileMeans;
};

// A person's recordings of one condition, their accepted beats pooled.
struct ConditionPool {
    std::string condition;
    std::vector<std::size_t> files;  // of the run's FileBeats, in the sheet's order
    int beatsUsed = 0;
    int beatsSetAside = 0;
    double rateHz = 0.0;
    std::vector<PooledValue> values;  // by reactivityValues()
    AveragedBeat average;             // over every accepted beat of its files
};

// The pool of `files` (their values; not yet the averaged beat) under `condition`.
ConditionPool poolCondition(const std::string& condition, const std::vector<FileBeats>& all,
                            const std::vector<std::size_t>& files);

// The RR interval the pooled beats' averaged beat is cut to: their median, else the default.
double pooledCycleMs(const std::vector<FileBeats>& all, const std::vector<std::size_t>& files);

}  // namespace examview
