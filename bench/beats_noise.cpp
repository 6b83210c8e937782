// The B point under the noise and the stretches held flat of other devices: every shared file
// with expert points, at its own rate and resampled to 250 and 200 Hz, with white and 50 Hz noise
// of 10, 20 and 30 % RMS of the beats' B-to-C height (20 draws each, fixed seeds), and with a
// 40 ms stretch of dZ/dt held at one value from 10 ms after each B. For each case: how far B
// moves from the noise-free answer (median and P95, ms), how often B lands within 20 ms of C, and
// B's error against the expert, with X's (MAE and bias, ms). Then, over the noisy cases, the
// AUROC with which each beat's doubt (and each of its parts) puts a B more than 10 ms from the
// expert's above one that is not.
//
//   build/release/bench/beats_noise [DATA_FOLDER] [B_RULE]
//
// The default rule before the conditioning low-pass and the 25 ms before C, for the record: under
// 10 % white noise at 250 Hz its B moved by 72 ms at the 95th percentile, and one B in five
// landed within 20 ms of C; with them, 20 ms and none. Before the averaged beat guided a noisy
// beat's B and X and held stretches were bridged: white noise at 250 Hz moved B by 20, 36 and
// 52 ms (P95 at 10, 20, 30 %) and the held stretch by 25-32 ms. Before the noise was read
// against itself 100 ms earlier, 50 Hz hum made beats noisy that the smoothing had cleared of it:
// at 250 Hz it moved B by 4 ms (median) and 12-16 ms (P95), now 0 and 0. Before the noisy averaged
// beat took its first trough as deep within the noise, X at 250 Hz under white noise of 10, 20,
// 30 % was off by 8.0, 14.8, 26.4 ms (MAE; bias +2.5 to +16), now 5.2, 8.8, 14.3 (bias -1 to -2).

#include <map>

#include "beats/b_rules.h"
#include "beats/beat_analysis.h"
#include "degraded_records.h"
#include "exam/exam_file.h"
#include "expert_points.h"

