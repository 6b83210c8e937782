// The experts' points of the shared recordings, and the errors of found points against them.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace examview {

// An expert beat is matched by the found R this close to its R, or, without an expert R, by
// the found R this far after its Q-wave onset at most (the QRS is at most 120 ms wide).
constexpr double kRMatchMs = 20.0;
constexpr double kQToRMaxMs = 120.0;

// One expert beat in the original samples (0-based); -1 where the expert gave no point.
struct ExpertBeat {
    int q = -1, r = -1, b = -1, c = -1, x = -1;
};

struct ExpertFile {
    std::string path;
    std::string person;
    double rateHz = 0;
    int recorded = 0;  // samples of the recording; the rest of the record repeats the last
    std::vector<ExpertBeat> beats;
};

struct Errors {
    std::vector<double> ms;  // found minus expert
    int wanted = 0;

    // Another's errors with these.
    void add(const Errors& other) {
        wanted += other.wanted;
        ms.insert(ms.end(), other.ms.begin(), other.ms.end());
    }
    void add(std::optional<double> foundMs, std::optional<double> expertMs) {
        if (!expertMs)
            return;
        ++wanted;
        if (foundMs)
            ms.push_back(*foundMs - *expertMs);
    }
    double mae() const {
        double sum = 0;
        for (const double e : ms)
            sum += std::fabs(e);
        return ms.empty() ? NAN : sum / static_cast<double>(ms.size());
    }
    void print(const std::string& label) const {
        if (wanted == 0)
            return;
        std::vector<double> a;
        double bias = 0;
        for (const double e : ms) {
            a.push_back(std::fabs(e));
            bias += e;
        }
        std::sort(a.begin(), a.end());
        const std::size_t n = a.size();
        const auto pct = [&](double p) {
            return n == 0 ? NAN : a[std::min(n - 1, static_cast<std::size_t>(p * (n - 1) + 0.5))];
        };
        std::printf(
            "%-34s found %4zu/%-4d %5.1f%%  median %5.1f  p95 %5.1f  MAE %5.1f  bias %+6.1f  "
            "worst %5.1f\n",
            label.c_str(), n, wanted, 100.0 * static_cast<double>(n) / wanted, pct(0.5), pct(0.95),
            mae(), n == 0 ? NAN : bias / static_cast<double>(n), n == 0 ? NAN : a.back());
    }
};

inline std::vector<ExpertFile> expertFiles(const std::string& folder) {
    std::vector<ExpertFile> files;
    for (const char* sub : {"icg", "icg-500hz"}) {
        std::ifstream in(folder + "/" + sub + "/annotations.json");
        if (!in)
            continue;
        const nlohmann::json annotations = nlohmann::json::parse(in);
        for (const auto& [name, info] : annotations.items()) {
            ExpertFile file;
            file.path = folder + "/" + sub + "/" + name;
            file.person = name.substr(0, name.find('_', 3));
            file.rateHz = info.at("rate_hz").get<double>();
            file.recorded = info.value("recorded_samples", 7000);
            const auto point = [](const nlohmann::json& j, const char* key) {
                return j.contains(key) && j.at(key).is_number() ? j.at(key).get<int>() - 1 : -1;
            };
            if (info.contains("expert_points") && info.at("expert_points").is_object()) {
                const nlohmann::json& e = info.at("expert_points");
                const std::size_t n = e.at("R").size();
                for (std::size_t i = 0; i < n; ++i) {
                    ExpertBeat beat;
                    beat.r = e.at("R")[i].get<int>() - 1;
                    for (auto [key, field] :
                         {std::pair{"B", &ExpertBeat::b}, std::pair{"C", &ExpertBeat::c},
                          std::pair{"X", &ExpertBeat::x}}) {
                        if (i < e.at(key).size())
                            beat.*field = e.at(key)[i].get<int>() - 1;
                    }
                    file.beats.push_back(beat);
                }
            }
            if (info.contains("beats") && info.at("beats").is_array()) {
                for (const nlohmann::json& b : info.at("beats")) {
                    ExpertBeat beat;
                    beat.q = point(b, "Q");
                    if (!b.value("artefact", false))
                        beat.b = point(b, "B");
                    file.beats.push_back(beat);
                }
            }
            if (!file.beats.empty())
                files.push_back(file);
        }
    }
    return files;
}

}  // namespace examview
