/*
 * Drives the main window as a user would and checks what it shows, then checks the wording of its
 * message boxes. The window tests build on WindowTest, which shows a fresh window for each test
 * and offers helpers that open files and list which commands are enabled. Code that blocks on a
 * dialog, box or menu runs under whileModal or ModalWatch, whose callback inspects the modal
 * widget and closes it so that the blocked call can return. Results leave the callbacks through
 * locals captured by reference and are checked afterwards. The last tests need no main window.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "examview_app/message_boxes.h"
#include "examview_app/picture_box.h"
#include "examview_app/tform1.h"
#include "record_builder.h"
#include "window_fixture.h"

namespace examview {
namespace {

using testing::ModalWatch;
using testing::readBox;
using testing::RecordBuilder;
using testing::ShownBox;
using testing::whileModal;
using testing::WindowTest;

// Pins the layout in pixels, in the coordinates of each control's parent. Controls are looked up
// by object name, so a renamed control fails here as well as a moved one.
TEST_F(WindowTest, ControlsStandWhereDesigned) {
    EXPECT_EQ(m_window.windowTitle(), "Программа");
    EXPECT_EQ(m_window.pos(), QPoint(400, 293));
    EXPECT_EQ(m_window.size(), QSize(711, 375));
    EXPECT_EQ(m_window.font().pointSize(), 8);
    const struct {
        const char* name;
        QRect geometry;
        const char* caption;
    } controls[] = {
        {"Label1", {8, 8, 129, 13}, "Регистрационный номер:"},
        {"Label2", {64, 32, 68, 13}, "Дата записи:"},
        {"Label3", {104, 56, 30, 13}, "ФИО:"},
        {"Label4", {0, 80, 137, 13}, "Расстояние между электр:"},
        {"Label5", {16, 104, 120, 13}, "Обхват грудной клетки:"},
        {"Label6", {112, 128, 27, 13}, "Рост:"},
        {"Label7", {112, 152, 22, 13}, "Вес:"},
        {"Label8", {8, 176, 131, 13}, "Систолическое давление:"},
        {"Label9", {0, 200, 139, 13}, "Диастолическое давление:"},
        {"Button1", {16, 232, 73, 25}, "Открыть"},
        {"Button2", {96, 232, 73, 25}, "Данные"},
        {"Button3", {176, 232, 73, 25}, "Разместить"},
        {"Button4", {256, 232, 73, 25}, "Печать"},
    };
    // The table holds only labels and push buttons. A name that is not a QLabel is taken to be a
    // QPushButton, so a row for another kind of widget would dereference null.
    for (const auto& control : controls) {
        QWidget* widget = child<QWidget>(control.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->geometry(), control.geometry) << control.name;
        const QString text = qobject_cast<QLabel*>(widget)
                                 ? qobject_cast<QLabel*>(widget)->text()
                                 : qobject_cast<QPushButton*>(widget)->text();
        EXPECT_EQ(text, QString::fromUtf8(control.caption)) << control.name;
    }
    // The text boxes stand 24 pixels apart from y = 8: Edit3 is at 8 + 24 * 2 = 56 and Edit9 at 8
    // + 24 * 8 = 200.
    for (int row = 1; row <= 9; ++row) {
        auto* edit = child<QLineEdit>(qPrintable(QStringLiteral("Edit%1").arg(row)));
        EXPECT_EQ(edit->geometry(), QRect(144, 8 + 24 * (row - 1), 185, 21));
        EXPECT_TRUE(edit->text().isEmpty());
    }
    auto* picture = child<PictureBox>("Image1");
    EXPECT_EQ(picture->geometry(), QRect(352, 8, 345, 305));
    EXPECT_TRUE(picture->canvas().image().isNull());

    // Tab order: Edit1 to Edit9, then the four buttons.
    QWidget* widget = child<QWidget>("Edit1");
    QStringList order;
    // Thirteen stops are the nine text boxes and the four buttons. Qt's focus chain also holds
    // widgets that take no focus and children of other parents, so the inner loop skips both. The
    // chain is circular and Edit1 itself passes the test, so the inner loop ends.
    for (int i = 0; i < 13; ++i) {
        order << widget->objectName();
        widget = widget->nextInFocusChain();
        while (widget->focusPolicy() == Qt::NoFocus ||
               widget->parent() != child<QWidget>("Edit1")->parent()) {
            widget = widget->nextInFocusChain();
        }
    }
    EXPECT_EQ(order.join(' '),
              "Edit1 Edit2 Edit3 Edit4 Edit5 Edit6 Edit7 Edit8 Edit9 Button1 Button2 Button3 "
              "Button4");
}

TEST_F(WindowTest, ResizingMovesNothing) {
    const QRect picture = child<QWidget>("Image1")->geometry();
    const QRect button = child<QWidget>("Button4")->geometry();
    m_window.resize(1000, 700);
    // Lets any pending layout or resize events take effect first; without it a control that moves
    // late would go unnoticed.
    QApplication::processEvents();
    EXPECT_EQ(child<QWidget>("Image1")->geometry(), picture);
    EXPECT_EQ(child<QWidget>("Button4")->geometry(), button);
}

// Checks both menus, whose items have the same captions under different object names, and that
// only the three ways to Open are enabled before an examination is loaded.
TEST_F(WindowTest, MenusAndEnablingAtStart) {
    QMenu* menu = child<QMenu>("N1");
    EXPECT_EQ(menu->title(), "Меню");
    EXPECT_EQ(m_window.menuBar()->actions().size(), 1);
    EXPECT_FALSE(m_window.menuBar()->isNativeMenuBar());  // in the window, on any desktop
    QStringList mainItems, popupItems;
    for (QAction* item : menu->actions()) {
        mainItems << item->objectName() + "=" + item->text();
        EXPECT_TRUE(item->shortcut().isEmpty());
    }
    for (QAction* item : child<QMenu>("PopupMenu1")->actions()) {
        popupItems << item->objectName() + "=" + item->text();
    }
    EXPECT_EQ(mainItems.join(' '), "N2=Открыть N3=Данные N4=Разместить N5=Печать");
    EXPECT_EQ(popupItems.join(' '), "N6=Открыть N7=Данные N8=Разместить N9=Печать");
    EXPECT_TRUE(child<QPushButton>("Button1")->isEnabled());
    EXPECT_TRUE(child<QAction>("N2")->isEnabled());
    EXPECT_TRUE(child<QAction>("N6")->isEnabled());
    // The nine flags are Button2 to Button4, then N3 to N5 of the main menu, then N7 to N9 of the
    // context menu.
    EXPECT_EQ(dataCommandsEnabled(), std::vector<bool>(9, false));
}

// The print scheduler's library and the twenty it brings would cost every start; it is loaded at
// the first Print.
TEST_F(WindowTest, ComesUpWithoutThePrintSchedulersLibrary) {
    // Linux lists every file mapped into the process here, shared libraries included. The list
    // covers the whole process, so a test that prints earlier in the same run could leave the
    // library mapped and fail this one.
    std::ifstream maps("/proc/self/maps");
    const std::string mapped((std::istreambuf_iterator<char>(maps)),
                             std::istreambuf_iterator<char>());
    // Proves that the list was read and names libraries; with an empty string the check for
    // libcups would pass without showing anything.
    ASSERT_NE(mapped.find("libQt6Widgets"), std::string::npos);
    EXPECT_EQ(mapped.find("libcups"), std::string::npos);
}

// Return, like Space, clicks the button that has the focus.
TEST_F(WindowTest, ReturnOnAFocusedButtonRunsItsCommand) {
    auto* open = child<QPushButton>("Button1");
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        // The dialog of the previous round took the focus, so the button gets it back before each
        // key.
        open->setFocus();
        const bool shown = whileModal<QFileDialog>(
            [&] {
                // Qt clicks a button on the release of Space, so both halves of the keystroke are
                // sent.
                QTest::keyPress(open, key);
                QTest::keyRelease(open, key);
            },
            [](QFileDialog* dialog) { dialog->reject(); });
        EXPECT_TRUE(shown) << key;
    }
}

TEST_F(WindowTest, OpenDialogStartsOnDataFilesAtEveryShowing) {
    // The first showing leaves the filter on the last entry, so the second proves that the dialog
    // starts again on data files and does not keep the user's last choice.
    for (int showing = 0; showing < 2; ++showing) {
        whileModal<QFileDialog>([&] { child<QAction>("N2")->trigger(); },
                                [&](QFileDialog* dialog) {
                                    EXPECT_EQ(dialog->windowTitle(), "Выбор файла");
                                    // This is the object name inside Qt's own file dialog; a
                                    // native dialog of the desktop would have no such child.
                                    auto* combo = dialog->findChild<QComboBox*>("fileTypeCombo");
                                    ASSERT_NE(combo, nullptr);
                                    ASSERT_EQ(combo->count(), 2);
                                    EXPECT_EQ(combo->itemText(0), "Файлы данных (*.dat)");
                                    EXPECT_EQ(combo->itemText(1), "Все файлы");
                                    EXPECT_EQ(combo->currentIndex(), 0);
                                    // Qt's own texts in Russian too.
                                    auto* buttons = dialog->findChild<QDialogButtonBox*>();
                                    ASSERT_NE(buttons, nullptr);
                                    EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(),
                                              "Отмена");
                                    // The user picks every file, then cancels.
                                    dialog->selectNameFilter(dialog->nameFilters().last());
                                    dialog->reject();
                                });
    }
    // Cancelling the dialog twice has loaded nothing, so the data commands are still disabled.
    EXPECT_EQ(dataCommandsEnabled(), std::vector<bool>(9, false));
}

// A successful open fills the record and enables the commands, but leaves the text boxes and the
// picture empty.
TEST_F(WindowTest, SuccessfulOpenEnablesTheCommandsAndShowsNothing) {
    RecordBuilder().regNumber(42).writeTo(path("a.dat"));
    EXPECT_EQ(openFile(path("a.dat")), std::nullopt);
    EXPECT_EQ(m_window.state().record.RegNumber, 42);
    EXPECT_EQ(dataCommandsEnabled(), std::vector<bool>(9, true));
    // Open changes nothing on the screen.
    EXPECT_TRUE(child<QLineEdit>("Edit1")->text().isEmpty());
    EXPECT_TRUE(child<PictureBox>("Image1")->canvas().image().isNull());
    // The same file again, offered by the dialog as the one chosen last.
    whileModal<QFileDialog>([&] { child<QPushButton>("Button1")->click(); },
                            [&](QFileDialog* dialog) {
                                EXPECT_EQ(dialog->selectedFiles().value(0).toStdString(),
                                          path("a.dat"));
                                // QFileDialog declares accept() protected, while QDialog has it
                                // public, hence the cast.
                                static_cast<QDialog*>(dialog)->accept();
                            });
    EXPECT_EQ(m_window.state().record.RegNumber, 42);
}

// Fails once with nothing loaded and once with an examination loaded: the first must leave the
// commands disabled, the second must leave both the record and the enabled commands as they were.
TEST_F(WindowTest, FailedOpenShowsThePlainBoxAndKeepsTheExamination) {
    const std::optional<ShownBox> first = openFile(path("missing.dat"));
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->text, "File not found");
    EXPECT_EQ(first->title, "window_test");  // the running program's name
    EXPECT_EQ(first->icon, QMessageBox::NoIcon);
    EXPECT_EQ(first->buttons, QStringList{"OK"});
    EXPECT_EQ(dataCommandsEnabled(), std::vector<bool>(9, false));

    RecordBuilder().regNumber(42).sample(1, 5, 99).writeTo(path("good.dat"));
    ASSERT_EQ(openFile(path("good.dat")), std::nullopt);
    // One byte too short, and filled with 0x7F so that a partial read into the live record would
    // overwrite the 42 and the 99 checked below.
    std::ofstream(path("short.dat"), std::ios::binary) << std::string(kRecordSize - 1, '\x7F');
    const std::optional<ShownBox> second = openFile(path("short.dat"));
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->text, "Read beyond end of file");
    EXPECT_EQ(m_window.state().record.RegNumber, 42);
    EXPECT_EQ(m_window.state().record.Channel1.sampleAt(5), 99);
    EXPECT_EQ(dataCommandsEnabled(), std::vector<bool>(9, true));
}

// The menu that a right click on `widget` opens, as the window system reports the click.
QMenu* contextMenuOf(QWidget* widget) {
    // Stays null when no menu opens. Callers only compare the pointer, since a menu that Qt
    // creates for one click may be gone once it has closed.
    QMenu* shown = nullptr;
    whileModal<QMenu>(
        [&] {
            // The event goes straight to `widget`, with the position given both in the widget and
            // on the screen; no search for the widget under the mouse takes place.
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                    widget->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(widget, &event);
        },
        [&](QMenu* menu) {
            shown = menu;
            menu->close();
        });
    return shown;
}

TEST_F(WindowTest, RightClickOpensTheContextMenu) {
    for (const char* name : {"Image1", "Label3", "Button1"}) {
        EXPECT_EQ(contextMenuOf(child<QWidget>(name)), child<QMenu>("PopupMenu1")) << name;
    }
    // The central widget is the bare area between the controls.
    EXPECT_EQ(contextMenuOf(m_window.centralWidget()), child<QMenu>("PopupMenu1"));
}

// The menu that a real right click at `point` of the window opens, through the window system's
// own path from mouse to context menu.
QMenu* menuOfRightClickAt(QWidget* window, QPoint point) {
    QMenu* shown = nullptr;
    // The click goes to the native window handle, not to a widget, so Qt itself finds the target
    // under `point`, given in window coordinates.
    whileModal<QMenu>(
        [&] { QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, point); },
        [&](QMenu* menu) {
            shown = menu;
            menu->close();
        });
    return shown;
}

// A disabled widget receives no mouse events, so sending it a context menu event directly would
// not show what a user's click does. The click therefore takes the whole path from the window.
TEST_F(WindowTest, RightClickOnADisabledButtonOpensTheContextMenu) {
    auto* button = child<QPushButton>("Button3");
    ASSERT_FALSE(button->isEnabled());
    // Button3 is 73 by 25 at (176, 232), so its centre is (212, 244) in its parent; mapTo adds the
    // parent's offset within the window.
    const QPoint centre = button->mapTo(&m_window, button->rect().center());
    EXPECT_EQ(menuOfRightClickAt(&m_window, centre), child<QMenu>("PopupMenu1"));
}

TEST_F(WindowTest, RightClickOnTheMenuBarOpensNoMenu) {
    QMenuBar* bar = m_window.menuBar();
    const QPoint onMenu = bar->actionGeometry(bar->actions().first()).center();
    // One point lies on the menu's title, the other on the empty right end of the bar.
    for (const QPoint point : {onMenu, QPoint(bar->width() - 5, onMenu.y())}) {
        bool opened = false;
        ModalWatch watch = ModalWatch::start<QMenu>([&](QMenu* menu) {
            opened = true;
            menu->close();
        });
        QTest::mouseClick(m_window.windowHandle(), Qt::RightButton, {},
                          bar->mapTo(&m_window, point));
        QApplication::processEvents();
        // The callback writes `opened` by reference, so the watch is ended before the flag is read
        // and goes out of scope.
        watch.stop();
        watch.wait();
        EXPECT_FALSE(opened) << point.x();
    }
}

TEST_F(WindowTest, RightClickInTextBoxKeepsItsOwnMenu) {
    QMenu* shown = contextMenuOf(child<QLineEdit>("Edit3"));
    // Null also differs from PopupMenu1, so without this check a text box with no menu at all
    // would pass.
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown, child<QMenu>("PopupMenu1"));
}
TEST_F(WindowTest, TextBoxesTakeTextOfAnyLength) {
    // QLineEdit stops at 32767 characters by default, so 40000 shows that the limit was raised.
    // setText leaves the cursor at the end, where insert adds two more, giving 40002.
    const QString text(40000, QLatin1Char('x'));
    for (int row = 1; row <= 9; ++row) {
        auto* edit = child<QLineEdit>(qPrintable(QStringLiteral("Edit%1").arg(row)));
        edit->setText(text);
        edit->insert("yz");  // as typed at the end
        EXPECT_EQ(edit->text().size(), text.size() + 2) << row;
    }
}

TEST(MessageBoxTest, TitleIsTheExecutableName) {
    // The first letter as it stands, every later one in lower case, up to the first full stop.
    const struct {
        const char* path;
        const char* title;
    } cases[] = {
        {"/usr/bin/examview", "examview"}, {"/opt/EXAMVIEW.bin.x", "Examview"},
        {"ExamView", "Examview"},          {"eXAMVIEW", "examview"},
        {"/opt/ПРОСМОТР.sh", "Просмотр"},  {"window_test", "window_test"},
    };
    // "/opt/EXAMVIEW.bin.x" loses its folder, is cut at the first full stop to "EXAMVIEW" and
    // becomes "Examview". The Cyrillic name shows that lowering is not limited to ASCII.
    for (const auto& c : cases) {
        EXPECT_EQ(applicationTitleFor(QString::fromUtf8(c.path)), QString::fromUtf8(c.title));
    }
}

// A full stop is added when the last character's code is above that of '.', 46. Letters and digits
// therefore get one, a final '.' is not doubled, and an empty message stays empty.
TEST(DefaultErrorTest, FullStopRule) {
    const struct {
        const char* message;
        const char* shown;
    } cases[] = {
        {"Invalid floating point operation", "Invalid floating point operation."},
        {"Error 5", "Error 5."},
        {"Done.", "Done."},
        {"(see above)", "(see above)"},  // ')' is below '.'
        {"a/", "a/."},                   // '/' is 47, just above '.'
        {"a-", "a-"},                    // '-' is 45
        {"Ошибка", "Ошибка."},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(defaultErrorText(QString::fromUtf8(c.message)), QString::fromUtf8(c.shown));
    }
}

// An object whose event handling fails, as a command handler can.
class FailingObject : public QObject {
  public:
    bool event(QEvent* event) override {
        // Only the event that the test sends throws; others keep QObject's normal handling.
        if (event->type() == QEvent::User) {
            throw std::runtime_error("Something failed");
        }
        return QObject::event(event);
    }
};

// The exception must be caught inside the application's event delivery and turned into a box. If
// it left sendEvent, it would end this test as a failure; reaching the checks below shows that the
// program goes on.
TEST(DefaultErrorTest, EscapedErrorShowsTheStopBoxAndTheProgramGoesOn) {
    FailingObject failing;
    std::optional<ShownBox> shown;
    whileModal<QMessageBox>(
        [&] {
            QEvent event(QEvent::User);
            QApplication::sendEvent(&failing, &event);
        },
        [&](QMessageBox* box) {
            shown = readBox(box);
            box->accept();
        });
    ASSERT_TRUE(shown.has_value());
    // The thrown text ends in 'd', so it gains a full stop by the rule above.
    EXPECT_EQ(shown->text, "Something failed.");
    EXPECT_EQ(shown->title, "window_test");
    EXPECT_EQ(shown->icon, QMessageBox::Critical);
    EXPECT_EQ(shown->buttons, QStringList{"OK"});
}

}  // namespace
}  // namespace examview
