#include "jobs/reactivity_job.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "beats/averaged_beat.h"
#include "corrections/corrected_beats.h"
#include "exam/examination_check.h"
#include "exam/shown_text.h"
#include "numeric/number_text.h"
#include "reactivity/record_kind.h"
#include "sheets/calibration_matching.h"

namespace examview {

namespace {

// The first-seen order of the keys that `keyOf` gives the rows.
std::vector<std::string> inOrder(const ReactivitySheet& sheet,
                                 const std::function<std::string(const ReactivityRow&)>& keyOf) {
    std::vector<std::string> keys;
    for (const ReactivityRow& row : sheet.rows) {
        const std::string key = keyOf(row);
        if (std::find(keys.begin(), keys.end(), key) == keys.end())
            keys.push_back(key);
    }
    return keys;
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
    const std::vector<std::string> persons =
        inOrder(sheet, [](const ReactivityRow& row) { return row.person; });
    for (const std::string& person : persons) {
        std::map<std::string, std::size_t> firstOf;  // condition: its first row
        for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
            const ReactivityRow& row = sheet.rows[r];
            if (row.person != person)
                continue;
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

// Runs `work` on 0 .. count-1, `jobs` at a time.
void onThreads(std::size_t count, unsigned jobs, const std::function<void(std::size_t)>& work) {
    std::atomic<std::size_t> next{0};
    const auto worker = [&] {
        for (std::size_t i = next++; i < count; i = next++)
            work(i);
    };
    const unsigned extra = std::min<std::size_t>(std::max(jobs, 1u), count) - 1;
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < extra && count > 0; ++t)
        threads.emplace_back(worker);
    worker();
    for (std::thread& thread : threads)
        thread.join();
}

struct FileRun {
    std::optional<FileBeats> beats;
    bool padded = false;
    std::string error;
    std::vector<std::string> warnings;
};

std::string namedWarning(const std::string& file, const std::string& warning) {
    return shownInMessage(file) + ": " + warning;
}

}  // namespace

ReactivityResult runReactivity(const ReactivitySheet& sheet, const ReactivitySettings& settings) {
    const std::vector<double> rates = checkedRates(sheet, settings);
    ReactivityResult result;
    result.baseline = settings.baseline;
    result.files = filesOf(sheet);
    const std::size_t count = sheet.rows.size();
    std::vector<FileRun> runs(count);
    onThreads(count, settings.jobs, [&](std::size_t r) {
        const CalibrationRow& row = sheet.rows[r].row;
        FileRun& run = runs[r];
        try {
            const ExamRecord record = readExamination(row.file, run.warnings);
            run.padded = looksPadded(record);
            const CorrectedBeats beats =
                analyzeCorrected(record, row.file, rates[r], withRow(settings.calibration, row),
                                 settings.beat, settings.corrections);
            for (const std::string& warning : beats.outcomeWarnings())
                run.warnings.push_back(warning);
            run.beats = fileBeatsOf(beats.analysis, r);
        } catch (const std::exception& error) {
            run.error = namedWarning(row.file, error.what());
        }
    });
    std::vector<std::string> reasons;
    for (std::size_t r = 0; r < count; ++r) {
        for (const std::string& warning : runs[r].warnings)
            result.warnings.push_back(namedWarning(result.files[r], "warning: " + warning));
        if (!runs[r].error.empty())
            reasons.push_back(runs[r].error);
    }
    if (!reasons.empty())
        throw ReactivityError(reasons);
    for (FileRun& run : runs)
        result.fileBeats.push_back(std::move(*run.beats));

    const std::vector<std::string> conditions =
        inOrder(sheet, [](const ReactivityRow& row) { return row.condition; });
    std::vector<std::string> ordered{settings.baseline};
    for (const std::string& condition : conditions) {
        if (condition != settings.baseline)
            ordered.push_back(condition);
    }
    for (const std::string& person :
         inOrder(sheet, [](const ReactivityRow& row) { return row.person; })) {
        PersonReactivity reactivity;
        reactivity.person = person;
        for (const std::string& condition : ordered) {
            std::vector<std::size_t> files;
            for (std::size_t r = 0; r < count; ++r) {
                if (sheet.rows[r].person == person && sheet.rows[r].condition == condition)
                    files.push_back(r);
            }
            if (files.empty())
                continue;
            const std::string what = shownInMessage(person) + ", " + shownInMessage(condition);
            const auto padded = std::find_if(files.begin(), files.end(),
                                             [&](std::size_t r) { return runs[r].padded; });
            const auto raw = std::find_if(files.begin(), files.end(),
                                          [&](std::size_t r) { return !runs[r].padded; });
            if (padded != files.end() && raw != files.end()) {
                reasons.push_back(what + ": " + shownInMessage(result.files[*padded]) +
                                  " ends in " + std::to_string(kMinPaddingSamples) +
                                  " or more samples of one value, as a record of averaged beats "
                                  "does, and " +
                                  shownInMessage(result.files[*raw]) +
                                  " does not: averaged beats are not pooled with raw beats");
            }
            ConditionPool pool = poolCondition(condition, result.fileBeats, files);
            if (pool.beatsUsed == 0) {
                reasons.push_back(what + ": no accepted beat in " + std::to_string(files.size()) +
                                  (files.size() == 1 ? " file" : " files"));
            }
            reactivity.conditions.push_back(std::move(pool));
        }
        result.persons.push_back(std::move(reactivity));
    }
    if (!reasons.empty())
        throw ReactivityError(reasons);

    // The averaged beat of each condition over all its beats: its files read again, so that no
    // more than `jobs` records are held at once.
    std::vector<std::pair<ConditionPool*, BeatAverager>> averagers;
    std::vector<std::size_t> averagerOf(count);
    for (PersonReactivity& person : result.persons) {
        for (ConditionPool& pool : person.conditions) {
            for (const std::size_t f : pool.files)
                averagerOf[f] = averagers.size();
            averagers.emplace_back(&pool, BeatAverager(pooledCycleMs(result.fileBeats, pool.files),
                                                       pool.rateHz, settings.beat));
        }
    }
    std::mutex averaging;
    std::vector<std::string> rereadErrors(count);
    onThreads(count, settings.jobs, [&](std::size_t r) {
        try {
            std::vector<std::string> unused;
            const ExamRecord record = readExamination(result.files[r], unused);
            const std::lock_guard<std::mutex> lock(averaging);
            averagers[averagerOf[r]].second.add(result.fileBeats[r].acceptedR, record.Channel1,
                                                record.Channel2);
        } catch (const std::exception& error) {
            rereadErrors[r] = namedWarning(result.files[r], error.what());
        }
    });
    for (const std::string& error : rereadErrors) {
        if (!error.empty())
            reasons.push_back(error);
    }
    if (!reasons.empty())
        throw ReactivityError(reasons);
    for (auto& [pool, averager] : averagers)
        pool->average = averager.finish();

    for (PersonReactivity& person : result.persons) {
        for (std::size_t c = 1; c < person.conditions.size(); ++c)
            person.changes.push_back(changeFrom(person.conditions[0], person.conditions[c]));
    }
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
    return result;
}

}  // namespace examview
