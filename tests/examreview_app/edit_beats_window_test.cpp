#include <QKeyEvent>
#include <algorithm>
#include <tuple>

#include "review_window_fixture.h"

namespace examview::testing {
namespace {

const Beat& beatOf(ReviewWindowTest& test, std::size_t beat) {
    return test.review().analysis().beats[beat];
}

// The reasons of a beat: the table's last column.
std::string reasonCell(ReviewWindowTest& test, int row) {
    return test.beatCell(row, test.beats().columnCount() - 1);
}

void chooseBeat(ReviewWindowTest& test, std::size_t beat) {
    QTest::mouseClick(
        test.beats().viewport(), Qt::LeftButton, Qt::NoModifier,
        test.beats().visualItemRect(test.beats().item(static_cast<int>(beat), 1)).center());
    ASSERT_EQ(test.record().chosenBeat(), std::optional<std::size_t>(beat));
    test.record().setFocus();
}

// A key of the Russian layout (its capital letter's code point as Qt gives it), or with
// `scanCode` the key known by its place alone: QTest's clicks know Latin keys only.
void pressRussian(QWidget& widget, int key, const QString& text, quint32 scanCode = 0) {
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key, Qt::NoModifier, scanCode, 0, 0, text);
        QApplication::sendEvent(&widget, &event);
    }
}

QJsonObject savedBeat(ReviewWindowTest& test, int r) {
    test.save();
    const QJsonObject saved =
        QJsonDocument::fromJson(QByteArray::fromStdString(test.fileText(test.correctionsFile())))
            .object();
    EXPECT_EQ(saved["version"].toInt(), 2);
    for (const QJsonValue beat : saved["beats"].toArray()) {
        if (beat["r"].toInt() == r) {
            return beat.toObject();
        }
    }
    ADD_FAILURE() << "no correction at R " << r;
    return {};
}

QJsonArray reasonCodes(const QJsonObject& beat) {
    QJsonArray codes;
    for (const QJsonValue reason : beat["reasons"].toArray()) {
        codes.append(reason["code"]);
    }
    return codes;
}

TEST_F(ReviewWindowTest, ABeatRemovedGoesAndTheRejectedOneAfterItIsAcceptedOverItsReason) {
    const int removedR = *beatOf(*this, 3).r;
    const Beat untouched = beatOf(*this, 1);
    chooseBeat(*this, 3);
    QTest::keyClick(window.get(), Qt::Key_Delete, Qt::ShiftModifier);
    ASSERT_EQ(review().analysis().beats.size(), 6u);
    // The beat after it now follows a double RR: rejected for it.
    const Beat& after = beatOf(*this, 3);
    EXPECT_FALSE(after.accepted);
    // The beats whose windows did not change keep their points.
    EXPECT_EQ(beatOf(*this, 1).b, untouched.b);
    EXPECT_EQ(beatOf(*this, 1).x, untouched.x);
    const int afterR = *after.r;
    const std::string reason = reasonCell(*this, 3);
    EXPECT_EQ(summaryCell("Ударов принято", 1), "5 из 6");

    chooseBeat(*this, 3);
    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_TRUE(beatOf(*this, 3).accepted);
    EXPECT_TRUE(beatOf(*this, 3).overruled);
    EXPECT_EQ(reasonCell(*this, 3), reason + " — принят пользователем");
    EXPECT_EQ(summaryCell("Ударов принято", 1), "6 из 6");

    EXPECT_TRUE(savedBeat(*this, removedR)["removed"].toBool());
    EXPECT_TRUE(savedBeat(*this, afterR)["accepted"].toBool());
    const QJsonArray reported = examtoolBeats(exam());
    ASSERT_EQ(reported.size(), 6);
    const QJsonObject accepted = examtoolBeat(exam(), afterR);
    EXPECT_TRUE(accepted["accepted"].toBool());
    EXPECT_EQ(reasonCodes(accepted), QJsonArray{"ectopic_rr"});
    EXPECT_EQ(accepted["corrected"].toArray(), QJsonArray{"accepted"});

    // Undone, the beat is there again, as found.
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(review().analysis().beats.size(), 7u);
    EXPECT_TRUE(review().corrections().empty());
}

