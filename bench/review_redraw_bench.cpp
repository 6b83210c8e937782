// How long examreview takes to show a change on a 7000-sample record (a real examination at
// 1000 Hz, seven beats): a zoom, a scroll and a drag of a B point, each with the repaint it
// brings, in a 1400 x 900 window on Qt's offscreen platform. A drag re-evaluates every beat and
// redraws the record, the averaged beat and the tables.
//
//   build/release/bench/review_redraw_bench

#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <memory>
#include <vector>

#include "examreview_app/exam_review.h"
#include "examreview_app/record_pane.h"
#include "examreview_app/review_window.h"

namespace examview {
namespace {

std::unique_ptr<ReviewWindow> openedWindow() {
    ReviewOptions options;
    options.rateHz = 1000;
    auto window = std::make_unique<ReviewWindow>(options);
    window->resize(1400, 900);
    window->show();
    window->openExam(QStringLiteral(EXAMVIEW_BEATS_FIXTURE));
    QApplication::processEvents();
    return window;
}

void BM_RedrawAfterZoom(benchmark::State& run) {
    const std::unique_ptr<ReviewWindow> window = openedWindow();
    RecordPane& record = *window->recordPane();
    int step = 0;
    for (auto _ : run) {
        record.zoom(++step % 2 == 0 ? 1.25 : 0.8);
        record.repaint();
    }
}

void BM_RedrawAfterScroll(benchmark::State& run) {
    const std::unique_ptr<ReviewWindow> window = openedWindow();
    RecordPane& record = *window->recordPane();
    int step = 0;
    for (auto _ : run) {
        RecordView view = record.view();
        view.firstSample += ++step % 2 == 0 ? -100 : 100;
        view.lastSample = view.firstSample + (record.view().lastSample - record.view().firstSample);
        record.setView(view);
        record.repaint();
    }
}

// A drag of B back and forth by a sample: the moves of one drag, each shown in the whole window.
void BM_RedrawAfterDrag(benchmark::State& run) {
    const std::unique_ptr<ReviewWindow> window = openedWindow();
    ExamReview& review = *window->review();
    const int b = *review.analysis().beats[2].b;
    review.movePoint(2, BeatPoint::B, b, MoveKind::DragStart);
    int step = 0;
    for (auto _ : run) {
        review.movePoint(2, BeatPoint::B, b + ++step % 2, MoveKind::DragMove);
        window->repaint();
    }
}

// On a shared machine the least of the repetitions is the figure that other work disturbs least.
void minimumOf(benchmark::internal::Benchmark* bench) {
    bench->Unit(benchmark::kMillisecond)
        ->Repetitions(10)
        ->ComputeStatistics("min",
                            [](const std::vector<double>& times) {
                                return *std::min_element(times.begin(), times.end());
                            })
        ->ReportAggregatesOnly(true);
}
BENCHMARK(BM_RedrawAfterZoom)->Apply(minimumOf);
BENCHMARK(BM_RedrawAfterScroll)->Apply(minimumOf);
BENCHMARK(BM_RedrawAfterDrag)->Apply(minimumOf);

}  // namespace
}  // namespace examview

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
