// Speed of the whole-record beat analysis on a real examination (ECG and impedance cardiogram
// at 1000 Hz, seven beats).
//
//   build/release/bench/beats_bench

#include <benchmark/benchmark.h>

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
BENCHMARK(BM_AnalyzeBeats)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace examview

BENCHMARK_MAIN();
