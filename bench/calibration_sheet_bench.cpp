// A calibration sheet of 100,000 rows, as an archive's spreadsheet holds them: read (UTF-8 and
// UTF-16) and matched to a batch of inputs, and the summary of the rows that name none of them.
//
//   build/release/bench/calibration_sheet_bench

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sheets/calibration_matching.h"

namespace examview {
namespace {

constexpr int kRows = 100000;

std::string sheetText() {
    std::string text = "file,icg_gain,z0,rate\n";
    for (int i = 0; i < kRows; ++i) {
        text += "archive/patient" + std::to_string(i) + ".dat,0.0005,25.5,1000\n";
    }
    return text;
}

std::string asUtf16(const std::string& ascii) {
    std::string bytes = "\xFF\xFE";
    for (const char c : ascii) {
        bytes += {c, '\0'};
    }
    return bytes;
}

// The least of the repetitions: the figure that other work on a shared machine disturbs least.
double least(const std::vector<double>& times) {
    return *std::min_element(times.begin(), times.end());
}

void BM_ReadSheet(benchmark::State& run) {
    const std::string text = run.range(0) == 16 ? asUtf16(sheetText()) : sheetText();
    for (auto _ : run) {
        benchmark::DoNotOptimize(parseCalibrationSheet(text, "sheet.csv"));
    }
}
BENCHMARK(BM_ReadSheet)
    ->Arg(8)
    ->Arg(16)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", least)
    ->ReportAggregatesOnly(true);

void BM_MatchSheet(benchmark::State& run) {
    const std::vector<CalibrationRow> rows = parseCalibrationSheet(sheetText(), "sheet.csv");
    std::vector<std::string> inputs;
    for (int i = 0; i < 1000; ++i) {
        inputs.push_back("/data/patient" + std::to_string(i * 7) + ".dat");
    }
    for (auto _ : run) {
        std::vector<std::size_t> unused;
        benchmark::DoNotOptimize(matchCalibrationRows(rows, inputs, "sheet.csv", unused));
        benchmark::DoNotOptimize(unusedRowsText(rows, unused, "sheet.csv"));
    }
}
BENCHMARK(BM_MatchSheet)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", least)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace examview

BENCHMARK_MAIN();
