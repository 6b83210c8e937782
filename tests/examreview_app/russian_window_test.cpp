#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTabBar>
#include <QTextDocument>
#include <fstream>

#include "examreview_app/russian_messages.h"
#include "review_window_fixture.h"

namespace examview::testing {
namespace {

// The Latin words a Russian text of the window may hold: names of values and intervals, formats,
// the program's family, and "OK", as Qt's Russian catalogue names its button.
const QStringList kLatinWords = {"PDF",  "JSON", "dZ",  "dt",  "max",  "TFC",      "PEP",
                                 "LVET", "RR",   "dat", "pdf", "json", "Examview", "OK"};

// Every text a widget shows the user: its window's title, its tooltip and status tip, its own texts
// (a label's, a button's, a box's entries, a tab's, a table's cells and titles), its actions'
// (menus), and the same of every widget in it.
QStringList shownTexts(QWidget& root) {
    QList<QWidget*> widgets = root.findChildren<QWidget*>();
    widgets.prepend(&root);
    QStringList texts;
    for (QWidget* widget : widgets) {
        // The title of a window alone: that of a form inside one is never shown.
        texts << (widget->isWindow() ? widget->windowTitle() : QString()) << widget->toolTip()
              << widget->statusTip();
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            QTextDocument plain;
            plain.setHtml(label->text());
            texts << plain.toPlainText();
        }
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            texts << button->text();
        }
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            texts << edit->placeholderText();
        }
        if (auto* box = qobject_cast<QComboBox*>(widget)) {
            for (int i = 0; i < box->count(); ++i) {
                texts << box->itemText(i);
            }
        }
        if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            texts << group->title();
        }
        if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
            for (int i = 0; i < tabs->count(); ++i) {
                texts << tabs->tabText(i) << tabs->tabToolTip(i);
            }
        }
        if (auto* header = qobject_cast<QHeaderView*>(widget); header && header->model()) {
            for (int i = 0; i < header->count(); ++i) {
                texts << header->model()->headerData(i, header->orientation()).toString();
            }
        }
        if (auto* table = qobject_cast<QTableWidget*>(widget)) {
            for (int row = 0; row < table->rowCount(); ++row) {
                for (int column = 0; column < table->columnCount(); ++column) {
                    texts << (table->item(row, column) ? table->item(row, column)->text()
                                                       : QString());
                }
            }
        }
        if (auto* box = qobject_cast<QMessageBox*>(widget)) {
            texts << box->text() << box->informativeText() << box->detailedText();
        }
        for (QAction* action : widget->actions()) {
            texts << action->text() << action->toolTip() << action->statusTip();
        }
    }
    return texts;
}

// The English words among `texts`, once each, with the text they are in: words of two Latin
// letters or more that are not among the allowed ones, after the test's folder and file names
// are taken out and what a file holds as it holds it (a key of the corrections file, a quoted
// text); a menu's mark of its key is no letter.
QStringList englishIn(const QStringList& texts, const QString& folder) {
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]{2,}"));
    QStringList english;
    QStringList seen;
    for (QString text : texts) {
        text.remove(folder);
        text.remove(QRegularExpression(QStringLiteral("[\\w.-]+\\.(dat|pdf|beats\\.json)")));
        text.remove(QRegularExpression(QStringLiteral("\"[^\"]*\"|\\b[a-z]+(_[a-z]+)+\\b")));
        text.remove(QLatin1Char('&'));
        for (const QRegularExpressionMatch& word : latin.globalMatch(text)) {
            if (!kLatinWords.contains(word.captured()) && !seen.contains(word.captured())) {
                seen << word.captured();
                english << word.captured() + QStringLiteral(" (in \"") + text + "\")";
            }
        }
    }
    return english;
}

class RussianWindowTest : public ReviewWindowTest {
  public:
    QString examFolder() const { return QString::fromStdString(folder().string()); }

    // The English of the modal `Widget` that `trigger` opens, which `close` then closes.
    template <typename Widget>
    QStringList englishOfModal(const char* what, const std::function<void()>& trigger,
                               const std::function<void(Widget*)>& close) {
        QStringList english;
        bool shown = false;
        whileModal<Widget>(trigger, [&](Widget* modal) {
            shown = true;
            english = englishIn(shownTexts(*modal), examFolder());
            close(modal);
        });
        EXPECT_TRUE(shown) << what;
        return english;
    }

