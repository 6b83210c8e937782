// Speed of writing one examination's export in each format, as a batch writes many of them.
//
//   build/release/bench/export_bench

#include <benchmark/benchmark.h>

#include "exam/exam_file.h"
#include "export/csv_export.h"
#include "export/edf_export.h"
#include "export/wfdb_export.h"

namespace examview {
namespace {

// Gives all three benchmarks the same input, so that their times differ by the writer alone. The
// fields are filled directly, without exportContentOf.
ExportContent sampleContent() {
    ExportContent content;
    content.record = readExamFile(EXAMVIEW_SAMPLES_DIR "/ivanov.dat");
    content.patientName = "Иванов Иван";
    content.patientCode = "1";
    content.rate = sampleRateOf(500);
    content.channels = {ExportChannel{"ECG", "mV", {5, -3}}, ExportChannel{"dZ/dt", "", {1, 0}},
                        ExportChannel{"Z", "Ohm", {25, -4}}};
    // With 7000 samples a channel this makes 18 beats on channel 1, at samples 100, 500 and so on
    // to 6900.
    for (std::int32_t sample = 100; sample <= kSamplesPerChannel; sample += 400) {
        content.annotations.push_back({sample, kBeatAnnotation, 1, true});
    }
    return content;
}

// The content is built before the loop, which keeps reading the file out of the time. Only the
// sample rows are written; csvMarkers is not measured.
void BM_CsvSamples(benchmark::State& run) {
    const ExportContent content = sampleContent();
    for (auto _ : run) {
        benchmark::DoNotOptimize(csvSamples(content));
    }
}
BENCHMARK(BM_CsvSamples);

// Unlike the other two, this times a whole file, annotations included.
void BM_Edf(benchmark::State& run) {
    const ExportContent content = sampleContent();
    for (auto _ : run) {
        benchmark::DoNotOptimize(edfExport(content));
    }
}
BENCHMARK(BM_Edf);

// Times the signal bytes alone, without wfdbHeader and wfdbAnnotations.
void BM_WfdbSignals(benchmark::State& run) {
    const ExportContent content = sampleContent();
    for (auto _ : run) {
        benchmark::DoNotOptimize(wfdbSignals(content));
    }
}
BENCHMARK(BM_WfdbSignals);

}  // namespace
}  // namespace examview

BENCHMARK_MAIN();
