#include "jobs/reactivity_job.h"

#include <gtest/gtest.h>

#include <cmath>

#include "reactivity/reactivity_values.h"
#include "reactivity/record_kind.h"
#include "synthetic_beats.h"
#include "temp_folder.h"

namespace examview {
namespace {

using testing::SyntheticBeats;
using testing::TempFolder;

// Eight beats of `rrMs` each, R to B `rbMs`, B to X `lvetMs`, at 1000 Hz.
SyntheticBeats beatsOf(double rrMs, double rbMs, double lvetMs) {
    SyntheticBeats beats;
    beats.rrMs.assign(7, rrMs);
    beats.pepMs = rbMs;
    beats.rcMs = rbMs + 80.0;
    beats.lvetMs = lvetMs;
    return beats;
}

struct Recording {
    std::string name;
    std::string person;
    std::string condition;
    SyntheticBeats beats;
};

// The recordings written into `folder`, and the sheet that names them.
ReactivitySheet sheetOf(const TempFolder& folder, const std::vector<Recording>& recordings,
                        const std::string& extraHeader = "", const std::string& extraCell = "") {
    std::string text = "file,person,condition" + extraHeader + "\n";
    for (const Recording& recording : recordings) {
        recording.beats.builder().examinationHeader().writeTo(folder.path(recording.name));
        text += folder.path(recording.name) + "," + recording.person + "," + recording.condition +
                extraCell + "\n";
    }
    return parseReactivitySheet(text, "sheet.csv");
}

ReactivitySettings settingsAt(double rateHz) {
    ReactivitySettings settings;
    settings.baseline = "rest";
    settings.rateHz = rateHz;
    settings.corrections = "none";
    settings.jobs = 3;
    return settings;
}

const PooledValue& valueOf(const ConditionPool& pool, const char* name) {
    return pool.values[reactivityValueIndex(name)];
}

const ValueChange& changeOf(const ConditionChange& change, const char* name) {
    return change.values[reactivityValueIndex(name)];
}

// Two files a condition: at rest B made 100 and 104 ms after R, under the task 80 and 84 ms, LVET
// 300 then 280 ms, RR 800 ms (75/min) then 750 ms (80/min). The analysis finds each B 1 ms
// before its notch: R to B 99 and 103 ms, then 79 and 83 ms. By hand: R to B falls by 20 ms
// (-19.8 % of 101); the file means spread alike (variance 8), so the standard
// error is sqrt(8/2 + 8/2) = 2.828427 on Welch's 2 degrees of freedom, t = 4.302653: -20 ±
// 12.169740. The heart rates do not spread between files: their interval is the change itself.
TEST(ReactivityJobTest, WorkedExampleOfTwoConditions) {
    TempFolder folder;
    const ReactivitySheet sheet = sheetOf(folder, {{"r1.dat", "P", "rest", beatsOf(800, 100, 300)},
                                                   {"t1.dat", "P", "task", beatsOf(750, 80, 280)},
                                                   {"r2.dat", "P", "rest", beatsOf(800, 104, 300)},
                                                   {"t2.dat", "P", "task", beatsOf(750, 84, 280)}});
    const ReactivityResult result = runReactivity(sheet, settingsAt(1000)).result;
    ASSERT_EQ(result.persons.size(), 1u);
    const PersonReactivity& person = result.persons[0];
    ASSERT_EQ(person.conditions.size(), 2u);
    const ConditionPool& rest = person.conditions[0];
    const ConditionPool& task = person.conditions[1];
    EXPECT_EQ(rest.condition, "rest");
    EXPECT_EQ(rest.files, (std::vector<std::size_t>{0, 2}));
    EXPECT_EQ(task.files, (std::vector<std::size_t>{1, 3}));
    EXPECT_EQ(rest.beatsUsed + rest.beatsSetAside, 16);
    EXPECT_EQ(*valueOf(rest, "rb_ms").mean, 101.0);
    EXPECT_EQ(*valueOf(rest, "rb_ms").median, 101.0);
    EXPECT_NEAR(*valueOf(rest, "rb_ms").sd, 2.065591, 1e-6);  // 8 beats each of 99 and 103
    EXPECT_EQ(*valueOf(task, "rb_ms").mean, 81.0);
    EXPECT_EQ(*valueOf(rest, "pep_ms").mean, 130.0);
    EXPECT_EQ(*valueOf(task, "pep_ms").mean, 110.0);
    EXPECT_NEAR(*valueOf(rest, "hr_bpm").mean, 75.0, 1e-9);
    EXPECT_NEAR(*valueOf(task, "hr_bpm").mean, 80.0, 1e-9);
    EXPECT_EQ(*valueOf(rest, "lvet_ms").mean, 300.0);
    EXPECT_EQ(*valueOf(task, "lvet_ms").mean, 281.0);
    // The averaged beat of all the condition's beats, over both files.
    EXPECT_EQ(rest.average.beatsUsed, rest.beatsUsed);
    EXPECT_EQ(task.average.beatsUsed, task.beatsUsed);
    ASSERT_TRUE(rest.average.bMs);
    EXPECT_GE(*rest.average.bMs, 99.0);
    EXPECT_LE(*rest.average.bMs, 103.0);

    ASSERT_EQ(person.changes.size(), 1u);
    const ValueChange& rb = changeOf(person.changes[0], "rb_ms");
    EXPECT_EQ(*rb.change, -20.0);
    EXPECT_NEAR(*rb.percent, -19.801980, 1e-6);
    ASSERT_TRUE(rb.interval);
    EXPECT_NEAR(rb.interval->low, -32.169740, 1e-5);
    EXPECT_NEAR(rb.interval->high, -7.830260, 1e-5);
    EXPECT_NEAR(*rb.interval->degreesOfFreedom, 2.0, 1e-9);
    const ValueChange& hr = changeOf(person.changes[0], "hr_bpm");
    EXPECT_NEAR(*hr.change, 5.0, 1e-9);
    ASSERT_TRUE(hr.interval);
    EXPECT_NEAR(hr.interval->low, 5.0, 1e-9);
    EXPECT_FALSE(hr.interval->degreesOfFreedom);
    // PEP/LVET as the ratio of the means, each condition's: 110/281 - 130/300.
    EXPECT_NEAR(*valueOf(rest, "pep_lvet_ratio").mean, 0.433333, 1e-6);
    EXPECT_NEAR(*changeOf(person.changes[0], "pep_lvet_ratio").change, -0.041874, 1e-6);
    // Uncalibrated: no stroke volume, no change of it, and why.
    EXPECT_FALSE(valueOf(rest, "sv_kubicek_ml").mean);
    EXPECT_FALSE(changeOf(person.changes[0], "sv_kubicek_ml").change);
    EXPECT_EQ(changeOf(person.changes[0], "sv_kubicek_ml").noInterval, "no value in rest");
}

// One file in a condition: the change, without an interval, and why; two persons: their changes
// across, without an interval; three: the mean change with its t interval.
TEST(ReactivityJobTest, IntervalsNeedTwoFilesAndThreePersons) {
    TempFolder folder;
    std::vector<Recording> recordings;
    const double taskRb[] = {90, 86, 82};
    for (int p = 0; p < 3; ++p) {
        const std::string person = "P" + std::to_string(p + 1);
        recordings.push_back({person + "r.dat", person, "rest", beatsOf(800, 100, 300)});
        recordings.push_back({person + "t.dat", person, "task", beatsOf(800, taskRb[p], 300)});
    }
    const ReactivityResult three =
        runReactivity(sheetOf(folder, recordings), settingsAt(1000)).result;
    ASSERT_EQ(three.persons.size(), 3u);
    const ValueChange& one = changeOf(three.persons[0].changes[0], "rb_ms");
    EXPECT_EQ(*one.change, -10.0);
    EXPECT_FALSE(one.interval);
    EXPECT_EQ(one.noInterval, "fewer than 2 files with a value in rest");
    ASSERT_EQ(three.across.size(), 1u);
    const AcrossValue& across = three.across[0].values[reactivityValueIndex("rb_ms")];
    // Changes -10, -14, -18: mean -14, SD 4, t(2) 4.302653 x 4 / sqrt(3) = 9.936551.
    EXPECT_EQ(across.persons, (std::vector<std::string>{"P1", "P2", "P3"}));
    EXPECT_EQ(*across.mean, -14.0);
    EXPECT_EQ(*across.sd, 4.0);
    ASSERT_TRUE(across.interval);
    EXPECT_NEAR(across.interval->low, -23.936551, 1e-5);
    EXPECT_NEAR(across.interval->high, -4.063449, 1e-5);

    recordings.resize(4);
    const ReactivityResult two =
        runReactivity(sheetOf(folder, recordings), settingsAt(1000)).result;
    const AcrossValue& fewer = two.across[0].values[reactivityValueIndex("rb_ms")];
    EXPECT_EQ(fewer.changes, (std::vector<double>{-10.0, -14.0}));
    EXPECT_FALSE(fewer.interval);
    EXPECT_EQ(fewer.noInterval, "fewer than 3 persons with a change");
}

// The record's last `held` samples of channels 1 and 2 hold one value, as a record padded after
// its averaged beats does.
testing::RecordBuilder paddedBuilder(const SyntheticBeats& beats, int held) {
    testing::RecordBuilder builder = beats.builder().examinationHeader();
    for (int k = kSamplesPerChannel - held + 1; k <= kSamplesPerChannel; ++k)
        builder.sample(1, k, 7).sample(2, k, -3);
    // The sample before differs, so that exactly `held` are held.
    builder.sample(1, kSamplesPerChannel - held, 8).sample(2, kSamplesPerChannel - held, -2);
    return builder;
}

TEST(RecordKindTest, APaddedRecordHoldsItsLastValueOnBothChannels) {
    const SyntheticBeats beats = beatsOf(800, 100, 300);
    EXPECT_FALSE(looksPadded(paddedBuilder(beats, kMinPaddingSamples - 1).record()));
    EXPECT_TRUE(looksPadded(paddedBuilder(beats, kMinPaddingSamples).record()));
    // One channel held is no padding: these beats' dZ/dt rests at 0 after the last beat, their
    // ECG wanders on.
    EXPECT_EQ(heldEndSamples(beats.builder().record()), 3);
    EXPECT_FALSE(looksPadded(beats.builder().record()));
}

// Each fault of the input is a reason of its own, and no result is given: a condition without
// an accepted beat, a person without the baseline, rates mixed within a condition, a row without
// a rate, a file that cannot be read, averaged beats beside raw ones.
TEST(ReactivityJobTest, RefusesWhatCannotBeCompared) {
    TempFolder folder;
    const SyntheticBeats beats = beatsOf(800, 100, 300);
    for (const char* name : {"rest.dat", "rest2.dat", "task.dat"})
        beats.builder().examinationHeader().writeTo(folder.path(name));
    testing::RecordBuilder().examinationHeader().writeTo(folder.path("flat.dat"));
    paddedBuilder(beats, kMinPaddingSamples).writeTo(folder.path("averaged.dat"));
    paddedBuilder(beats, kMinPaddingSamples).writeTo(folder.path("averaged2.dat"));
    const std::string d = folder.path("");
    const struct {
        const char* what;
        std::string sheet;
        std::optional<double> rateHz;
        std::vector<std::string> reasons;
    } cases[] = {
        {"no accepted beat",
         "file,person,condition\n" + d + "rest.dat,P,rest\n" + d + "flat.dat,P,task\n",
         1000,
         {"P, task: no accepted beat in 1 file"}},
        {"no baseline",
         "file,person,condition\n" + d + "rest.dat,P,rest\n" + d + "task.dat,Q,task\n" + d +
             "rest2.dat,R,Rest\n",
         1000,
         {"sheet.csv: Q has no row of the baseline rest",
          "sheet.csv: R has no row of the baseline rest"}},
        {"mixed rates",
         "file,person,condition,rate\n" + d + "rest.dat,P,rest,1000\n" + d +
             "rest2.dat,P,rest,500\n" + d + "task.dat,P,task,\n",
         1000,
         {"sheet.csv line 3: P, rest at 500 Hz, line 2 at 1000 Hz: the beats of one condition "
          "are pooled at one rate"}},
        {"no rate",
         "file,person,condition,rate\n" + d + "rest.dat,P,rest,1000\n" + d + "task.dat,P,task,\n",
         std::nullopt,
         {"sheet.csv line 3: no rate, in the row or given for the rows without one"}},
        {"a file that cannot be read",
         "file,person,condition\n" + d + "rest.dat,P,rest\n" + d + "gone.dat,P,task\n",
         1000,
         {d + "gone.dat: File not found"}},
        {"averaged beside raw",
         "file,person,condition\n" + d + "averaged.dat,P,rest\n" + d + "rest.dat,P,rest\n" + d +
             "task.dat,P,task\n",
         1000,
         {"P, rest: " + d +
          "averaged.dat ends in 100 or more samples of one value, as a record "
          "of averaged beats does, and " +
          d +
          "rest.dat does not: averaged beats are not "
          "pooled with raw beats"}},
    };
    for (const auto& c : cases) {
        ReactivitySettings settings = settingsAt(1000);
        settings.rateHz = c.rateHz;
        try {
            runReactivity(parseReactivitySheet(c.sheet, "sheet.csv"), settings);
            ADD_FAILURE() << c.what;
        } catch (const ReactivityError& error) {
            EXPECT_EQ(error.reasons(), c.reasons) << c.what;
        }
    }
    // Averaged beats pool with averaged beats.
    const ReactivityOutcome averaged =
        runReactivity(parseReactivitySheet("file,person,condition\n" + d + "averaged.dat,P,rest\n" +
                                               d + "averaged2.dat,P,task\n",
                                           "sheet.csv"),
                      settingsAt(1000));
    EXPECT_EQ(averaged.result.persons.size(), 1u);
}

}  // namespace
}  // namespace examview
