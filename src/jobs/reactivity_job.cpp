#include "jobs/reactivity_job.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>

#include "beats/averaged_beat.h"
#include "exam/shown_text.h"
#include "jobs/beats_job.h"
#include "jobs/in_threads.h"
#include "numeric/number_text.h"
#include "reactivity/record_kind.h"
#include "sheets/calibration_matching.h"

namespace examview {

namespace {

// The rows of each key that `keyOf` gives them, the keys in the order the sheet first names them.
struct Groups {
    std::vector<std::string> keys;
    std::vector<std::vector<std::size_t>> rows;
};

Groups groupedBy(const ReactivitySheet& sheet, const std::vector<std::size_t>& rows,
                 const std::string ReactivityRow::*keyOf) {
    Groups groups;
    std::unordered_map<std::string, std::size_t> indexOf;
    for (const std::size_t r : rows) {
        const std::string& key = sheet.rows[r].*keyOf;
        const auto [found, added] = indexOf.emplace(key, groups.keys.size());
        if (added) {
            groups.keys.push_back(key);
            groups.rows.emplace_back();
        }
        groups.rows[found->second].push_back(r);
    }
    return groups;
}

std::vector<std::size_t> allRows(const ReactivitySheet& sheet) {
    std::vector<std::size_t> rows(sheet.rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r)
        rows[r] = r;
    return rows;
}

std::string lineOf(const ReactivitySheet& sheet, std::size_t row) {
    return shownInMessage(sheet.name) + " line " + std::to_string(sheet.rows[row].row.line);
}

// Each row's rate, and that the sheet can be compared: every person has the baseline, and a
// person's condition has one rate.
std::vector<double> checkedRates(const ReactivitySheet& sheet, const ReactivitySettings& settings) {
    std::vector<std::string> reasons;
    std::vector<double> rates;
    for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
        const std::optional<double> rate =
            sheet.rows[r].row.rateHz ? sheet.rows[r].row.rateHz : settings.rateHz;
        if (!rate) {
            reasons.push_back(lineOf(sheet, r) +
                              ": no rate, in the row or given for the rows without one");
        }
        rates.push_back(rate.value_or(0.0));
    }
    const Groups persons = groupedBy(sheet, allRows(sheet), &ReactivityRow::person);
    for (std::size_t p = 0; p < persons.keys.size(); ++p) {
        const std::string& person = persons.keys[p];
        std::map<std::string, std::size_t> firstOf;  // condition: its first row
        for (const std::size_t r : persons.rows[p]) {
            const ReactivityRow& row = sheet.rows[r];
            const auto [first, added] = firstOf.emplace(row.condition, r);
            if (!added && rates[first->second] != rates[r] && rates[r] > 0 &&
                rates[first->second] > 0) {
                reasons.push_back(lineOf(sheet, r) + ": " + shownInMessage(person) + ", " +
                                  shownInMessage(row.condition) + " at " + numberText(rates[r]) +
                                  " Hz, line " +
                                  std::to_string(sheet.rows[first->second].row.line) + " at " +
                                  numberText(rates[first->second]) +
                                  " Hz: the beats of one condition are pooled at one rate");
                first->second = r;  // one line per change of rate
            }
        }
        if (firstOf.count(settings.baseline) == 0) {
            reasons.push_back(shownInMessage(sheet.name) + ": " + shownInMessage(person) +
                              " has no row of the baseline " + shownInMessage(settings.baseline));
        }
    }
    if (!reasons.empty())
        throw ReactivityError(reasons);
    return rates;
}

struct FileRun {
    bool padded = false;
    std::string error;
    // The record (its ECG and dZ/dt), held until its condition's averaged beat is made.
    std::shared_ptr<const ExamRecord> record;
};

// A person's condition: its files in the sheet's order, pooled once the last is analysed.
struct ConditionGroup {
    std::size_t person;
    std::string condition;
    std::vector<std::size_t> files;
    std::optional<ConditionPool> pool;
    std::vector<std::string> reasons;
};

std::string namedWarning(const std::string& file, const std::string& warning) {
    return shownInMessage(file) + ": " + warning;
}

// The pool of `group`, its averaged beat over the records its files hold, and what keeps it
// from being compared; the records are let go.
void poolGroup(ConditionGroup& group, const std::string& person,
               const std::vector<FileBeats>& fileBeats, std::vector<FileRun>& runs,
               const std::vector<std::string>& files, const BeatOptions& options) {
    const std::vector<std::size_t>& rows = group.files;
    if (std::any_of(rows.begin(), rows.end(), [&](std::size_t r) { return !runs[r].record; }))
        return;  // a file failed, and says so
    const std::string what = shownInMessage(person) + ", " + shownInMessage(group.condition);
    const auto padded =
        std::find_if(rows.begin(), rows.end(), [&](std::size_t r) { return runs[r].padded; });
    const auto raw =
        std::find_if(rows.begin(), rows.end(), [&](std::size_t r) { return !runs[r].padded; });
    if (padded != rows.end() && raw != rows.end()) {
        group.reasons.push_back(what + ": " + shownInMessage(files[*padded]) + " ends in " +
                                std::to_string(kMinPaddingSamples) +
                                " or more samples of one value, as a record of averaged beats "
                                "does, and " +
                                shownInMessage(files[*raw]) +
                                " does not: averaged beats are not pooled with raw beats");
    }
    ConditionPool pool = poolCondition(group.condition, fileBeats, rows);
    if (pool.beatsUsed == 0) {
        group.reasons.push_back(what + ": no accepted beat in " + std::to_string(rows.size()) +
                                (rows.size() == 1 ? " file" : " files"));
    }
    BeatAverager averager(pooledCycleMs(fileBeats, rows), pool.rateHz, options);
    for (const std::size_t r : rows) {
        averager.add(fileBeats[r].acceptedR, runs[r].record->Channel1, runs[r].record->Channel2);
        runs[r].record.reset();
    }
    pool.average = averager.finish();
    group.pool = std::move(pool);
}

// The changes of person `person`'s conditions against its baseline, groups[first]; none when a
// condition has no pool (a file failed, and says so).
std::vector<ConditionChange> changesOf(const std::vector<ConditionGroup>& groups, std::size_t first,
                                       std::size_t person) {
    std::vector<ConditionChange> changes;
    for (std::size_t g = first; g < groups.size() && groups[g].person == person; ++g) {
        if (!groups[g].pool)
            return {};
        if (g > first)
            changes.push_back(changeFrom(*groups[first].pool, *groups[g].pool));
    }
    return changes;
}

}  // namespace

