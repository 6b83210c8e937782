// The beat analysis against the experts: for every file of the ICG folder (default: the shared
// data beside the project) that has expert points, the error of R, B (refined and tangent), C and
// X in ms; for every file, the beats found and whether each heart rate is 60000 / RR.
//
//   build/release/bench/beats_accuracy [ICG_FOLDER]

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "beats/beat_analysis.h"
#include "exam/exam_file.h"

namespace examview {
namespace {

// An expert point counts as found when a beat's point lies this close.
constexpr double kRMatchMs = 5.0;

struct Errors {
    std::vector<double> ms;
    int missing = 0;

    void print(const char* name) const {
        if (ms.empty()) {
            std::printf("%-10s no matched points, %d missing\n", name, missing);
            return;
        }
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t n = sorted.size();
        const double median =
            n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2.0;
        double sum = 0.0;
        for (const double e : sorted)
            sum += e;
        std::printf("%-10s n=%zu median %.1f ms  mean %.2f ms  worst %.1f ms  missing %d\n", name,
                    n, median, sum / static_cast<double>(n), sorted.back(), missing);
    }
};

void addError(Errors& errors, const std::optional<int>& found, int expert, double msPerSample) {
    if (!found) {
        ++errors.missing;
        return;
    }
    errors.ms.push_back(std::fabs(*found - expert) * msPerSample);
}

int run(const std::string& folder) {
    std::ifstream in(folder + "/annotations.json");
    if (!in) {
        std::fprintf(stderr, "cannot read %s/annotations.json\n", folder.c_str());
        return 1;
    }
    const nlohmann::json annotations = nlohmann::json::parse(in);
    std::map<std::string, Errors> errors;
    int found = 0;
    int missed = 0;
    int extra = 0;
    int hrMismatches = 0;
    for (const auto& [file, info] : annotations.items()) {
        const double rateHz = info.at("rate_hz").get<double>();
        const double msPerSample = 1000.0 / rateHz;
        const BeatAnalysis analysis = analyzeBeats(readExamFile(folder + "/" + file), rateHz);
        int accepted = 0;
        for (const Beat& beat : analysis.beats) {
            accepted += beat.accepted ? 1 : 0;
            if (beat.rrMs && std::fabs(*beat.hrBpm - 60000.0 / *beat.rrMs) > 1e-9)
                ++hrMismatches;
        }
        std::printf("%-16s beats %2zu accepted %2d  HR %6.1f /min  PEP %6.1f ms  LVET %6.1f ms\n",
                    file.c_str(), analysis.beats.size(), accepted,
                    analysis.summary.hrBpm.value.value_or(NAN),
                    analysis.summary.pepMs.value.value_or(NAN),
                    analysis.summary.lvetMs.value.value_or(NAN));
        const nlohmann::json& expert = info.at("expert_points");
        if (expert.is_null())
            continue;
        const std::vector<int> rs = expert.at("R").get<std::vector<int>>();
        std::vector<bool> used(analysis.beats.size(), false);
        for (std::size_t i = 0; i < rs.size(); ++i) {
            const Beat* match = nullptr;
            for (std::size_t k = 0; k < analysis.beats.size(); ++k) {
                if (!used[k] &&
                    std::fabs(*analysis.beats[k].r - rs[i]) * msPerSample <= kRMatchMs) {
                    match = &analysis.beats[k];
                    used[k] = true;
                    break;
                }
            }
            if (match == nullptr) {
                ++missed;
                continue;
            }
            ++found;
            addError(errors["R"], match->r, rs[i], msPerSample);
            addError(errors["B (b)"], match->b, expert.at("B")[i].get<int>(), msPerSample);
            addError(errors["B tangent"], match->bTangent, expert.at("B")[i].get<int>(),
                     msPerSample);
            addError(errors["C"], match->c, expert.at("C")[i].get<int>(), msPerSample);
            addError(errors["X"], match->x, expert.at("X")[i].get<int>(), msPerSample);
        }
        extra += static_cast<int>(std::count(used.begin(), used.end(), false));
    }
    std::printf("\nExpert R: found %d, missed %d, extra beats %d\n", found, missed, extra);
    for (const char* name : {"R", "B (b)", "B tangent", "C", "X"})
        errors[name].print(name);
    std::printf("Beats whose heart rate is not 60000 / RR: %d\n", hrMismatches);
    return 0;
}

}  // namespace
}  // namespace examview

int main(int argc, char** argv) {
    return examview::run(argc > 1 ? argv[1] : EXAMVIEW_ICG_DIR);
}
