// Speed of the thresholds, the marker passes and a whole Open + Data + Place on the picture's
// bitmap, on a realistic examination and on worst cases with hundreds of crossings.
//
//   build/release/bench/marker_bench

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "canvas/null_canvas.h"
#include "commands/data_command.h"
#include "commands/place_command.h"
#include "exam/exam_file.h"
#include "markers/marker_passes.h"
#include "markers/thresholds.h"
#include "qt/image_canvas.h"

namespace examview {
namespace {

const std::string kSample = EXAMVIEW_SAMPLES_DIR "/ivanov.dat";

ExamState shownState(ExamRecord record) {
    ExamState state;
    state.record = std::move(record);
    NullCanvas canvas;
    drawData(canvas, state, kPictureWidthPx, kPictureHeightPx);
    return state;
}

ExamState realistic() {
    return shownState(readExamFile(kSample));
}

// Every third sample 600 on channels 1 and 2: 333 pulses within samples 1 to 1001, each of
// whose crossings the R pass follows to sample 1000, and a full M-peak table.
ExamState manyCrossings() {
    ExamRecord record;
    for (int k = 3; k <= kSamplesPerChannel; k += 3) {
        record.Channel1.samples[static_cast<std::size_t>(k - 1)] = 600;
        record.Channel2.samples[static_cast<std::size_t>(k - 1)] = 600;
    }
    record.Channel3.samples[0] = 1;
    return shownState(record);
}

void BM_Thresholds(benchmark::State& run) {
    const ExamState state = realistic();
    for (auto _ : run) {
        benchmark::DoNotOptimize(Channel1Threshold(state.record));
        benchmark::DoNotOptimize(Channel2Threshold(state.record));
    }
}
BENCHMARK(BM_Thresholds);

using Pass = void (*)(Canvas&, const MarkerScene&, const MarkerPass&, MarkerObserver*);

template <ExamState (*Make)(), Pass pass>
void BM_Pass(benchmark::State& run) {
    ExamState state = Make();
    NullCanvas canvas;
    const MarkerScene scene = state.markerScene();
    drawMMarkers(canvas, scene, kScreenMPass);  // the Z pass walks the table this fills
    for (auto _ : run) {
        pass(canvas, scene, kScreenMPass, nullptr);
    }
}
BENCHMARK(BM_Pass<realistic, drawRMarkers>)->Name("R pass, realistic");
BENCHMARK(BM_Pass<manyCrossings, drawRMarkers>)->Name("R pass, 333 crossings");
BENCHMARK(BM_Pass<realistic, drawMMarkers>)->Name("M pass, realistic");
BENCHMARK(BM_Pass<manyCrossings, drawMMarkers>)->Name("M pass, 333 crossings");
BENCHMARK(BM_Pass<realistic, drawZMarkers>)->Name("Z pass, realistic");
BENCHMARK(BM_Pass<manyCrossings, drawZMarkers>)->Name("Z pass, 79 intervals");

void BM_OpenDataPlace(benchmark::State& run) {
    ImageCanvas picture(QSize(kPictureWidthPx, kPictureHeightPx), QFont());
    for (auto _ : run) {
        ExamState state;
        state.record = readExamFile(kSample);
        picture.clear();
        drawData(picture, state, kPictureWidthPx, kPictureHeightPx);
        placeMarkers(picture, state);
        benchmark::DoNotOptimize(picture.image().constBits());
    }
}
BENCHMARK(BM_OpenDataPlace)->Name("Open + Data + Place on the bitmap");

}  // namespace
}  // namespace examview

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