std::vector<std::string> warningLines(const ReactivityOutcome& outcome,
                                      const std::function<std::string(const Reason&)>& reasonText) {
    std::vector<std::string> lines;
    for (std::size_t r = 0; r < outcome.warnings.size(); ++r) {
        for (const std::string& text : outcome.warnings[r].texts(reasonText))
            lines.push_back(namedWarning(outcome.result.files[r], "warning: " + text));
    }
    return lines;
}

ReactivityOutcome runReactivity(const ReactivitySheet& sheet, const ReactivitySettings& settings) {
    const std::vector<double> rates = checkedRates(sheet, settings);
    ReactivityOutcome outcome;
    ReactivityResult& result = outcome.result;
    result.baseline = settings.baseline;
    result.files = filesOf(sheet);
    const std::size_t count = sheet.rows.size();

    // Each person's conditions, the baseline first, then as the sheet first names them.
    const Groups conditions = groupedBy(sheet, allRows(sheet), &ReactivityRow::condition);
    std::vector<std::string> ordered{settings.baseline};
    for (const std::string& condition : conditions.keys) {
        if (condition != settings.baseline)
            ordered.push_back(condition);
    }
    const Groups persons = groupedBy(sheet, allRows(sheet), &ReactivityRow::person);
    std::vector<ConditionGroup> groups;
    for (std::size_t p = 0; p < persons.keys.size(); ++p) {
        const Groups own = groupedBy(sheet, persons.rows[p], &ReactivityRow::condition);
        for (const std::string& condition : ordered) {
            const auto at = std::find(own.keys.begin(), own.keys.end(), condition);
            if (at != own.keys.end()) {
                groups.push_back({p,
                                  condition,
                                  own.rows[static_cast<std::size_t>(at - own.keys.begin())],
                                  std::nullopt,
                                  {}});
            }
        }
    }
    // The files run condition by condition, and a condition's records are held only until its
    // last file is analysed: few are held at once, and none is read twice.
    std::vector<std::size_t> order;
    std::vector<std::size_t> groupOf(count);
    std::vector<std::atomic<std::size_t>> left(groups.size());
    for (std::size_t g = 0; g < groups.size(); ++g) {
        order.insert(order.end(), groups[g].files.begin(), groups[g].files.end());
        for (const std::size_t r : groups[g].files)
            groupOf[r] = g;
        left[g] = groups[g].files.size();
    }
    // A person's changes are made as soon as its last condition is pooled, on that thread.
    std::vector<std::size_t> firstGroup(persons.keys.size(), groups.size());
    std::vector<std::atomic<std::size_t>> groupsLeft(persons.keys.size());
    for (std::size_t g = groups.size(); g-- > 0;) {
        firstGroup[groups[g].person] = g;
        ++groupsLeft[groups[g].person];
    }
    std::vector<std::vector<ConditionChange>> changes(persons.keys.size());
    std::vector<FileRun> runs(count);
    std::vector<FileBeats> fileBeats(count);
    outcome.warnings.resize(count);
    inThreads(count, settings.jobs, [&](std::size_t i, std::size_t) {
        const std::size_t r = order[i];
        const CalibrationRow& row = sheet.rows[r].row;
        FileRun& run = runs[r];
        BeatsOutcome beats;
        try {
            beatsJob(JobInput::atPath(row.file),
                     FileOptions{rates[r], withRow(settings.calibration, row), settings.beat,
                                 settings.corrections},
                     beats);
            const ExamRecord& record = *beats.record;
            run.padded = looksPadded(record);
            fileBeats[r] = fileBeatsOf(beats.beats->analysis, r);
            run.record = beats.record;
        } catch (const std::exception& error) {
            run.error = namedWarning(row.file, error.what());
        }
        // What was found before a failure is said too.
        outcome.warnings[r] = std::move(beats.warnings);
        ConditionGroup& group = groups[groupOf[r]];
        if (--left[groupOf[r]] != 0)
            return;
        try {
            poolGroup(group, persons.keys[group.person], fileBeats, runs, result.files,
                      settings.beat);
            if (--groupsLeft[group.person] == 0) {
                changes[group.person] = changesOf(groups, firstGroup[group.person], group.person);
            }
        } catch (const std::exception& error) {
            group.reasons.push_back(error.what());
        }
    });
    std::vector<std::string> reasons;
    for (std::size_t r = 0; r < count; ++r) {
        if (!runs[r].error.empty())
            reasons.push_back(runs[r].error);
    }
    if (reasons.empty()) {
        for (const ConditionGroup& group : groups)
            reasons.insert(reasons.end(), group.reasons.begin(), group.reasons.end());
    }
    if (!reasons.empty())
        throw ReactivityError(reasons);
    result.fileBeats = std::move(fileBeats);
    for (const std::string& person : persons.keys)
        result.persons.push_back({person, {}, {}});
    for (ConditionGroup& group : groups)
        result.persons[group.person].conditions.push_back(std::move(*group.pool));
    for (std::size_t p = 0; p < persons.keys.size(); ++p)
        result.persons[p].changes = std::move(changes[p]);
    for (std::size_t c = 1; c < ordered.size(); ++c) {
        std::vector<PersonChange> changes;
        for (const PersonReactivity& person : result.persons) {
            for (const ConditionChange& change : person.changes) {
                if (change.condition == ordered[c])
                    changes.push_back({person.person, &change});
            }
        }
        result.across.push_back(acrossPersons(ordered[c], changes));
    }
    return outcome;
}

}  // namespace examview
