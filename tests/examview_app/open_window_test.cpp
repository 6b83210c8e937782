#include <gtest/gtest.h>

#include <fstream>

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "example_examinations.h"
#include "examview_app/picture_box.h"
#include "picture_colours.h"
#include "window_fixture.h"

namespace examview {
namespace {

using testing::ModalWatch;
using testing::whileModal;
using testing::WindowTest;

using namespace testing::colours;

// Open, as a user meets it: the user types a path into the file name box, the completer's list
// of matching files comes up, and the user presses Return.
class TypedOpenTest : public WindowTest {
  protected:
    // Returns whether the completer's list came up.
    bool openByTyping(const std::string& file) {
        bool listShown = false;
        whileModal<QFileDialog>(
            [&] { QTest::mouseClick(child<QPushButton>("Button1"), Qt::LeftButton); },
            [&](QFileDialog* dialog) {
                auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
                ASSERT_NE(name, nullptr);
                name->setFocus();
                name->selectAll();
                // One edit, as typed or pasted, over the name the dialog offers.
                name->insert(QString::fromStdString(file));
                listShown = QTest::qWaitFor(
                    [] { return QApplication::activePopupWidget() != nullptr; }, 2000);
                QTest::keyClick(name, Qt::Key_Return);
            });
        return listShown;
    }

    // One real click on a button, delivered to the window where the user clicks it.
    void clickOnce(const char* button) {
        auto* target = child<QPushButton>(button);
        const QPoint centre = target->mapTo(&m_window, target->rect().center());
        ModalWatch watch = ModalWatch::start<QMessageBox>([](QMessageBox* box) {
            ADD_FAILURE() << box->text().toStdString();
            box->accept();
        });
        QTest::mouseClick(m_window.windowHandle(), Qt::LeftButton, {}, centre);
        watch.stop();
        watch.wait();
    }

    QImage picture() { return child<PictureBox>("Image1")->canvas().image(); }
};

TEST_F(TypedOpenTest, OneClickOnDataAfterATypedPathDrawsTheCurves) {
    // Two examinations in one folder; the list shows what matches the path as it is typed.
    testing::stackingExample().writeTo(path("exam1.dat"));
    testing::markedExamination().writeTo(path("exam2.dat"));

    EXPECT_TRUE(openByTyping(path("exam1.dat")));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(m_window.state().record.Channel1.sampleAt(1), 800);
    clickOnce("Button2");
    const QImage first = picture();
    ASSERT_EQ(first.size(), QSize(345, 305));
    EXPECT_EQ(first.pixel(0, 138), kRed);
    EXPECT_EQ(first.pixel(0, 109), kBlue);
    EXPECT_EQ(first.pixel(0, 40), kBlack);

    // The dialog now starts in the examinations' folder, the list of both already at hand.
    EXPECT_TRUE(openByTyping(path("exam2.dat")));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(m_window.state().record.Channel1.sampleAt(101), 500);
    clickOnce("Button2");
    const QImage second = picture();
    EXPECT_NE(second, first);
    EXPECT_EQ(second.pixel(34, 104), kRed);  // the R pulse's peak
    EXPECT_EQ(second.pixel(34, 6), kBlue);   // the M pulse rising to its peak
}

// A file made in the folder after the dialog last listed it, typed in full: the dialog's Open
// button takes it and Return opens it, in a folder of five sub-folders, pictures and
// examinations, after Open, Data and Place of another examination there.
TEST_F(TypedOpenTest, AFileMadeSinceTheLastOpenIsOpenedByItsTypedPath) {
    for (const char* folder : {"a", "b", "c", "d", "e"}) {
        QDir().mkpath(QString::fromStdString(path(folder)));
    }
    for (const char* picture : {"one.png", "two.png", "three.png"}) {
        std::ofstream(path(picture)) << "png";
    }
    testing::stackingExample().writeTo(path("A.dat"));
    EXPECT_TRUE(openByTyping(path("A.dat")));
    clickOnce("Button2");
    clickOnce("Button3");
    testing::markedExamination().writeTo(path("B.dat"));

    bool openEnabled = false;
    bool accepted = false;
    whileModal<QFileDialog>(
        [&] { QTest::mouseClick(child<QPushButton>("Button1"), Qt::LeftButton); },
        [&](QFileDialog* dialog) {
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            auto* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox");
            ASSERT_NE(name, nullptr);
            ASSERT_NE(buttons, nullptr);
            // Typed key by key over the offered name, as the user types it.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            for (const QChar c : QString::fromStdString(path("B.dat"))) {
                QTest::keyClicks(QApplication::focusWidget(), QString(c));
                QTest::qWait(20);
            }
            QTest::qWait(300);
            openEnabled = buttons->button(QDialogButtonBox::Open)->isEnabled();
            // The first Return may only take the completer's choice; a second one opens.
            for (int press = 0; press < 2 && dialog->isVisible(); ++press) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                QTest::qWait(100);
            }
            accepted = !dialog->isVisible();
            if (!accepted) {
                dialog->reject();
            }
        });
    EXPECT_TRUE(openEnabled);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(m_window.state().record.Channel1.sampleAt(101), 500);
}

// What the dialog offers in its name box at a showing, and the file it would open from it.
struct Offered {
    QString name;
    QString file;
};

class OfferedFileTest : public WindowTest {
  protected:
    // Shows the dialog, reads what it offers, and then cancels or, given `typed`, types that
    // name over it and cancels.
    Offered showAndCancel(const QString& typed = {}) {
        Offered offered;
        whileModal<QFileDialog>([&] { child<QPushButton>("Button1")->click(); },
                                [&](QFileDialog* dialog) {
                                    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
                                    ASSERT_NE(name, nullptr);
                                    offered = {name->text(), dialog->selectedFiles().value(0)};
                                    if (!typed.isEmpty()) {
                                        name->setText(typed);
                                    }
                                    dialog->reject();
                                });
        return offered;
    }
};

// A cancelled showing chooses nothing: a name typed into it is not offered at the next one.
TEST_F(OfferedFileTest, CancelledNameIsNotOfferedAgain) {
    showAndCancel(QString::fromStdString(path("typed.dat")));
    EXPECT_EQ(showAndCancel().name, QString());
}

// The file chosen last is offered as it was chosen, also when its folder does not exist.
TEST_F(OfferedFileTest, FileInAMissingFolderIsOfferedAsChosen) {
    const std::string chosen = path("no-such-folder/exam.dat");
    ASSERT_TRUE(openFile(chosen).has_value());
    EXPECT_EQ(showAndCancel().file.toStdString(), chosen);
}

}  // namespace
}  // namespace examview
