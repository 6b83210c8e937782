/*
 * Drives a review window with simulated mouse, wheel and key input and compares what it shows with
 * the analysis behind it. The fixture opens an examination in a new window for each test; the
 * helpers then read the span box, the status bar's labels and the pixels of grabbed widgets.
 * Expected texts are mostly built from the review's current analysis after the input, so a test
 * fails when a pane, a table or the status line lags behind a correction. Two tests open a second
 * window with other options, where the rate or the gain changes what is shown.
 */
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QScrollBar>
#include <QStatusBar>

#include "examreview_app/point_legend.h"
#include "qt/image_canvas.h"
#include "review_page/beat_figures.h"
#include "review_window_fixture.h"

namespace examview::testing {
namespace {

// The third beat, R at sample 1776.
constexpr int kBeat = 2;
// The table of beats' column of Q; B, C and X follow it.
constexpr int kQColumn = 8;

// Takes the first combo box found among the window's children at any depth, so the tests rest on
// that one being the choice of span.
QComboBox& spanBox(ReviewWindow& window) {
    return *window.findChild<QComboBox*>();
}

// Kept in the box's own order, which the comparisons check along with the texts.
QStringList spanTexts(ReviewWindow& window) {
    QStringList texts;
    for (int i = 0; i < spanBox(window).count(); ++i) {
        texts << spanBox(window).itemText(i);
    }
    return texts;
}

// The status bar's line of the chosen point.
QString pointLine(ReviewWindow& window) {
    // The label is known only by how its text begins, one beginning for a beat of the record and
    // one for the averaged beat. When neither is found the result is an empty string, which the
    // tests read as no point chosen.
    for (const QLabel* label : window.statusBar()->findChildren<QLabel*>()) {
        if (label->text().startsWith(QStringLiteral("Удар ")) ||
            label->text().startsWith(QStringLiteral("Усреднённый удар, "))) {
            return label->text();
        }
    }
    return {};
}

// Whether `image` holds a pixel of `colour` in `area`, or one near it: the letters' edges are
// smoothed.
bool holds(const QImage& image, const QRect& area, Colour colour) {
    const QColor wanted(toQRgb(colour));
    // The differences of the three channels are added up: a pixel off by 10, 8 and 6 makes 24 and
    // still counts, one off by 10, 8 and 7 does not.
    const auto near = [&](QRgb pixel) {
        return std::abs(qRed(pixel) - wanted.red()) + std::abs(qGreen(pixel) - wanted.green()) +
                   std::abs(qBlue(pixel) - wanted.blue()) <=
               24;
    };
    // The area is cut to the image, as a letter's box near an edge may reach past it and pixel()
    // needs coordinates inside. QRect's bottom and right are its last row and column, hence the
    // inclusive bounds. An area wholly outside gives no pass and so false.
    for (int y = std::max(0, area.top()); y <= std::min(image.height() - 1, area.bottom()); ++y) {
        for (int x = std::max(0, area.left()); x <= std::min(image.width() - 1, area.right());
             ++x) {
            if (near(image.pixel(x, y))) {
                return true;
            }
        }
    }
    return false;
}

TEST_F(ReviewWindowTest, ThePointDraggedTellsItsTimeAndItsBeatsIntervalsWhileItMoves) {
    EXPECT_EQ(pointLine(*window), QString());
    const QPoint from = record().pointPosition(kBeat, BeatPoint::B);
    QTest::mousePress(&record(), Qt::LeftButton, Qt::NoModifier, from);
    // Moves 4, 8 and 12 pixels from the start with the button still down. The line is compared
    // after each move, so one updated only on release would fail.
    for (int step = 1; step <= 3; ++step) {
        QTest::mouseMove(&record(), from + QPoint(4 * step, 0));
        // Asked for anew at each step: the expected numbers must come from the beat as the last
        // move left it.
        const Beat& beat = review().analysis().beats[kBeat];
        // At 1000 Hz a sample is a millisecond.
        EXPECT_EQ(pointLine(*window).toStdString(),
                  "Удар 3, B: " + std::to_string(*beat.b - *beat.r) + " мс после R; PEP " +
                      std::to_string(std::lround(*beat.pepMs)) + " мс, LVET " +
                      std::to_string(std::lround(*beat.lvetMs)) + " мс")
            << step;
    }
    // Released where the last move ended, so the release itself adds no shift.
    QTest::mouseRelease(&record(), Qt::LeftButton, Qt::NoModifier, from + QPoint(12, 0));
    // Chosen still, the keys move it and the line follows; Esc lets it go.
    const int b = *review().analysis().beats[kBeat].b;
    // B was read before the key and R is read after it: one press is one sample, so b + 1 less R
    // is expected.
    QTest::keyClick(&record(), Qt::Key_Right);
    EXPECT_TRUE(pointLine(*window).contains(
        QStringLiteral("B: %1 мс").arg(b + 1 - *review().analysis().beats[kBeat].r)));
    QTest::keyClick(&record(), Qt::Key_Escape);
    EXPECT_EQ(pointLine(*window), QString());

    // A point of the averaged beat tells its time after the averaged R.
    AveragePane& average = *window->averagePane();
    const QPoint x = average.pointPosition(BeatPoint::X);
    QTest::mousePress(&average, Qt::LeftButton, Qt::NoModifier, x);
    QTest::mouseMove(&average, x + QPoint(6, 0));
    const AveragedBeat& averaged = review().analysis().average;
    // The averaged beat holds its times in milliseconds after R already, so they are rounded here,
    // where a beat of the record needs a difference of samples.
    EXPECT_EQ(pointLine(*window).toStdString(),
              "Усреднённый удар, X: " + std::to_string(std::lround(*averaged.xMs)) +
                  " мс после R; PEP " + std::to_string(std::lround(*averaged.pepMs)) +
                  " мс, LVET " + std::to_string(std::lround(*averaged.lvetMs)) + " мс");
    QTest::mouseRelease(&average, Qt::LeftButton, Qt::NoModifier, x + QPoint(6, 0));
    // A point chosen on the record after it is the one told.
    QTest::mouseClick(&record(), Qt::LeftButton, Qt::NoModifier,
                      record().pointPosition(kBeat, BeatPoint::C));
    // The choice passes from one pane to the other: the averaged beat's X was still chosen before
    // this click.
    EXPECT_TRUE(pointLine(*window).startsWith(QStringLiteral("Удар 3, C: ")))
        << pointLine(*window).toStdString();
}

TEST_F(ReviewWindowTest, TheTableOfBeatsHoldsEachPointsTimeAfterR) {
    const char* titles[] = {"Q, мс", "B, мс", "C, мс", "X, мс"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(beats().horizontalHeaderItem(kQColumn + i)->text().toStdString(), titles[i]);
    }
    for (int row = 0; row < beats().rowCount(); ++row) {
        const Beat& beat = review().analysis().beats[static_cast<std::size_t>(row)];
        // In the order of the titles above, as one index serves both: i = 3 is X, in column 11.
        const std::optional<int> points[] = {beat.q, beat.b, beat.c, beat.x};
        for (int i = 0; i < 4; ++i) {
            // Each point is dereferenced, so every beat of the examination must have all four. A
            // point before R gives a negative time with a plain hyphen, as std::to_string writes
            // it.
            EXPECT_EQ(beatCell(row, kQColumn + i), std::to_string(*points[i] - *beat.r)) << row;
        }
    }
    // A point dragged: its column follows.
    const QPoint from = record().pointPosition(kBeat, BeatPoint::X);
    drag(record(), from, from + QPoint(10, 0));
    const Beat& moved = review().analysis().beats[kBeat];
    EXPECT_EQ(beatCell(kBeat, kQColumn + 3), std::to_string(*moved.x - *moved.r));
}

TEST_F(ReviewWindowTest, TheLegendShowsEachColourAndTheRecordNamesEachMark) {
    PointLegend* legend = window->findChild<PointLegend*>();
    // Fatal, unlike the colour checks below, because the legend is dereferenced next.
    ASSERT_NE(legend, nullptr);
    ASSERT_TRUE(legend->isVisible());
    const QImage drawn = legend->grab().toImage();
    for (const Colour colour :
         {kQColour, kBColour, kCColour, kXColour, Colour::PaleBlue, Colour::PaleRed}) {
        EXPECT_TRUE(holds(drawn, drawn.rect(), colour)) << toQRgb(colour);
    }
    // Up and to the right of each mark its letter, in its colour, clear of the mark itself.
    const QImage record = this->record().grab().toImage();
    for (const auto& [point, colour] :
         {std::pair{BeatPoint::Q, kQColour}, std::pair{BeatPoint::B, kBColour},
          std::pair{BeatPoint::C, kCColour}, std::pair{BeatPoint::X, kXColour}}) {
        const QPoint at = this->record().pointPosition(kBeat, point);
        // For a mark at (100, 50) the area is x 104 to 113 and y 34 to 47, so the mark's own
        // pixels at its centre cannot pass for the letter. Widget coordinates serve as image
        // coordinates, which holds at a device pixel ratio of 1.
        EXPECT_TRUE(holds(record, QRect(at.x() + 4, at.y() - 16, 10, 14), colour))
            << static_cast<int>(point);
    }
}

TEST_F(ReviewWindowTest, TheTitleNamesThePatientTheNumberAndTheDate) {
    // The [*] is Qt's place for the sign of unsaved changes; windowTitle() returns it as it was
    // set.
    EXPECT_EQ(window->windowTitle(),
              QStringLiteral("exam.dat[*] — Образец 1_N, № 9001, 02.03.2021 — проверка ударов"));
}

TEST_F(ReviewWindowTest, TheSpanBoxShowsTheSpanShownAndNoSpanLongerThanTheRecord) {
    // 7 s at 1000 Hz: no 10 s.
    EXPECT_EQ(spanTexts(*window), (QStringList{"1 с", "2 с", "5 с", "вся запись"}));
    EXPECT_EQ(spanBox(*window).currentText(), QStringLiteral("5 с"));
    const QPoint at(record().width() / 2, record().height() / 2);
    // Each notch forward multiplies the span by 0.8: 5 s becomes 4 s, and two notches more make
    // 2.56 s. Minus divides by 0.8, so three presses lead back through 3.2 and 4 to 5 s.
    wheel(record(), at, 1);
    EXPECT_EQ(spanBox(*window).currentText(), QStringLiteral("4 с"));
    wheel(record(), at, 2);
    EXPECT_EQ(spanBox(*window).currentText(), QStringLiteral("2,56 с"));
    QTest::keyClick(&record(), Qt::Key_Minus);
    EXPECT_EQ(spanBox(*window).currentText(), QStringLiteral("3,2 с"));
    QTest::keyClick(&record(), Qt::Key_Minus);
    QTest::keyClick(&record(), Qt::Key_Minus);
    // Back on an offered span, the box shows it and no other.
    EXPECT_EQ(spanBox(*window).currentText(), QStringLiteral("5 с"));
    // The entries for 4, 2.56 and 3.2 s must not pile up in the list.
    EXPECT_EQ(spanTexts(*window), (QStringList{"1 с", "2 с", "5 с", "вся запись"}));
    // The whole record, chosen or zoomed out to.
    QTest::keyClick(&record(), Qt::Key_Minus);
    // From 5 s the first press gives 6.25 s; the second would give about 7.8 s, more than the 7 s
    // there are, and so ends at the whole record.
    QTest::keyClick(&record(), Qt::Key_Minus);
    EXPECT_EQ(spanBox(*window).currentText(), QStringLiteral("вся запись"));
    // Chosen in the box, a span is shown.
    spanBox(*window).setFocus();
    // Home picks the first entry, 1 s. Both end samples belong to the view, hence the + 1 in its
    // length of 1000.
    QTest::keyClick(&spanBox(*window), Qt::Key_Home);
    EXPECT_EQ(record().view().lastSample - record().view().firstSample + 1, 1000);
    EXPECT_EQ(spanBox(*window).currentText(), QStringLiteral("1 с"));

    // At 500 Hz the record lasts 14 s: 10 s is offered.
    ReviewOptions options;
    options.rateHz = 500;
    ReviewWindow slower(options);
    ASSERT_TRUE(slower.openExam(QString::fromStdString(exam())));
    EXPECT_EQ(spanTexts(slower), (QStringList{"1 с", "2 с", "5 с", "10 с", "вся запись"}));
}

TEST_F(ReviewWindowTest, TheSummaryShowsItsMediansRoundedHalfAwayFromZero) {
    // The sixth beat set aside: the PEP of the six left has its median halfway.
    QTest::mouseClick(beats().viewport(), Qt::LeftButton, Qt::NoModifier,
                      beats().visualItemRect(beats().item(5, 1)).center());
    QTest::keyClick(window.get(), Qt::Key_Delete);
    // With six values the median is the mean of the middle two. The exact half is asserted first,
    // since it is what tells the roundings apart: half to even would show 134. A double holds
    // 134.5 exactly, so plain equality will do.
    ASSERT_EQ(review().analysis().summary.pepMs.value, 134.5);
    EXPECT_EQ(summaryCell("PEP, мс", 1), "135");
}

TEST_F(ReviewWindowTest, TheSummaryShowsEveryRowAtTheWindowsFirstSize) {
    ReviewOptions options;
    options.rateHz = 1000;
    options.calibrationOf = [](const std::string&) {
        Calibration calibration;
        calibration.icgGainOhmPerSPerCount = 0.0005;
        return calibration;
    };
    // Not the fixture's window, which is resized to 1400 by 900: this one keeps the size it gives
    // itself.
    ReviewWindow first(options);
    first.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&first));
    ASSERT_TRUE(first.openExam(QString::fromStdString(exam())));
    // Lets the layout settle before the rows are measured.
    QApplication::processEvents();
    QTableWidget& summary = first.tablesPane()->summary();
    // With a gain: the row of (dZ/dt)max in Ohm/s too.
    ASSERT_EQ(summary.rowCount(), 16);
    const QRect shown = summary.viewport()->rect();
    for (int row = 0; row < summary.rowCount(); ++row) {
        // The whole cell must lie inside, so a last row cut in half fails too.
        EXPECT_TRUE(shown.contains(summary.visualItemRect(summary.item(row, 2)))) << row;
    }
    EXPECT_FALSE(summary.verticalScrollBar()->isVisible());
    EXPECT_FALSE(summary.horizontalScrollBar()->isVisible());
}