    void writeCorrections(const std::string& text) {
        std::ofstream out(correctionsFile(), std::ios::binary | std::ios::trunc);
        out << text;
    }
};

TEST_F(RussianWindowTest, TheWindowItsMenusAndItsTablesHoldNoEnglish) {
    // A beat chosen and a point dragged: the status line and the tables have their texts too.
    const QPoint from = record().pointPosition(2, BeatPoint::B);
    QTest::mousePress(&record(), Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(&record(), from + QPoint(6, 0));
    QStringList texts = shownTexts(*window);
    texts << window->statusBar()->currentMessage();
    for (QMenu* menu : window->findChildren<QMenu*>()) {
        texts << shownTexts(*menu);
    }
    QTest::mouseRelease(&record(), Qt::LeftButton, Qt::NoModifier, from + QPoint(6, 0));
    EXPECT_EQ(englishIn(texts, examFolder()), QStringList());
}

TEST_F(RussianWindowTest, TheDialogsAndMessageBoxesOfTheWindowHoldNoEnglish) {
    // Shortcuts reach the active window alone.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const auto cancel = [](QDialog* dialog) { dialog->reject(); };
    EXPECT_EQ(
        englishOfModal<QFileDialog>(
            "open", [&] { QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier); }, cancel),
        QStringList())
        << "open";
    for (QAction* action : window->findChildren<QAction*>()) {
        if (action->text() == QStringLiteral("Обзор в P&DF…")) {
            EXPECT_EQ(englishOfModal<QFileDialog>(
                          "PDF", [&] { action->trigger(); }, cancel),
                      QStringList())
                << "PDF";
        }
    }
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_EQ(englishOfModal<QPrintDialog>(
                  "print", [&] { QTest::keyClick(window.get(), Qt::Key_P, Qt::ControlModifier); },
                  cancel),
              QStringList())
        << "print";

    // Corrections not saved: the question on closing, with its buttons.
    const QPoint from = record().pointPosition(2, BeatPoint::B);
    drag(record(), from, from + QPoint(8, 0));
    EXPECT_EQ(englishOfModal<QMessageBox>(
                  "close", [&] { window->close(); },
                  [](QMessageBox* box) { box->button(QMessageBox::Cancel)->click(); }),
              QStringList())
        << "close";
    // Saved by another window since: the question before replacing its file.
    const std::unique_ptr<ReviewWindow> second = openWindow();
    save();
    RecordPane& other = *second->recordPane();
    const QPoint otherB = other.pointPosition(2, BeatPoint::B);
    drag(other, otherB, otherB - QPoint(8, 0));
    EXPECT_EQ(englishOfModal<QMessageBox>(
                  "changed on disk", [&] { save(second.get()); },
                  [](QMessageBox* box) { box->button(QMessageBox::No)->click(); }),
              QStringList())
        << "changed on disk";

    // An examination that cannot be read: the error box, with the reason in Russian.
    const auto ok = [](QMessageBox* box) { box->button(QMessageBox::Ok)->click(); };
    ReviewWindow* shown = window.get();
    EXPECT_EQ(englishOfModal<QMessageBox>(
                  "no examination",
                  [&] { shown->openExam(examFolder() + QStringLiteral("/absent.dat")); }, ok),
              QStringList())
        << "no examination";
    // The rate asked for.
    ReviewWindow asking(ReviewOptions{});
    EXPECT_EQ(englishOfModal<QInputDialog>(
                  "rate", [&] { asking.openExam(QString::fromStdString(exam())); }, cancel),
              QStringList())
        << "rate";
}

TEST_F(RussianWindowTest, ACorrectionsFilesErrorsAndWarningsAreToldInRussian) {
    const auto ok = [](QMessageBox* box) { box->button(QMessageBox::Ok)->click(); };
    for (const char* text : {"{\"format\": \"examview beat corrections\", \"version\": 1, [",
                             "{\"format\": \"examview beat corrections\", \"version\": 1}",
                             "{\"format\": \"examview beat corrections\", \"version\": 9}", "[]"}) {
        writeCorrections(text);
        std::unique_ptr<ReviewWindow> other;
        EXPECT_EQ(englishOfModal<QMessageBox>(
                      text, [&] { other = openWindow(); }, ok),
                  QStringList())
            << text;
    }
    // Read, but made at another rate, for another rule, with a beat no longer found, a point
    // off the record and a key not known.
    writeCorrections(R"({"format": "examview beat corrections", "version": 1, "rate_hz": 500,
        "b_rule": "steep-onset", "colour": "red",
        "beats": [{"r": 5, "b": 20, "set_aside": true}, {"r": 1776, "x": 7000}],
        "average": {"b": 900}})");
    std::unique_ptr<ReviewWindow> warned = openWindow();
    const QString warnings = warned->statusBar()->currentMessage();
    EXPECT_FALSE(warnings.isEmpty());
    EXPECT_EQ(englishIn({warnings}, examFolder()), QStringList());
}

