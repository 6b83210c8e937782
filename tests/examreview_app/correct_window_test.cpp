#include "review_window_fixture.h"

namespace examview::testing {
namespace {

// The beat dragged in these tests: the third, R at sample 1776 (1,775 s).
constexpr int kBeat = 2;
// The table of beats' last column: why a beat is rejected, after the times of Q, B, C and X.
constexpr int kReasonsColumn = 12;

int pepOf(ReviewWindowTest& test, int row) {
    return std::stoi(test.beatCell(row, 4));
}

TEST_F(ReviewWindowTest, ABDraggedOnABeatIsSavedAndExamtoolReportsItsNewPep) {
    const Beat before = review().analysis().beats[kBeat];
    const int pepBefore = pepOf(*this, kBeat);
    const std::string medianBefore = summaryCell("PEP", 1);
    const QPoint b = record().pointPosition(kBeat, BeatPoint::B);
    // Earlier: its PEP, one of the two at the median, falls below it.
    drag(record(), b, b + QPoint(-4, 30));

    // The drag lands on a sample along the curve (the pointer's height aside), before B was.
    const Beat& after = review().analysis().beats[kBeat];
    ASSERT_TRUE(after.b);
    const int moved = *after.b - *before.b;
    EXPECT_LT(moved, 0);
    EXPECT_TRUE(after.accepted);
    EXPECT_EQ(record().pointPosition(kBeat, BeatPoint::B).x(), b.x() - 4);
    EXPECT_EQ(pepOf(*this, kBeat), pepBefore + moved);
    EXPECT_EQ(after.corrected, std::vector<std::string>{"b"});
    EXPECT_NE(summaryCell("PEP", 1), medianBefore) << moved;
    EXPECT_TRUE(window->isWindowModified());

    save();
    EXPECT_FALSE(window->isWindowModified());
    const QJsonObject saved =
        QJsonDocument::fromJson(QByteArray::fromStdString(fileText(correctionsFile()))).object();
    ASSERT_EQ(saved["beats"].toArray().size(), 1);
    const QJsonObject beat = saved["beats"].toArray()[0].toObject();
    EXPECT_EQ(beat["r"].toInt(), *before.r);
    EXPECT_EQ(beat["b"].toInt(), *after.b);
    EXPECT_FALSE(beat.contains("c"));
    EXPECT_EQ(saved["rate_hz"].toDouble(), 1000.0);
    EXPECT_EQ(saved["b_rule"].toString(), QStringLiteral("steep-onset"));

    const QJsonObject reported = examtoolBeat(exam(), *before.r);
    EXPECT_EQ(reported["b"].toInt(), *after.b);
    EXPECT_EQ(reported["pep_ms"].toDouble(), *before.pepMs + moved);
    EXPECT_EQ(reported["corrected"].toArray(), QJsonArray{"b"});
}

TEST_F(ReviewWindowTest, UndoBringsTheFoundPointBackAndRedoTheCorrection) {
    const int pepBefore = pepOf(*this, kBeat);
    const QPoint b = record().pointPosition(kBeat, BeatPoint::B);
    drag(record(), b, b + QPoint(-12, 0));
    const int pepMoved = pepOf(*this, kBeat);
    ASSERT_LT(pepMoved, pepBefore);
    // One drag, one step.
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(pepOf(*this, kBeat), pepBefore);
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_TRUE(review().analysis().beats[kBeat].corrected.empty());
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(pepOf(*this, kBeat), pepMoved);
    EXPECT_TRUE(window->isWindowModified());
}

TEST_F(ReviewWindowTest, KeysMoveTheChosenPointOneSampleOrFiveInOneUndoStep) {
    const int b = *review().analysis().beats[kBeat].b;
    const QPoint at = record().pointPosition(kBeat, BeatPoint::B);
    QTest::mouseClick(&record(), Qt::LeftButton, Qt::NoModifier, at);
    for (const auto& [key, modifier, expected] : {std::tuple{Qt::Key_Right, Qt::NoModifier, b + 1},
                                                  {Qt::Key_Right, Qt::ShiftModifier, b + 6},
                                                  {Qt::Key_Left, Qt::ShiftModifier, b + 1}}) {
        QTest::keyClick(&record(), key, modifier);
        EXPECT_EQ(*review().analysis().beats[kBeat].b, expected);
    }
    // Back to the sample where it was found: nothing is corrected any more.
    QTest::keyClick(&record(), Qt::Key_Left);
    EXPECT_TRUE(review().analysis().beats[kBeat].corrected.empty());
    // The run of nudges of one point is one step; a nudge of another point starts its own.
    EXPECT_EQ(review().undoStack().count(), 1);
    QTest::keyClick(&record(), Qt::Key_Right);
    QTest::keyClick(&record(), Qt::Key_C);
    QTest::keyClick(&record(), Qt::Key_Right);
    EXPECT_EQ(review().undoStack().count(), 2);
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(*review().analysis().beats[kBeat].b, b + 1);
    EXPECT_EQ(review().analysis().beats[kBeat].corrected, std::vector<std::string>{"b"});
}

TEST_F(ReviewWindowTest, ABeatSetAsideLeavesTheSummaryAndComesBack) {
    ASSERT_EQ(summaryCell("Ударов принято", 1), "7 из 7");
    QTest::mouseClick(beats().viewport(), Qt::LeftButton, Qt::NoModifier,
                      beats().visualItemRect(beats().item(kBeat, 1)).center());
    EXPECT_EQ(record().chosenBeat(), std::optional<std::size_t>(kBeat));
    QTest::keyClick(window.get(), Qt::Key_Delete);
    EXPECT_EQ(summaryCell("Ударов принято", 1), "6 из 7");
    EXPECT_EQ(beatCell(kBeat, kReasonsColumn), "исключён пользователем");
    EXPECT_TRUE(review().isSetAside(kBeat));
    // Its shade on the record says why.
    QTest::mouseMove(&record(), record().pointPosition(kBeat, BeatPoint::C));
    EXPECT_EQ(record().toolTip(), QStringLiteral("исключён пользователем"));
    QTest::keyClick(window.get(), Qt::Key_Delete);
    EXPECT_EQ(summaryCell("Ударов принято", 1), "7 из 7");
    EXPECT_EQ(beatCell(kBeat, kReasonsColumn), "");
    // Taken back, the beat holds nothing to keep.
    EXPECT_TRUE(review().corrections().empty());
}

TEST_F(ReviewWindowTest, TheAveragedBeatsBCorrectedChangesItsPepOnly) {
    const std::string medianBefore = summaryCell("PEP", 1);
    const std::string averageBefore = summaryCell("PEP", 2);
    AveragePane& average = *window->averagePane();
    const QPoint b = average.pointPosition(BeatPoint::B);
    drag(average, b, b + QPoint(20, 0));
    EXPECT_NE(summaryCell("PEP", 2), averageBefore);
    EXPECT_GT(std::stoi(summaryCell("PEP", 2)), std::stoi(averageBefore));
    EXPECT_EQ(summaryCell("PEP", 1), medianBefore);
    EXPECT_EQ(review().analysis().average.corrected, std::vector<std::string>{"b"});
    save();
    const QJsonObject saved =
        QJsonDocument::fromJson(QByteArray::fromStdString(fileText(correctionsFile()))).object();
    // Samples of the average after its R: ms at 1000 Hz.
    EXPECT_EQ(saved["average"]["b"].toDouble(), *review().analysis().average.bMs);
}

TEST_F(ReviewWindowTest, ARowBringsItsBeatIntoViewAndABeatChoosesItsRow) {
    record().setSpanSeconds(2);
    ASSERT_LT(record().view().lastSample, 5000);
    QTest::mouseClick(beats().viewport(), Qt::LeftButton, Qt::NoModifier,
                      beats().visualItemRect(beats().item(6, 1)).center());
    const int r = *review().analysis().beats[6].r;
    EXPECT_LE(record().view().firstSample, r);
    EXPECT_GE(record().view().lastSample, r);
    // A click on the curves of the beat before it chooses that beat's row.
    const QPoint c = record().pointPosition(5, BeatPoint::C);
    ASSERT_GE(c.x(), 0);
    QTest::mouseClick(&record(), Qt::LeftButton, Qt::NoModifier, c + QPoint(0, 60));
    EXPECT_EQ(beats().currentRow(), 5);
}

}  // namespace
}  // namespace examview::testing
