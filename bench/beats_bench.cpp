// Speed of the whole-record beat analysis on a real examination (ECG and impedance cardiogram
// at 1000 Hz, seven beats).
//
//   build/release/bench/beats_bench

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "beats/beat_analysis.h"
#include "exam/exam_file.h"

namespace examview {
namespace {

void BM_AnalyzeBeats(benchmark::State& run) {
    const ExamRecord record = readExamFile(EXAMVIEW_BEATS_FIXTURE);
    Calibration calibration;
    calibration.icgGainOhmPerSPerCount = 0.0005;
    calibration.z0Ohm = 25.0;
    for (auto _ : run) {
        benchmark::DoNotOptimize(analyzeBeats(record, 1000.0, calibration));
    }
}
// On a shared machine the least of the repetitions is the figure that other work disturbs least.
BENCHMARK(BM_AnalyzeBeats)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ComputeStatistics("min",
                        [](const std::vector<double>& times) {
                            return *std::min_element(times.begin(), times.end());
                        })
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace examview

BENCHMARK_MAIN();