TEST(RussianMessagesTest, KnownMessagesInRussianTheOthersAfterARussianLeadIn) {
    const struct {
        const char* english;
        const char* russian;
    } cases[] = {
        {"File not found", "файл не найден"},
        {"not an examination: 100 bytes, where an examination holds 56544",
         "не обследование: 100 байт, а обследование занимает 56544"},
        {"cannot read /a/b: c.beats.json: Permission denied",
         "не удалось прочитать /a/b: c.beats.json: нет доступа"},
        {"cannot write /x/e.beats.json: No space left on device",
         "не удалось записать /x/e.beats.json: на диске нет места"},
        {"/x/e.beats.json: not valid JSON: ends before the text is complete",
         "/x/e.beats.json: не JSON: текст обрывается, не завершившись"},
        {"/x/e.beats.json: not valid JSON at byte 12",
         "/x/e.beats.json: не JSON: ошибка в байте 12"},
        {"e.json: beats[2].r: 0 outside 1..7000", "e.json: beats[2].r: 0 вне 1..7000"},
        {"e.json: b_rule: missing or empty", "e.json: b_rule: нет значения или оно пусто"},
        {"e.json: rate_hz: the rate must be from 0.001 Hz to 1 MHz",
         "e.json: rate_hz: частота должна быть от 0.001 Гц до 1 МГц"},
        {"e.json: version: missing", "e.json: version: нет значения"},
        {"e.json: made by a later Examview (version 3); this one reads version 1",
         "e.json: записан более новой версией Examview (формат 3), эта читает формат 1"},
        {"no beat is found at R 5 any more: its corrections (b 20, set aside) are not applied",
         "удара с R в отсчёте 5 больше нет: его исправления (b 20, отложен) не применены"},
        {"beats[0]: unknown key \"colour\" ignored",
         "beats[0]: неизвестный ключ \"colour\" пропущен"},
        {"/x/e.beats.json: a folder, not a file", "/x/e.beats.json: папка, а не файл"},
        {"e.json: the key \"r\" twice in one object, not a corrections file",
         "e.json: ключ \"r\" дважды в одном объекте, это не файл исправлений"},
        {"the beat at R 1776: the corrections contradict the order of its points (b 1900 after "
         "c 1850): it is set aside",
         "удар с R в отсчёте 1776: исправления нарушают порядок его точек (b 1900 после c 1850): "
         "он отложен"},
        {"the averaged beat: the corrections contradict the order of its points (b 90 on c 90 "
         "samples after R): not applied",
         "усреднённый удар: исправления нарушают порядок его точек (b 90 на c 90 отсч. после R): "
         "не применены"},
        {"may not be an examination: 56545 bytes where an examination holds 56544; the patient "
         "name is no text",
         "возможно, это не обследование: 56545 байт, а обследование занимает 56544; имя пациента "
         "— не текст"},
        {"not an examination: the record date is no date; weight 0 kg outside 2-400 kg; "
         "systolic pressure 12 mmHg outside 40-300 mmHg",
         "не обследование: дата записи — не дата; вес 0 кг вне 2–400 кг; систолическое давление "
         "12 мм рт. ст. вне 40–300 мм рт. ст."},
        {"/x/e.beats.json: the corrections were made at 500 Hz, the analysis runs at 1000 Hz: "
         "their points are applied to the same samples",
         "/x/e.beats.json: исправления сделаны при 500 Гц, анализ идёт при 1000 Гц: их точки "
         "поставлены на те же отсчёты"},
        {"height 12 cm outside 40-250 cm; something new",
         "подробности: height 12 cm outside 40-250 cm; something new"},
        {"/x/e.beats.json: something new", "подробности: /x/e.beats.json: something new"},
        {"something new", "подробности: something new"},
        {"", "подробности: "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(russianMessage(c.english), c.russian) << c.english;
    }
}

}  // namespace
}  // namespace examview::testing