namespace examview {
namespace {

constexpr int kDraws = 20;
constexpr double kNearCMs = 20.0;
constexpr double kFlatFromBMs = 10.0;
constexpr double kFlatMs = 40.0;

struct Moves {
    std::vector<double> ms;
    int nearC = 0;
    Errors expert;
    Errors expertX;
};

// A found B with its doubt, and whether it lies more than 10 ms from the expert's.
constexpr double kOffMs = 10.0;
struct Scored {
    double doubt;
    DoubtParts parts;
    bool off;
};

// The area under the ROC curve with which `score` puts the B that are off above the rest: the
// chance that an off B scores higher than one that is not, ties counting half.
double auroc(const std::vector<Scored>& scored, double (*score)(const Scored&)) {
    std::vector<std::pair<double, bool>> s;
    for (const Scored& one : scored)
        s.emplace_back(score(one), one.off);
    std::sort(s.begin(), s.end());
    double rankSum = 0.0;
    double off = 0.0;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t j = i;
        while (j < s.size() && s[j].first == s[i].first)
            ++j;
        const double rank = (i + j + 1) / 2.0;  // 1-based mean rank of the tie
        for (std::size_t k = i; k < j; ++k) {
            if (s[k].second) {
                rankSum += rank;
                off += 1.0;
            }
        }
        i = j;
    }
    const double on = static_cast<double>(s.size()) - off;
    return off == 0.0 || on == 0.0 ? NAN : (rankSum - off * (off + 1.0) / 2.0) / (off * on);
}

void score(const ExpertFile& file, const BeatAnalysis& analysis, std::vector<Scored>& scored) {
    for (const ExpertBeat& e : file.beats) {
        const Beat* m = matchedBeat(file, e, analysis);
        if (m == nullptr || e.b < 0 || !m->b || !m->doubt)
            continue;
        const double errorMs = (*m->b - 1) * 1000.0 / analysis.rateHz - e.b * 1000.0 / file.rateHz;
        scored.push_back({*m->doubt, *m->doubtParts, std::fabs(errorMs) > kOffMs});
    }
}

double percentile(std::vector<double> a, double p) {
    if (a.empty())
        return NAN;
    std::sort(a.begin(), a.end());
    return a[std::min(a.size() - 1, static_cast<std::size_t>(p * (a.size() - 1) + 0.5))];
}

// The beat of `beats` whose R lies within 20 ms of `rMs`.
const Beat* beatNear(const BeatAnalysis& a, double rMs) {
    for (const Beat& beat : a.beats) {
        if (std::fabs((*beat.r - 1) * 1000.0 / a.rateHz - rMs) <= 20.0)
            return &beat;
    }
    return nullptr;
}

void compare(const BeatAnalysis& clean, const BeatAnalysis& noisy, const ExpertFile& file,
             Moves& moves) {
    const double ms = 1000.0 / clean.rateHz;
    for (const Beat& beat : clean.beats) {
        if (!beat.b || !beat.c)
            continue;
        const Beat* other = beatNear(noisy, (*beat.r - 1) * ms);
        if (other == nullptr || !other->b)
            continue;
        moves.ms.push_back(std::fabs(*other->b - *beat.b) * ms);
        if (other->c && (*other->c - *other->b) * ms < kNearCMs)
            ++moves.nearC;
    }
    PointErrors errors;
    addErrors(file, noisy, errors);
    moves.expert.wanted += errors.b.wanted;
    moves.expert.ms.insert(moves.expert.ms.end(), errors.b.ms.begin(), errors.b.ms.end());
    moves.expertX.add(errors.x);
}

int run(const std::string& folder, BRule rule) {
    std::map<std::string, Moves> cases;                 // "rate case"
    std::map<std::string, std::vector<Scored>> scored;  // by rate, and "all", noisy cases only
    BeatOptions options;
    options.bRule = rule;
    for (const ExpertFile& file : expertFiles(folder)) {
        for (const double rateHz : {file.rateHz, 250.0, 200.0}) {
            const Prepared p = prepared(file, rateHz);
            const BeatAnalysis clean = analyzeBeats(p.record, rateHz, {}, options);
            const double height = medianBToCHeight(clean, p.record);
            const std::string rate = std::to_string(static_cast<int>(rateHz)) + " Hz";
            compare(clean, clean, file, cases[rate + " clean"]);
            unsigned seed = 1;
            for (const auto& [noise, name] :
                 {std::pair{Noise::kWhite, "white"}, std::pair{Noise::kMains, "50 Hz"}}) {
                for (const int percent : {10, 20, 30}) {
                    Moves& moves = cases[rate + " " + name + " " + std::to_string(percent) + " %"];
                    for (int draw = 0; draw < kDraws; ++draw) {
                        ExamRecord noisy = p.record;
                        noisy.Channel2 =
                            withNoise(p.record.Channel2, noise, percent / 100.0 * height, rateHz,
                                      p.recorded, seed++);
                        const BeatAnalysis a = analyzeBeats(noisy, rateHz, {}, options);
                        compare(clean, a, file, moves);
                        score(file, a, scored[rate]);
                        score(file, a,
                              scored[rate + " " + name + " " + std::to_string(percent) + " %"]);
                        score(file, a, scored["all"]);
                    }
                }
            }
            ExamRecord flat = p.record;
            const double ms = 1000.0 / rateHz;
            for (const Beat& beat : clean.beats) {
                if (!beat.b || !beat.c)
                    continue;
                const int from = *beat.b - 1 + static_cast<int>(std::lround(kFlatFromBMs / ms));
                const int count = static_cast<int>(std::lround(kFlatMs / ms));
                if ((*beat.c - 1 - from - count) * ms >= kFlatFromBMs)
                    flat.Channel2 = withFlatStretch(flat.Channel2, from, count);
            }
            compare(clean, analyzeBeats(flat, rateHz, {}, options), file,
                    cases[rate + " flat 40 ms"]);
        }
    }
    std::printf(
        "B under noise, rule %s: move from the noise-free B (ms), B within 20 ms of C, "
        "error against the expert (ms)\n",
        nameOf(rule).c_str());
    std::printf("%-22s %6s %7s %7s %7s %8s %8s %8s %8s %8s\n", "case", "beats", "median", "p95",
                "near C", "exp MAE", "exp p95", "missing", "X MAE", "X bias");
    for (const auto& [name, m] : cases) {
        std::vector<double> abs;
        for (const double e : m.expert.ms)
            abs.push_back(std::fabs(e));
        double xBias = 0.0;
        for (const double e : m.expertX.ms)
            xBias += e / static_cast<double>(m.expertX.ms.size());
        std::printf("%-22s %6zu %7.1f %7.1f %7d %8.1f %8.1f %8d %8.1f %+8.1f\n", name.c_str(),
                    m.ms.size(), percentile(m.ms, 0.5), percentile(m.ms, 0.95), m.nearC,
                    m.expert.mae(), percentile(abs, 0.95),
                    m.expert.wanted - static_cast<int>(m.expert.ms.size()), m.expertX.mae(), xBias);
    }
    std::printf(
        "\nDoubt against B more than %.0f ms from the expert's, under noise: AUROC of the doubt "
        "and of each part\n",
        kOffMs);
    std::printf("%-10s %6s %5s %7s %7s %7s %7s %7s\n", "rate", "beats", "off", "doubt", "rules",
                "average", "neighb", "noise");
    for (const auto& [name, s] : scored) {
        const auto off = std::count_if(s.begin(), s.end(), [](const Scored& x) { return x.off; });
        std::printf("%-10s %6zu %5td %7.3f %7.3f %7.3f %7.3f %7.3f\n", name.c_str(), s.size(), off,
                    auroc(s, [](const Scored& x) { return x.doubt; }),
                    auroc(s, [](const Scored& x) { return x.parts.rules; }),
                    auroc(s, [](const Scored& x) { return x.parts.average; }),
                    auroc(s, [](const Scored& x) { return x.parts.neighbours; }),
                    auroc(s, [](const Scored& x) { return x.parts.noise; }));
    }
    return 0;
}

}  // namespace
}  // namespace examview

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : EXAMVIEW_DATA_DIR;
    const auto rule = examview::bRuleNamed(argc > 2 ? argv[2] : "steep-onset");
    return examview::run(folder, rule.value_or(examview::BRule::kSteepOnset));
}
