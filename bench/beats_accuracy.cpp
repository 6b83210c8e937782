// The beat analysis against the experts. For every shared file with expert points, per person,
// per sampling rate (as recorded, and decimated to 500 and 250 Hz, every phase of the decimation)
// and per B rule: how many expert points were found, and the median, mean absolute error (MAE),
// bias (mean of found minus expert) and worst error in ms of Q, B, C, X, PEP (Q to B), LVET (B
// to X) and R. Then, for every file, the beats found and how many were set aside.
//
//   build/release/bench/beats_accuracy [DATA_FOLDER]
//
// DATA_FOLDER holds icg/ (1000 Hz, expert R, B, C, X) and icg-500hz/ (500 Hz, expert Q and B);
// default: the shared data beside the project.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "beats/beat_analysis.h"
#include "degraded_records.h"
#include "exam/exam_file.h"
#include "expert_points.h"

namespace examview {
namespace {

// Every `factor`-th sample from `phase`, the rest held at the last one.
Channel decimated(const Channel& in, int factor, int phase) {
    Channel out;
    int k = 0;
    for (int i = phase; i < kSamplesPerChannel; i += factor)
        out.samples[static_cast<std::size_t>(k++)] = in.samples[static_cast<std::size_t>(i)];
    for (; k < kSamplesPerChannel; ++k)
        out.samples[static_cast<std::size_t>(k)] = out.samples[static_cast<std::size_t>(k - 1)];
    return out;
}

using Key = std::tuple<std::string, int, std::string, std::string>;  // person, rate, rule, point

void evaluate(const ExpertFile& file, int factor, int phase, const BeatOptions& options,
              std::map<Key, Errors>& errors, int& setAside, int& matched) {
    const ExamRecord original = readExamFile(file.path);
    ExamRecord record = original;
    record.Channel1 = decimated(original.Channel1, factor, phase);
    record.Channel2 = decimated(original.Channel2, factor, phase);
    record.Channel3 = decimated(original.Channel3, factor, phase);
    const double rateHz = file.rateHz / factor;
    const BeatAnalysis analysis = analyzeBeats(record, rateHz, {}, options);
    const double msPerOriginal = 1000.0 / file.rateHz;
    const auto foundMs = [&](std::optional<int> p) -> std::optional<double> {
        if (!p)
            return std::nullopt;
        return ((*p - 1) * factor + phase) * msPerOriginal;
    };
    const auto expertMs = [&](int p) {
        return p < 0 ? std::nullopt : std::optional<double>(p * msPerOriginal);
    };
    const auto interval = [](std::optional<double> a, std::optional<double> b) {
        return a && b ? std::optional<double>(*b - *a) : std::nullopt;
    };
    const int rate = static_cast<int>(std::lround(rateHz));
    const std::string ruleName = nameOf(options.bRule);
    std::vector<bool> used(analysis.beats.size(), false);
    for (const ExpertBeat& e : file.beats) {
        const Beat* match = nullptr;
        for (std::size_t k = 0; k < analysis.beats.size() && match == nullptr; ++k) {
            const double rMs = *foundMs(analysis.beats[k].r);
            const bool near = e.r >= 0
                                  ? std::fabs(rMs - *expertMs(e.r)) <= kRMatchMs
                                  : rMs >= *expertMs(e.q) && rMs - *expertMs(e.q) <= kQToRMaxMs;
            if (!used[k] && near) {
                used[k] = true;
                match = &analysis.beats[k];
            }
        }
        const auto add = [&](const char* point, std::optional<double> found,
                             std::optional<double> expert) {
            errors[{file.person, rate, ruleName, point}].add(found, expert);
        };
        const Beat none;
        const Beat& m = match != nullptr ? *match : none;
        // A beat the expert found unreadable (no B) may be set aside.
        if (match != nullptr && e.b >= 0) {
            ++matched;
            setAside += m.accepted ? 0 : 1;
        }
        add("R", foundMs(m.r), expertMs(e.r));
        add("Q", foundMs(m.q), expertMs(e.q));
        add("B", foundMs(m.b), expertMs(e.b));
        add("C", foundMs(m.c), expertMs(e.c));
        add("X", foundMs(m.x), expertMs(e.x));
        add("PEP", interval(foundMs(m.q), foundMs(m.b)), interval(expertMs(e.q), expertMs(e.b)));
        add("LVET", interval(foundMs(m.b), foundMs(m.x)), interval(expertMs(e.b), expertMs(e.x)));
    }
}

// Every rate and phase of every file, as the tables above take them.
template <typename Each>
void forEveryRate(const std::vector<ExpertFile>& files, Each each) {
    for (const ExpertFile& file : files) {
        for (const int factor : {1, 2, 4}) {
            if (file.rateHz / factor < 250.0)
                continue;
            for (int phase = 0; phase < factor; ++phase)
                each(file, factor, phase);
        }
    }
}

// A constant of the default rule chosen by leaving one person out: on the other persons, of the
// values at which, at every rate, B is found as often as at the reference value (the rule without
// what the constant adds) and its clean MAE stays within 0.3 ms of it, those at which B's MAE
// under noise (the mean of the persons') lies within 0.1 ms of the least, and of them the largest
// (the longest wait before C, the highest bar of noise: the least change to the rule); then the
// left-out person's B MAE at it, at every rate and under noise. Each cell: MAE in ms (beats
// found).
constexpr double kAllowedWorseMs = 0.3;
// Noisy MAEs closer than this are taken as equal: five draws of each noise do not tell them apart.
constexpr double kNoisyEqualMs = 0.1;
// A bar that no noise passes: the averaged beat never guides B.
constexpr double kNoGuide = INFINITY;
constexpr int kNoiseDraws = 5;

// B's errors against the expert in `file` resampled to 250 Hz, with white and with 50 Hz noise
// of 10, 20 and 30 % of the beats' B-to-C height, kNoiseDraws draws of each from fixed seeds.
Errors noisyBErrors(const ExpertFile& file, const BeatOptions& options) {
    constexpr double kRateHz = 250.0;
    const Prepared p = prepared(file, kRateHz);
    const double height = medianBToCHeight(analyzeBeats(p.record, kRateHz, {}, options), p.record);
    PointErrors errors;
    unsigned seed = 1;
    for (const Noise noise : {Noise::kWhite, Noise::kMains}) {
        for (const double fraction : {0.1, 0.2, 0.3}) {
            for (int draw = 0; draw < kNoiseDraws; ++draw) {
                ExamRecord record = p.record;
                record.Channel2 = withNoise(p.record.Channel2, noise, fraction * height, kRateHz,
                                            p.recorded, seed++);
                addErrors(file, analyzeBeats(record, kRateHz, {}, options), errors);
            }
        }
    }
    return errors.b;
}

struct Tuning {
    const char* title;
    std::vector<double> grid;  // grid[0] is the reference value
    void (*set)(BeatOptions&, double);
};

void printLeaveOneOut(const std::vector<ExpertFile>& files, const Tuning& tuning) {
    const std::vector<double>& grid = tuning.grid;
    using Row = std::pair<std::string, int>;  // person, rate
    std::map<Row, std::vector<Errors>> rows;
    std::map<std::string, std::vector<Errors>> noisy;  // by person, at 250 Hz with noise
    for (std::size_t g = 0; g < grid.size(); ++g) {
        std::map<Key, Errors> errors;
        int aside = 0;
        int matched = 0;
        BeatOptions options;
        tuning.set(options, grid[g]);
        forEveryRate(files, [&](const ExpertFile& file, int factor, int phase) {
            evaluate(file, factor, phase, options, errors, aside, matched);
        });
        for (const auto& [key, e] : errors) {
            const auto& [person, rate, rule, point] = key;
            if (point != "B")
                continue;
            std::vector<Errors>& cells = rows[{person, rate}];
            cells.resize(grid.size());
            cells[g] = e;
        }
        for (const ExpertFile& file : files) {
            std::vector<Errors>& cells = noisy[file.person];
            cells.resize(grid.size());
            cells[g].add(noisyBErrors(file, options));
        }
    }
    const auto holds = [&](const std::vector<Errors>& cells, std::size_t g) {
        return cells[g].ms.size() == cells[0].ms.size() &&
               cells[g].mae() <= cells[0].mae() + kAllowedWorseMs;
    };
    std::map<std::string, std::size_t> chosen;  // by the person left out
    for (const auto& [person, unused] : noisy) {
        const auto allowed = [&](std::size_t g) {
            for (const auto& [other, others] : rows) {
                if (other.first != person && !holds(others, g))
                    return false;
            }
            return true;
        };
        const auto noisyMae = [&](std::size_t g) {
            double sum = 0.0;
            int persons = 0;
            for (const auto& [other, cells] : noisy) {
                if (other != person) {
                    sum += cells[g].mae();
                    ++persons;
                }
            }
            return sum / std::max(1, persons);
        };
        double least = INFINITY;
        for (std::size_t g = 0; g < grid.size(); ++g) {
            if (allowed(g))
                least = std::min(least, noisyMae(g));
        }
        std::optional<std::size_t> best;
        for (std::size_t g = 0; g < grid.size(); ++g) {
            if (allowed(g) && noisyMae(g) <= least + kNoisyEqualMs &&
                (!best || grid[g] > grid[*best]))
                best = g;
        }
        chosen[person] = best.value_or(0);
    }
    std::printf("\nLeaving one person out: %s; B MAE in ms (beats found)\n%-14s", tuning.title,
                "person, rate");
    for (const double value : grid)
        std::printf(" %11g", value);
    std::printf("   chosen without the person: the person's B MAE\n");
    for (const auto& [row, cells] : rows) {
        std::printf("%-14s", (row.first + " " + std::to_string(row.second)).c_str());
        for (const Errors& e : cells)
            std::printf(" %5.2f (%3zu)", e.mae(), e.ms.size());
        const std::size_t g = chosen[row.first];
        std::printf("   %6g: %5.2f%s\n", grid[g], cells[g].mae(),
                    holds(cells, g) ? "" : " (worse)");
    }
    std::printf(
        "The same at 250 Hz with white and 50 Hz noise of 10, 20 and 30 %% of the B-to-C height "
        "(%d draws each), which the choice weighs\n",
        kNoiseDraws);
    for (const auto& [person, cells] : noisy) {
        std::printf("%-14s", (person + " noisy").c_str());
        for (const Errors& e : cells)
            std::printf(" %5.2f (%3zu)", e.mae(), e.ms.size());
        const std::size_t g = chosen[person];
        std::printf("   %6g: %5.2f\n", grid[g], cells[g].mae());
    }
}

int run(const std::string& folder) {
    const std::vector<ExpertFile> files = expertFiles(folder);
    if (files.empty()) {
        std::fprintf(stderr, "no expert points under %s\n", folder.c_str());
        return 1;
    }
    std::map<Key, Errors> errors;
    std::map<std::string, std::pair<int, int>> setAside;  // rule: set aside, matched
    for (const ExpertFile& file : files) {
        for (const int factor : {1, 2, 4}) {
            if (file.rateHz / factor < 250.0)
                continue;
            for (int phase = 0; phase < factor; ++phase) {
                for (std::size_t k = 0; k < bRuleNames().size(); ++k) {
                    BeatOptions options;
                    options.bRule = static_cast<BRule>(k);
                    auto& [aside, matched] = setAside[nameOf(options.bRule)];
                    evaluate(file, factor, phase, options, errors, aside, matched);
                }
            }
        }
    }
    const std::string defaultRule = nameOf(BeatOptions{}.bRule);
    std::printf("Points that do not depend on the B rule (errors in ms, found minus expert)\n");
    for (const char* point : {"R", "Q", "C", "X"}) {
        for (const auto& [key, e] : errors) {
            const auto& [person, rate, rule, p] = key;
            if (p == point && rule == defaultRule)
                e.print(std::string(point) + "  " + person + " " + std::to_string(rate) + " Hz");
        }
    }
    std::printf("\nB, PEP and LVET per rule\n");
    for (const char* point : {"B", "PEP", "LVET"}) {
        for (const std::string& ruleName : bRuleNames()) {
            Errors all;
            for (const auto& [key, e] : errors) {
                const auto& [person, rate, rule, p] = key;
                if (p != point || rule != ruleName)
                    continue;
                e.print(std::string(point) + "  " + ruleName + "  " + person + " " +
                        std::to_string(rate) + " Hz");
                all.wanted += e.wanted;
                all.ms.insert(all.ms.end(), e.ms.begin(), e.ms.end());
            }
            all.print(std::string(point) + "  " + ruleName + "  all");
        }
    }
    printLeaveOneOut(files,
                     {"the steep-onset rule's steepest point at least this long before C (ms)",
                      {0.0, 10.0, 15.0, 20.0, 25.0, 30.0, 35.0, 40.0},
                      [](BeatOptions& options, double ms) { options.steepestBeforeCMs = ms; }});
    printLeaveOneOut(files,
                     {"B from the averaged beat's upstroke where the noise before B over the "
                      "rise to C is above (none: never)",
                      {kNoGuide, 0.2, 0.1, 0.05, 0.03, 0.02, 0.01},
                      [](BeatOptions& options, double bar) { options.noisyBOverRise = bar; }});
    std::printf("\nBeats set aside among the matched expert beats the expert could read\n");
    for (const auto& [rule, counts] : setAside)
        std::printf("%-14s %d of %d (%.1f%%)\n", rule.c_str(), counts.first, counts.second,
                    100.0 * counts.first / std::max(1, counts.second));
    return 0;
}

}  // namespace
}  // namespace examview

int main(int argc, char** argv) {
    return examview::run(argc > 1 ? argv[1] : EXAMVIEW_DATA_DIR);
}
