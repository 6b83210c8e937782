/*
 * Checks how an examination gets into the review window and how it is then shown. The fixture's
 * tests work on a window that is already open: they zoom and scroll its record and read the notes
 * in its tables pane. The start tests build their own window or none at all, and cover the prompt
 * for a missing rate, the opening delayed until the window is on screen, and the command line.
 * Parsing yields either options to start with or an exit status and a text to print, so those
 * tests need no window.
 */
#include <errno.h>

#include <QInputDialog>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QWheelEvent>
#include <fstream>

#include "examreview_app/review_options.h"
#include "review_page/beat_tables.h"
#include "review_window_fixture.h"
#include "russian_locale.h"

namespace examview::testing {
namespace {

// Both ends belong to the view, hence the 1: samples 1 to 5000 are 5000 samples.
int length(const RecordView& view) {
    return view.lastSample - view.firstSample + 1;
}

TEST_F(ReviewWindowTest, TheRecordZoomsAndScrollsByWheelKeysDragAndScrollBar) {
    // At first 5 s of the record at 1000 Hz, from its start.
    ASSERT_EQ(record().view().firstSample, 1);
    ASSERT_EQ(length(record().view()), 5000);
    // The wheel zooms in about the pointer: the sample under it stays under it.
    const QPoint at = record().pointPosition(2, BeatPoint::C);
    const int cBefore = *review().analysis().beats[2].c;
    // Each step inward keeps 0.8 of the length: 5000, then 4000, then 3200 after two. The minus
    // and plus keys below take the same step, 3200 to 4000 and back.
    wheel(record(), at, 2);
    EXPECT_EQ(length(record().view()), 3200);
    // A pixel of tolerance, since the view starts and ends on whole samples.
    EXPECT_NEAR(record().pointPosition(2, BeatPoint::C).x(), at.x(), 1);
    EXPECT_EQ(*review().analysis().beats[2].c, cBefore);
    QTest::keyClick(&record(), Qt::Key_Minus);
    EXPECT_EQ(length(record().view()), 4000);
    QTest::keyClick(&record(), Qt::Key_Plus);
    EXPECT_EQ(length(record().view()), 3200);

    // Dragging the curves to the left brings later samples in; the keys and the bar scroll.
    const RecordView before = record().view();
    // A spot on the pane away from the beat's points, so that the drag scrolls the record; started
    // on a point, it would move that point instead.
    const QPoint bare(at.x(), record().height() / 2 + 30);
    drag(record(), bare, bare - QPoint(100, 0));
    EXPECT_GT(record().view().firstSample, before.firstSample);
    EXPECT_EQ(length(record().view()), length(before));
    const int first = record().view().firstSample;
    QTest::keyClick(&record(), Qt::Key_Right);
    // An arrow key scrolls by a tenth of the view, here 320 of 3200 samples.
    EXPECT_EQ(record().view().firstSample, first + 320);
    QTest::keyClick(&record(), Qt::Key_End);
    // Samples are numbered from 1, so the last one shown equals the count per channel. Page Up
    // then goes back by one whole view, 3200 samples.
    EXPECT_EQ(record().view().lastSample, kSamplesPerChannel);
    QTest::keyClick(&record(), Qt::Key_PageUp);
    EXPECT_EQ(record().view().lastSample, kSamplesPerChannel - 3200);
    QScrollBar* bar = record().findChild<QScrollBar*>();
    ASSERT_NE(bar, nullptr);
    // The bar's value is the first sample shown, and the link works both ways: scrolling moves the
    // bar, and setting the bar moves the view.
    EXPECT_EQ(bar->value(), record().view().firstSample);
    bar->setValue(1001);
    EXPECT_EQ(record().view().firstSample, 1001);
    record().setSpanSeconds(1);
    // The new span keeps the first sample: 1 s at 1000 Hz from sample 1001 ends at 1001 + 1000 - 1
    // = 2000.
    EXPECT_EQ(record().view().lastSample, 2000);
    // ΔZ on demand, from the tool bar's action.
    EXPECT_FALSE(record().view().deltaZ);
    // The action is found by its full text, with the & that marks its shortcut letter. If the text
    // changes, nothing is triggered and the last check fails.
    for (QAction* action : window->findChildren<QAction*>()) {
        if (action->text() == QStringLiteral("Показать Δ&Z")) {
            action->trigger();
        }
    }
    EXPECT_TRUE(record().view().deltaZ);
}

TEST(ReviewStartTest, WithoutARateTheWindowAsksOffering1000) {
    TempFolder temp;
    const std::string exam = temp.path("exam.dat");
    std::filesystem::copy_file(EXAMVIEW_BEATS_DATA_DIR "/ea_1_n.dat", exam);
    // Empty options carry no rate, which is what makes openExam() ask.
    ReviewWindow window{ReviewOptions{}};
    window.show();
    // Refused first and accepted second on the same window, so a cancelled prompt must not stop a
    // later opening.
    for (const bool accept : {false, true}) {
        // Preset to the opposite of what is expected, so the check fails unless openExam() really
        // returned its answer.
        bool opened = !accept;
        double offered = 0;
        ASSERT_TRUE(whileModal<QInputDialog>(
            [&] { opened = window.openExam(QString::fromStdString(exam)); },
            [&](QInputDialog* dialog) {
                offered = dialog->doubleValue();
                if (accept) {
                    // Differs from the 1000 on offer, so the rate checked at the end must be the
                    // one entered.
                    dialog->setDoubleValue(500);
                    dialog->accept();
                } else {
                    dialog->reject();
                }
            }));
        EXPECT_EQ(offered, 1000.0);
        EXPECT_EQ(opened, accept);
    }
    ASSERT_NE(window.review(), nullptr);
    EXPECT_EQ(window.review()->rateHz(), 500.0);
}

// The examination named on the command line opens once the window is on the screen, the hint
// to open one hidden meanwhile; an examination that cannot be read leaves the hint shown.
TEST(ReviewStartTest, TheExaminationGivenAtStartOpensAfterTheWindowsFirstFrame) {
    TempFolder temp;
    const std::string exam = temp.path("exam.dat");
    std::filesystem::copy_file(EXAMVIEW_BEATS_DATA_DIR "/ea_1_n.dat", exam);
    ReviewOptions options;
    options.rateHz = 1000;
    for (const bool readable : {true, false}) {
        ReviewWindow window{options};
        // Gone once an examination is open.
        const QPointer<QLabel> hint = qobject_cast<QLabel*>(window.centralWidget());
        ASSERT_NE(hint, nullptr);
        window.openExamOnceShown(QString::fromStdString(readable ? exam : exam + ".absent"));
        window.show();
        // No events have run since show(), so an examination already open here would have been
        // read before the window could be drawn.
        ASSERT_EQ(window.review(), nullptr) << "opened before the first frame";
        EXPECT_FALSE(hint->isVisible());
        // Runs the event loop until the window is on screen and then, for up to 5 s, until the
        // opening has ended either way: a review exists, or the hint is back.
        const auto opened = [&] {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
            (void)QTest::qWaitFor(
                [&] { return window.review() != nullptr || (hint && hint->isVisible()); }, 5000);
        };
        if (readable) {
            opened();
            ASSERT_NE(window.review(), nullptr);
            EXPECT_NE(window.recordPane(), nullptr);
            // Drawn again once the panes stand.
            EXPECT_TRUE(QTest::qWaitFor([&] { return window.updatesEnabled(); }, 1000));
        } else {
            // The error box is modal and appears while the wait is running, so the wait itself has
            // to run inside whileModal() for the box to be answered.
            EXPECT_TRUE(whileModal<QMessageBox>(
                opened, [](QMessageBox* box) { box->button(QMessageBox::Ok)->click(); }));
            EXPECT_EQ(window.review(), nullptr);
            EXPECT_TRUE(hint->isVisible());
            EXPECT_TRUE(QTest::qWaitFor([&] { return window.updatesEnabled(); }, 1000));
        }
    }
}

// QApplication sets the users' locale, whose decimal comma the command line never reads.
TEST(ReviewStartTest, TheCommandLineReadsItsNumbersAlikeUnderARussianLocale) {
    // The locale stays in force to the end of the test, so the refused comma and the help text are
    // checked under it as well.
    const RussianLocale russian;
    ASSERT_TRUE(russian.active()) << kNoRussianLocale;
    const char* words[] = {"examreview", "--rate", "2.5e2", "--icg-gain", "0.0005", "--z0",
                           "25.5",       "--rho",  "140.5", "--cvp",      "-1.5",   "a.dat"};
    // The count has to match the 12 words above. Among them 2.5e2 must read as 250, and -1.5 as
    // the value of --cvp, not as an option.
    const ReviewCommandLine line = parseReviewCommandLine(12, words, false);
    ASSERT_FALSE(line.exitStatus) << line.output;
    EXPECT_EQ(line.options.rateHz, 250.0);
    const Calibration calibration = line.options.calibrationOf("a.dat");
    EXPECT_EQ(calibration.icgGainOhmPerSPerCount, 0.0005);
    EXPECT_EQ(calibration.z0Ohm, 25.5);
    EXPECT_EQ(calibration.rhoOhmCm, 140.5);
    EXPECT_EQ(calibration.cvpMmHg, -1.5);
    const char* comma[] = {"examreview", "--rate", "1000", "--icg-gain", "0,0005", "a.dat"};
    const ReviewCommandLine refused = parseReviewCommandLine(6, comma, false);
    // The comma is refused outright; read only up to it, 0,0005 would pass for 0.
    EXPECT_EQ(refused.exitStatus, 2);
    EXPECT_NE(refused.output.find(
                  "--icg-gain must be a finite number above 0 Ohm/s per count, not 0,0005"),
              std::string::npos)
        << refused.output;
    // Help must still name the kind of value an option takes while the locale is in force.
    const char* help[] = {"examreview", "--help"};
    EXPECT_NE(parseReviewCommandLine(2, help, false).output.find("--rho FLOAT:"),
              std::string::npos);
}

TEST(ReviewStartTest, TheCommandLineTakesTheRateAndCalibrationOfExamtoolBeats) {
    // An empty exitStatus means that the program goes on to start; 0 is for help and version, 2
    // for a usage error.
    const struct {
        std::vector<const char*> words;
        std::optional<int> exitStatus;
        std::string says;
    } cases[] = {
        {{"examreview", "--rate", "250", "--icg-gain", "0.0005", "--z0", "25", "a.dat"}, {}, ""},
        {{"examreview", "--rate", "0", "a.dat"}, 2, "the rate must be from 0.001 Hz to 1 MHz"},
        {{"examreview", "--frobnicate"}, 2, "--frobnicate"},
        {{"examreview", "--b-rule", "nonesuch"}, 2, "unknown B rule nonesuch"},
        {{"examreview", "--help"}, 0, "--icg-gain"},
        {{"examreview", "--version"}, 0, "examreview "},
    };
    for (const auto& c : cases) {
        const ReviewCommandLine line =
            parseReviewCommandLine(static_cast<int>(c.words.size()), c.words.data(), false);
        EXPECT_EQ(line.exitStatus, c.exitStatus) << c.words[1];
        EXPECT_NE(line.output.find(c.says), std::string::npos) << line.output;
    }
    // Parses the first case again to look at its options, so that case has to stay first and keep
    // its 8 words.
    const ReviewCommandLine given = parseReviewCommandLine(8, cases[0].words.data(), false);
    EXPECT_EQ(given.options.file, "a.dat");
    EXPECT_EQ(given.options.rateHz, 250.0);
    EXPECT_EQ(given.options.calibrationOf("exam.dat").icgGainOhmPerSPerCount, 0.0005);
    EXPECT_EQ(given.options.calibrationOf("exam.dat").z0Ohm, 25.0);
    // No --b-rule was given, so this is the default.
    EXPECT_EQ(given.options.beat.bRule, BRule::kSteepOnset);
    const char* rule[] = {"examreview", "--b-rule", "upstroke"};
    EXPECT_EQ(parseReviewCommandLine(3, rule, false).options.beat.bRule, BRule::kUpstroke);
    // A calibration sheet's row stands for the options for the examination it names, whether it
    // is given on the command line or opened later.
    TempFolder temp;
    const std::string sheet = temp.path("sheet.csv");
    // The unnamed stream is closed at the end of the statement, so the sheet is complete on disk
    // before it is parsed.
    std::ofstream(sheet) << "file,z0,icg_gain\nlater.dat,31,0.001\n";
    const char* withSheet[] = {"examreview", "--z0", "25", "--calibration", sheet.c_str()};
    const ReviewCommandLine sheetLine = parseReviewCommandLine(5, withSheet, false);
    ASSERT_FALSE(sheetLine.exitStatus) << sheetLine.output;
    // The row is found by file name without the folder: /data/later.dat takes 31 from the sheet,
    // while other.dat, which has no row, falls back to the 25 of --z0.
    EXPECT_EQ(sheetLine.options.calibrationOf("/data/later.dat").z0Ohm, 31.0);
    EXPECT_EQ(sheetLine.options.calibrationOf("/data/later.dat").icgGainOhmPerSPerCount, 0.001);
    EXPECT_EQ(sheetLine.options.calibrationOf("other.dat").z0Ohm, 25.0);
    // Before the application object takes Qt's own options out, they pass.
    const char* qt[] = {"examreview", "-style", "fusion", "--rate", "1000"};
    EXPECT_FALSE(parseReviewCommandLine(5, qt, true).exitStatus);
}

// A usage error is one line after the program's name, a mistyped option with the nearest.
TEST(ReviewStartTest, AUsageErrorIsOneLineWithTheNearestOption) {
    const struct {
        std::vector<const char*> words;
        std::string says;
    } cases[] = {
        {{"examreview", "--rat", "1000"},
         ": --rat is no option of examreview; did you mean --rate?\n"},
        {{"examreview", "a.dat", "--z0", "-1"}, ": --z0: --z0 must be a finite number above 0 Ohm"},
        {{"examreview", "--calibration", "no\nsheet.csv"},
         ": --calibration: cannot read the calibration sheet no\\nsheet.csv\n"},
    };
    for (const auto& c : cases) {
        const ReviewCommandLine line =
            parseReviewCommandLine(static_cast<int>(c.words.size()), c.words.data(), false);
        EXPECT_EQ(line.exitStatus, 2) << c.says;
        // The prefix is the name of the running program, here the test's own, and not the first
        // word of the list. A find from the back limited to position 0 tests that the output
        // starts with it.
        EXPECT_EQ(line.output.rfind(std::string(program_invocation_short_name) + ": ", 0), 0)
            << line.output;
        EXPECT_NE(line.output.find(c.says), std::string::npos) << line.output;
        // The first line break has to be the last character. That is why the break inside the
        // sheet's name in the third case must come out as a backslash and an n.
        EXPECT_EQ(line.output.find('\n'), line.output.size() - 1) << line.output;
    }
}

// Under the summary, its notes as the review page prints them: each begins with its one mark.
TEST_F(ReviewWindowTest, TheSummarysNotesReadAsOnTheReviewPage) {
    // Computed from the same analysis that the window shows, so the test compares the wording with
    // its source and holds no copy of it.
    const std::vector<std::string> notes = summaryNotes(review().analysis());
    ASSERT_FALSE(notes.empty());  // the fixture's examination has no calibration
    QStringList lines;
    for (const std::string& note : notes) {
        lines << QString::fromStdString(note);
    }
    QStringList shown;
    for (const QLabel* label : window->tablesPane()->findChildren<QLabel*>()) {
        shown << label->text();
    }
    // contains() compares whole entries: one label must hold exactly these notes, one to a line
    // and in this order, with nothing before or after.
    EXPECT_TRUE(shown.contains(lines.join(QLatin1Char('\n')))) << shown.join(" | ").toStdString();
    EXPECT_EQ(lines.front().left(2), QStringLiteral("— "));
}

// Opened at half its rate, the examination's notes begin with the rate its beats look taken at.
TEST_F(ReviewWindowTest, TheNotesSayARateTheBeatsDoNotLookTakenAt) {
    // Replaces the fixture's window with one that opens the examination at 500 Hz, half the rate
    // its beats point to.
    window = openWindow(500);
    QStringList shown;
    for (const QLabel* label : window->tablesPane()->findChildren<QLabel*>()) {
        shown << label->text();
    }
    // Without the multiline option ^ matches only at the start of a label, so the rate note has to
    // come first, and the closing group makes it a complete line.
    EXPECT_FALSE(
        shown.filter(QRegularExpression("^! похоже, записано при 1000 Гц, а не при 500 Гц(\\n|$)"))
            .isEmpty())
        << shown.join(" | ").toStdString();
}

}  // namespace
}  // namespace examview::testing