TEST_F(ReviewWindowTest, ABeatIsAddedAtTheClickedRAndFollowedByExamtool) {
    const Beat second = beatOf(*this, 1);
    const Beat fifth = beatOf(*this, 4);
    const int r = (*beatOf(*this, 2).r + *beatOf(*this, 3).r) / 2;
    record().setSpanSeconds(7);
    QTest::keyClick(window.get(), Qt::Key_Insert);
    QTest::mouseClick(&record(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(record().xOfSample(r), record().height() / 3));
    ASSERT_EQ(review().analysis().beats.size(), 8u);
    const int added = *beatOf(*this, 3).r;
    EXPECT_NEAR(added, r, 3);
    EXPECT_EQ(beatOf(*this, 3).corrected, std::vector<std::string>{"added"});
    // The beat before it is searched up to the new R; the others are as found.
    EXPECT_EQ(beatOf(*this, 1).c, second.c);
    EXPECT_EQ(beatOf(*this, 5).c, fifth.c);
    EXPECT_TRUE(savedBeat(*this, added)["added"].toBool());
    const QJsonArray reported = examtoolBeats(exam());
    EXPECT_EQ(reported.size(), 8);
    EXPECT_EQ(examtoolBeat(exam(), added)["corrected"].toArray(), QJsonArray{"added"});

    // Removed again, it leaves nothing behind.
    chooseBeat(*this, 3);
    QTest::keyClick(window.get(), Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(review().analysis().beats.size(), 7u);
    EXPECT_TRUE(review().corrections().empty());
}

// The keys choose a point by their place: a Latin letter, the Russian letter there, or the key's
// scan code alone (as X11 and Wayland give it, with a key code of neither layout).
TEST_F(ReviewWindowTest, RMovesByTheKeysOfEitherLayoutAndExamtoolFollowsIt) {
    const int r = *beatOf(*this, 2).r;
    const int b = *beatOf(*this, 2).b;
    const std::function<void()> chooseR[] = {
        [this] { QTest::keyClick(&record(), Qt::Key_R); },
        [this] { pressRussian(record(), 0x041A, QStringLiteral("к")); },
        [this] { pressRussian(record(), Qt::Key_unknown, QStringLiteral("к"), 27); },
    };
    for (std::size_t way = 0; way < std::size(chooseR); ++way) {
        SCOPED_TRACE(way);
        chooseBeat(*this, 2);
        chooseR[way]();
        ASSERT_TRUE(record().chosenPoint());
        EXPECT_EQ(record().chosenPoint()->point, BeatPoint::R);
        QTest::keyClick(&record(), Qt::Key_Right);
        QTest::keyClick(&record(), Qt::Key_Right, Qt::ShiftModifier);
        EXPECT_EQ(*beatOf(*this, 2).r, r + 6 * static_cast<int>(way + 1));
    }
    // The nudges of one point in a row, though it was chosen again between them, are one step.
    EXPECT_EQ(review().undoStack().count(), 1);
    EXPECT_EQ(beatOf(*this, 2).corrected, std::vector<std::string>{"r"});
    EXPECT_EQ(savedBeat(*this, r)["r_moved"].toInt(), r + 18);
    EXPECT_EQ(examtoolBeat(exam(), r + 18)["corrected"].toArray(), QJsonArray{"r"});

    // With B set by hand, R stops short of it: R's move past it is refused.
    chooseBeat(*this, 2);
    QTest::keyClick(&record(), Qt::Key_B);
    QTest::keyClick(&record(), Qt::Key_Left);
    ASSERT_EQ(*beatOf(*this, 2).b, b - 1);
    QTest::keyClick(&record(), Qt::Key_R);
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(&record(), Qt::Key_Right, Qt::ShiftModifier);
    }
    EXPECT_EQ(*beatOf(*this, 2).r, b - 2);
}

TEST_F(ReviewWindowTest, ADraggedPointStopsAtItsNeighbour) {
    const Beat before = beatOf(*this, 2);
    const QPoint b = record().pointPosition(2, BeatPoint::B);
    const QPoint x = record().pointPosition(2, BeatPoint::X);
    drag(record(), b, QPoint(x.x() + 30, b.y()));
    // Past C it would be rejected for the order of its points: it stops one sample short.
    EXPECT_EQ(*beatOf(*this, 2).b, *before.c - 1);
    QTest::keyClick(&record(), Qt::Key_Right);
    EXPECT_EQ(*beatOf(*this, 2).b, *before.c - 1);
    const QPoint c = record().pointPosition(2, BeatPoint::C);
    drag(record(), c, QPoint(c.x() - 200, c.y()));
    EXPECT_EQ(*beatOf(*this, 2).c, *before.c);
}

TEST_F(ReviewWindowTest, SpaceAndNGoFromBeatToBeatKeepingThePointAndSSnapsIt) {
    chooseBeat(*this, 1);
    pressRussian(record(), 0x0421, QStringLiteral("с"));  // C
    QTest::keyClick(&record(), Qt::Key_Space);
    EXPECT_EQ(record().chosenBeat(), std::optional<std::size_t>(2));
    ASSERT_TRUE(record().chosenPoint());
    EXPECT_EQ(record().chosenPoint()->point, BeatPoint::C);
    QTest::keyClick(&record(), Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_EQ(record().chosenBeat(), std::optional<std::size_t>(1));
    // Every beat accepted: N stays.
    QTest::keyClick(&record(), Qt::Key_N);
    EXPECT_EQ(record().chosenBeat(), std::optional<std::size_t>(1));

    // C is the peak of dZ/dt: moved off it, S brings it back onto the peak of the smoothed
    // curve, a sample from the recorded one's, and leaves it there.
    const int c = *beatOf(*this, 1).c;
    QTest::keyClick(&record(), Qt::Key_Right, Qt::ShiftModifier);
    ASSERT_EQ(*beatOf(*this, 1).c, c + 5);
    pressRussian(record(), 0x042B, QStringLiteral("ы"));  // S
    const int snapped = *beatOf(*this, 1).c;
    EXPECT_NEAR(snapped, c, 1);
    QTest::keyClick(&record(), Qt::Key_S);
    EXPECT_EQ(*beatOf(*this, 1).c, snapped);
}

// A record with rejected beats, one of them without B, C and X.
class RejectedBeatsWindowTest : public ReviewWindowTest {
  public:
    const char* source() const override { return "vp1_0.dat"; }
};

TEST_F(RejectedBeatsWindowTest, NAndDGoToTheRejectedAndDoubtfulBeatsAndAMissingPointIsPlaced) {
    const std::vector<Beat>& all = review().analysis().beats;
    std::vector<std::size_t> rejected;
    std::vector<std::size_t> byDoubt;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (!all[i].accepted) {
            rejected.push_back(i);
        }
        if (all[i].doubt) {
            byDoubt.push_back(i);
        }
    }
    std::stable_sort(byDoubt.begin(), byDoubt.end(),
                     [&](std::size_t a, std::size_t b) { return *all[a].doubt > *all[b].doubt; });
    ASSERT_GE(rejected.size(), 3u);
    ASSERT_GE(byDoubt.size(), 3u);
    ASSERT_GT(*all[byDoubt[0]].doubt, *all[byDoubt[2]].doubt);
    // Past the last, N stays there.
    std::vector<std::size_t> visited;
    for (std::size_t i = 0; i <= rejected.size(); ++i) {
        pressRussian(record(), 0x0422, QStringLiteral("т"));  // N
        visited.push_back(*record().chosenBeat());
    }
    rejected.push_back(rejected.back());
    EXPECT_EQ(visited, rejected);
    QTest::keyClick(&record(), Qt::Key_N, Qt::ShiftModifier);
    EXPECT_EQ(record().chosenBeat(), std::optional<std::size_t>(rejected[rejected.size() - 3]));
    // D goes from the most doubtful beat down, Shift+D back up.
    chooseBeat(*this, byDoubt[0]);
    QTest::keyClick(&record(), Qt::Key_D);
    EXPECT_EQ(record().chosenBeat(), std::optional<std::size_t>(byDoubt[1]));
    pressRussian(record(), 0x0412, QStringLiteral("в"), 40);  // D by its place
    EXPECT_EQ(record().chosenBeat(), std::optional<std::size_t>(byDoubt[2]));
    QTest::keyClick(&record(), Qt::Key_D, Qt::ShiftModifier);
    EXPECT_EQ(record().chosenBeat(), std::optional<std::size_t>(byDoubt[1]));

    // A beat without C: its C placed by the key and a click.
    const auto lacking = static_cast<std::size_t>(
        std::find_if(all.begin(), all.end(), [](const Beat& beat) { return !beat.c; }) -
        all.begin());
    ASSERT_LT(lacking + 1, all.size());
    chooseBeat(*this, lacking);
    const int r = *beatOf(*this, lacking).r;
    QTest::keyClick(&record(), Qt::Key_C);
    QTest::mouseClick(&record(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(record().xOfSample(r + 40), record().height() / 2));
    ASSERT_TRUE(beatOf(*this, lacking).c);
    EXPECT_NEAR(*beatOf(*this, lacking).c, r + 40, 1);
    const int c = *beatOf(*this, lacking).c;
    EXPECT_EQ(beatOf(*this, lacking).corrected, std::vector<std::string>{"c"});
    EXPECT_EQ(savedBeat(*this, r)["c"].toInt(), c);
    const QJsonObject reported = examtoolBeat(exam(), r);
    EXPECT_EQ(reported["c"].toInt(), c);
    EXPECT_EQ(reasonCodes(reported), (QJsonArray{"no_b_point", "no_x_point"}));
}

}  // namespace
}  // namespace examview::testing
