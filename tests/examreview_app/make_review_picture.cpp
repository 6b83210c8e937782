// Draws examreview's window with an examination, offscreen, to a PNG for the README:
// make_review_picture EXAM.dat RATE_HZ OUT.png

#include <QApplication>
#include <QPixmap>
#include <QTest>
#include <cstdio>
#include <cstdlib>

#include "examreview_app/exam_review.h"
#include "examreview_app/record_pane.h"
#include "examreview_app/review_window.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_review_picture EXAM.dat RATE_HZ OUT.png\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    examview::ReviewOptions options;
    options.rateHz = std::atof(argv[2]);
    examview::ReviewWindow window(options);
    window.resize(1400, 900);
    window.show();
    if (!window.openExam(QString::fromLocal8Bit(argv[1]))) {
        return 1;
    }
    // Laid out as the user first sees it; then the third beat chosen, its B moved 8 samples
    // later (not saved), and pointed at.
    QApplication::processEvents();
    window.recordPane()->showBeat(2);
    examview::ExamReview& review = *window.review();
    review.movePoint(2, examview::BeatPoint::B, *review.analysis().beats[2].b + 8,
                     examview::MoveKind::Step);
    QTest::mouseMove(window.recordPane(),
                     window.recordPane()->pointPosition(2, examview::BeatPoint::B));
    QApplication::processEvents();
    return window.grab().save(QString::fromLocal8Bit(argv[3])) ? 0 : 1;
}