TEST_F(ReviewWindowTest, TheDialogsStartInTheExaminationsFolderAndWhatIsWrittenIsConfirmed) {
    const QString examFolder = QString::fromStdString(folder().string());
    // Stays empty if no dialog comes, and an empty optional equals no path, so the comparison
    // below fails then as well.
    std::optional<QString> opened;
    whileModal<QFileDialog>([&] { QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier); },
                            [&](QFileDialog* dialog) {
                                opened = dialog->directory().absolutePath();
                                dialog->reject();
                            });
    EXPECT_EQ(opened, examFolder);
    // The print dialog's file, should the user print to one.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    std::optional<QString> printFile;
    whileModal<QPrintDialog>([&] { QTest::keyClick(window.get(), Qt::Key_P, Qt::ControlModifier); },
                             [&](QPrintDialog* dialog) {
                                 // Found by the object name it has inside Qt's dialog; without
                                 // such a field printFile stays empty and the check below fails.
                                 if (auto* name = dialog->findChild<QLineEdit*>("filename")) {
                                     printFile = name->text();
                                 }
                                 dialog->reject();
                             });
    EXPECT_EQ(printFile, examFolder + QStringLiteral("/exam.pdf"));

    QAction* pdf = nullptr;
    for (QAction* action : window->findChildren<QAction*>()) {
        // The text is compared with its & for the menu key, as QAction keeps it.
        if (action->text() == QStringLiteral("Обзор в P&DF…")) {
            pdf = action;
        }
    }
    ASSERT_NE(pdf, nullptr);
    std::optional<QString> offered;
    whileModal<QFileDialog>([&] { pdf->trigger(); },
                            [&](QFileDialog* dialog) {
                                // Read before Enter closes the dialog; value(0) gives an empty
                                // string if nothing is selected.
                                offered = dialog->selectedFiles().value(0);
                                // As the user takes the name offered: Enter.
                                QTest::keyClick(dialog, Qt::Key_Return);
                            });
    EXPECT_EQ(offered, examFolder + QStringLiteral("/exam.pdf"));
    // The file itself is looked for, as the message alone would not prove it was written.
    EXPECT_TRUE(std::filesystem::exists(examFolder.toStdString() + "/exam.pdf"));
    EXPECT_EQ(window->statusBar()->currentMessage(),
              QStringLiteral("Обзор записан в %1/exam.pdf").arg(examFolder));

    const QPoint from = record().pointPosition(kBeat, BeatPoint::B);
    // Makes a correction, so that there is something to save.
    drag(record(), from, from + QPoint(8, 0));
    save();
    EXPECT_EQ(window->statusBar()->currentMessage(),
              QStringLiteral("Исправления сохранены в %1")
                  .arg(QString::fromStdString(correctionsFile())));
}

}  // namespace
}  // namespace examview::testing
