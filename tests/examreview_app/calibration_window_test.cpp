/*
 * Drives the calibration dialog of a review window with mouse and keys, then checks that what was
 * typed reaches the window's analysis, the saved corrections file and the numbers of `examtool
 * beats`. The helpers open the dialog from the menu, fill and read its fields by object name, and
 * bring the window's cells and examtool's JSON into one form so that the two can be compared.
 * Values come from several sources, and the tests pin their order: the command line stands before
 * the saved corrections, and those before the defaults. Examtool learns of a value typed in the
 * dialog through the corrections file, so save() must come before it is run.
 */
#include <QComboBox>
#include <QDialogButtonBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

#include "examreview_app/calibration_dialog.h"
#include "examtool_runner.h"
#include "review_window_fixture.h"

namespace examview::testing {
namespace {

// Looks through the entries directly under the menu bar, not through nested submenus, and compares
// the whole text, mnemonic `&` and ellipsis character included. A renamed entry gives null and a
// recorded failure.
QAction* calibrationAction(ReviewWindow& window) {
    for (QAction* menu : window.menuBar()->actions()) {
        for (QAction* action : menu->menu()->actions()) {
            if (action->text() == QStringLiteral("&Калибровка…")) {
                return action;
            }
        }
    }
    ADD_FAILURE() << "no Калибровка… in the menus";
    return nullptr;
}

// The fields' object names are the keys used in the saved file, such as "z0" or "icg_gain". Null
// when no line edit has that name.
QLineEdit* field(CalibrationDialog* dialog, const char* key) {
    return dialog->findChild<QLineEdit*>(QString::fromLatin1(key));
}

// The label beside a field is named by its key and "_origin": for "z0" it is "z0_origin". It tells
// where the value shown came from.
QString originOf(CalibrationDialog* dialog, const char* key) {
    return dialog->findChild<QLabel*>(QString::fromLatin1(key) + QStringLiteral("_origin"))->text();
}

// Replaces the text of a field as the user does: clicks into it, selects all and types.
void typeInto(QLineEdit* edit, const QString& text) {
    QTest::mouseClick(edit, Qt::LeftButton);
    // Fields may open already filled, as rho does with 135, so without selecting everything first
    // the typed characters would join the old text.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
}

void clickOk(CalibrationDialog* dialog) {
    QPushButton* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    QTest::mouseClick(ok, Qt::LeftButton);
}

// Opens the dialog from the menu of `window` and hands it to `handle`.
void withDialog(ReviewWindow& window, const std::function<void(CalibrationDialog*)>& handle) {
    QAction* action = calibrationAction(window);
    // An ASSERT leaves only this function, not the test that called it: the failure is recorded
    // and the test goes on without the dialog handled.
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->isEnabled());
    EXPECT_TRUE(whileModal<CalibrationDialog>([&] { action->trigger(); }, handle));
}

// The summary of `examtool beats` for the examination, with `more` options.
QJsonObject examtoolSummary(const std::string& exam, const std::vector<std::string>& more = {}) {
    std::vector<std::string> words{"beats", exam, "--rate", "1000"};
    words.insert(words.end(), more.begin(), more.end());
    const ToolRun run = runExamtool(words);
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    return QJsonDocument::fromJson(run.out.toUtf8()).object()["summary"].toObject();
}

// A median of the window's summary as examtool writes it: "68,4" or "68,4 *" gives "68.4".
std::string asNumber(std::string cell) {
    // Without a space find() gives npos, and substr() then keeps the whole cell.
    cell = cell.substr(0, cell.find(' '));
    std::replace(cell.begin(), cell.end(), ',', '.');
    return cell;
}

// One decimal, trailing zero kept, to match the cells: 68.4 gives "68.4" and 68 gives "68.0". A
// missing value reads as 0 and gives "0.0".
std::string numberOf(const QJsonValue& value) {
    return QString::number(value.toDouble(), 'f', 1).toStdString();
}

TEST_F(ReviewWindowTest, ACalibrationTypedWithACommaIsSavedComesBackAndExamtoolFollowsIt) {
    // The dash shows that this stroke volume can't be computed before the calibration is typed; a
    // number must take its place below.
    EXPECT_EQ(summaryCell("УО по Кубичеку", 1), "—");
    withDialog(*window, [](CalibrationDialog* dialog) {
        EXPECT_EQ(originOf(dialog, "z0"), QStringLiteral("не задано"));
        EXPECT_EQ(originOf(dialog, "height"), QStringLiteral("из заголовка"));
        EXPECT_EQ(originOf(dialog, "rho"), QStringLiteral("по умолчанию"));
        EXPECT_EQ(field(dialog, "rho")->text(), QStringLiteral("135"));
        // Both decimal signs are typed on purpose: a comma here and in the height, a point in Z0.
        typeInto(field(dialog, "icg_gain"), QStringLiteral("0,0005"));
        typeInto(field(dialog, "z0"), QStringLiteral("25.5"));
        typeInto(field(dialog, "height"), QStringLiteral("181,5"));
        clickOk(dialog);
    });
    const Calibration& used = review().analysis().calibration;
    // Compared exactly, since the typed text must parse to the same double as the literal.
    EXPECT_EQ(used.icgGainOhmPerSPerCount, 0.0005);
    EXPECT_EQ(used.z0Ohm, 25.5);
    EXPECT_EQ(used.heightCm, 181.5);
    // The origin is already the corrections before anything is saved: the dialog's values enter
    // them on OK.
    EXPECT_EQ(used.origins.z0, ValueOrigin::Corrections);
    // The resistivity offered and left as it is stays the default's.
    EXPECT_EQ(used.origins.rho, ValueOrigin::Default);
    const std::string shown = summaryCell("УО по Кубичеку", 1);
    ASSERT_NE(shown, "—");
    EXPECT_TRUE(window->isWindowModified());

    save();
    const QJsonObject file =
        QJsonDocument::fromJson(QByteArray::fromStdString(fileText(correctionsFile()))).object();
    EXPECT_EQ(file["version"].toInt(), 2);
    // Only the three values typed are written. Rho, though shown in its field, stays out of the
    // file, and so remains a default when the file is read again.
    EXPECT_EQ(file["calibration"].toObject(),
              (QJsonObject{{"icg_gain", 0.0005}, {"z0", 25.5}, {"height", 181.5}}));

    const std::unique_ptr<ReviewWindow> again = openWindow();
    EXPECT_EQ(again->review()->analysis().calibration.z0Ohm, 25.5);
    withDialog(*again, [](CalibrationDialog* dialog) {
        // Whichever sign was typed, the dialog shows a comma: 25.5 comes back as 25,5.
        EXPECT_EQ(field(dialog, "icg_gain")->text(), QStringLiteral("0,0005"));
        EXPECT_EQ(field(dialog, "z0")->text(), QStringLiteral("25,5"));
        EXPECT_EQ(originOf(dialog, "z0"), QStringLiteral("из исправлений"));
        EXPECT_EQ(originOf(dialog, "weight"), QStringLiteral("из заголовка"));
        dialog->reject();
    });
    // No calibration option is passed, so the two can agree only if examtool reads the saved
    // corrections.
    EXPECT_EQ(numberOf(examtoolSummary(exam())["sv_kubicek_ml"]), asNumber(shown));
}

TEST_F(ReviewWindowTest, AValueOutOfItsLimitsIsRefusedWithItsFieldNamed) {
    const struct {
        const char* key;
        const char* typed;
        const char* message;
    } cases[] = {
        {"z0", "-5", "Z0, Ом: нужно число больше 0, а не «-5»."},
        {"z0", "0", "Z0, Ом: нужно число больше 0, а не «0»."},
        {"cvp", "40,5", "ЦВД, мм рт. ст.: нужно число от -10 до 40, а не «40,5»."},
        {"icg_gain", "5e", "Усиление dZ/dt, Ом/с на отсчёт: нужно число больше 0, а не «5e»."},
    };
    for (const auto& refused : cases) {
        // Starts empty, so a case in which no message was caught fails the comparison below
        // instead of passing with an earlier case's text.
        std::optional<QString> message;
        withDialog(*window, [&](CalibrationDialog* dialog) {
            typeInto(field(dialog, refused.key), QString::fromUtf8(refused.typed));
            message = answeringBox([&] { clickOk(dialog); }, QMessageBox::Ok);
            // Refused, the dialog stays for the value to be mended.
            EXPECT_TRUE(dialog->isVisible());
            // Closes the dialog without taking the refused value, so that the next case opens a
            // new one.
            dialog->reject();
        });
        EXPECT_EQ(message, QString::fromUtf8(refused.message)) << refused.typed;
    }
    // The edges themselves are taken.
    withDialog(*window, [](CalibrationDialog* dialog) {
        // 40 is the upper limit named in the message above, where 40,5 was refused: the limit
        // itself belongs to the range.
        typeInto(field(dialog, "cvp"), QStringLiteral("40"));
        EXPECT_FALSE(showsABox([&] { clickOk(dialog); }));
    });
    EXPECT_EQ(review().analysis().calibration.cvpMmHg, 40);
    EXPECT_EQ(review().corrections().calibration.cvpMmHg, 40);
}

TEST_F(ReviewWindowTest, TheCommandLineStandsForTheSavedCalibrationAndTheWindowSaysSo) {
    withDialog(*window, [](CalibrationDialog* dialog) {
        typeInto(field(dialog, "icg_gain"), QStringLiteral("0,0005"));
        typeInto(field(dialog, "z0"), QStringLiteral("25"));
        clickOk(dialog);
    });
    save();

    // examreview --z0 30: the option stands, the saved gain fills what it leaves open.
    ReviewOptions options;
    options.rateHz = 1000;
    // Stands in for the parsed options. Rho and the CVP are marked as defaults, while the origin
    // of Z0 is left as constructed and must show as given below.
    options.calibrationOf = [](const std::string&) {
        Calibration given;
        given.z0Ohm = 30;
        given.origins.rho = ValueOrigin::Default;
        given.origins.cvp = ValueOrigin::Default;
        return given;
    };
    ReviewWindow given(options);
    given.show();
    ASSERT_TRUE(given.openExam(QString::fromStdString(exam())));
    const Calibration& used = given.review()->analysis().calibration;
    EXPECT_EQ(used.z0Ohm, 30);
    EXPECT_EQ(used.origins.z0, ValueOrigin::Given);
    EXPECT_EQ(used.icgGainOhmPerSPerCount, 0.0005);
    EXPECT_EQ(used.origins.icgGain, ValueOrigin::Corrections);
    withDialog(given, [](CalibrationDialog* dialog) {
        EXPECT_EQ(field(dialog, "z0")->text(), QStringLiteral("30"));
        EXPECT_TRUE(field(dialog, "z0")->isReadOnly());
        EXPECT_EQ(originOf(dialog, "z0"), QStringLiteral("задано, командная строка"));
        EXPECT_EQ(originOf(dialog, "icg_gain"), QStringLiteral("из исправлений"));
        // Accepted as it is, the saved Z0 stays saved beneath the option.
        clickOk(dialog);
    });
    // The two layers stay apart: the analysis uses 30 while the corrections still hold 25. Had OK
    // copied the field shown, the option would have overwritten the saved value.
    EXPECT_EQ(given.review()->corrections().calibration.z0Ohm, 25);
    EXPECT_FALSE(given.review()->modified());

    // examtool orders them alike.
    const QJsonObject withOption = examtoolSummary(exam(), {"--z0", "30"});
    const QTableWidget& summary = given.tablesPane()->summary();
    // summaryCell() takes no window, so the row is sought in this window's own table by the start
    // of its label. If none matches, the text stays empty and the comparison fails, as numberOf()
    // never gives an empty text.
    std::string shown;
    for (int row = 0; row < summary.rowCount(); ++row) {
        if (summary.item(row, 0)->text().startsWith(QStringLiteral("УО по Кубичеку"))) {
            shown = summary.item(row, 1)->text().toStdString();
        }
    }
    EXPECT_EQ(numberOf(withOption["sv_kubicek_ml"]), asNumber(shown));
    // Without the option examtool falls back to the saved 25. The results must differ, or the
    // agreement above would not show that the option had any effect.
    EXPECT_NE(numberOf(withOption["sv_kubicek_ml"]),
              numberOf(examtoolSummary(exam())["sv_kubicek_ml"]));
}

// The B of each beat of `examtool beats` for the examination, with `more` options.
std::vector<int> examtoolBs(const std::string& exam, const std::vector<std::string>& more = {}) {
    std::vector<std::string> words{"beats", exam, "--rate", "1000"};
    words.insert(words.end(), more.begin(), more.end());
    const ToolRun run = runExamtool(words);
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    std::vector<int> bs;
    for (const QJsonValue beat :
         QJsonDocument::fromJson(run.out.toUtf8()).object()["beats"].toArray()) {
        // A beat without B gives 0 here, as value_or(0) does in windowBs(), so the lists of both
        // can be compared beat by beat.
        bs.push_back(beat["b"].toInt());
    }
    return bs;
}

std::vector<int> windowBs(ExamReview& review) {
    std::vector<int> bs;
    for (const Beat& beat : review.analysis().beats) {
        bs.push_back(beat.b.value_or(0));
    }
    return bs;
}

TEST_F(ReviewWindowTest, TheBRuleChosenIsSavedAndFollowedUnlessTheCommandLineChoosesOne) {
    // Taken before the dialog changes the rule, as the reference for the later checks.
    const std::vector<int> steepOnset = windowBs(review());
    withDialog(*window, [](CalibrationDialog* dialog) {
        auto* rule = dialog->findChild<QComboBox*>(QStringLiteral("b_rule"));
        EXPECT_EQ(rule->currentText(), QStringLiteral("steep-onset (по умолчанию)"));
        EXPECT_EQ(originOf(dialog, "b_rule"), QStringLiteral("по умолчанию"));
        rule->setFocus();
        // Two steps down from the default pass over one entry; the text check after them catches a
        // change in the order of the list.
        QTest::keyClick(rule, Qt::Key_Down);
        QTest::keyClick(rule, Qt::Key_Down);
        EXPECT_EQ(rule->currentText(), QStringLiteral("drost2022"));
        clickOk(dialog);
    });
    const std::vector<int> drost = windowBs(review());
    // If both rules found the same points, the comparisons below could not tell which one was
    // followed, so the test stops here.
    ASSERT_NE(drost, steepOnset);
    EXPECT_EQ(review().bRule(), BRule::kDrost2022);
    save();
    const QJsonObject file =
        QJsonDocument::fromJson(QByteArray::fromStdString(fileText(correctionsFile()))).object();
    EXPECT_EQ(file["calibration"].toObject(), (QJsonObject{{"b_rule", "drost2022"}}));
    // No point was corrected: the corrections are now for the rule chosen.
    EXPECT_EQ(file["b_rule"].toString(), QStringLiteral("drost2022"));

    EXPECT_EQ(examtoolBs(exam()), drost);
    // The file still says drost2022 at this point: the option overrides it for this run.
    EXPECT_EQ(examtoolBs(exam(), {"--b-rule", "steep-onset"}), steepOnset);
    const std::unique_ptr<ReviewWindow> again = openWindow();
    EXPECT_EQ(windowBs(*again->review()), drost);
    withDialog(*again, [](CalibrationDialog* dialog) {
        EXPECT_EQ(dialog->findChild<QComboBox*>(QStringLiteral("b_rule"))->currentText(),
                  QStringLiteral("drost2022"));
        EXPECT_EQ(originOf(dialog, "b_rule"), QStringLiteral("из исправлений"));
        dialog->reject();
    });

    // examreview --b-rule steep-onset
    ReviewOptions options;
    options.rateHz = 1000;
    // Only the flag is set; the rule keeps its initial value, which the dialog below shows as
    // steep-onset. The flag is what makes a default rule count as chosen, so that the saved
    // drost2022 doesn't replace it.
    options.beat.bRuleChosen = true;
    ReviewWindow given(options);
    given.show();
    ASSERT_TRUE(given.openExam(QString::fromStdString(exam())));
    EXPECT_EQ(windowBs(*given.review()), steepOnset);
    withDialog(given, [](CalibrationDialog* dialog) {
        auto* rule = dialog->findChild<QComboBox*>(QStringLiteral("b_rule"));
        // A list can't be made read-only as the Z0 field is, so it is disabled while the command
        // line decides.
        EXPECT_FALSE(rule->isEnabled());
        EXPECT_EQ(rule->currentText(), QStringLiteral("steep-onset (по умолчанию)"));
        EXPECT_EQ(originOf(dialog, "b_rule"), QStringLiteral("задано, командная строка"));
        clickOk(dialog);
    });
    // OK with the list disabled leaves the saved rule alone, just as the saved Z0 outlives its
    // option in the test before.
    EXPECT_EQ(given.review()->corrections().calibration.bRule, BRule::kDrost2022);
}

}  // namespace
}  // namespace examview::testing
