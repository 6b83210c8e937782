#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "examview_app/tform1.h"
#include "modal_helpers.h"
#include "record_builder.h"
#include "temp_folder.h"

namespace examview::testing {

// What a message box showed.
struct ShownBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
};

inline ShownBox readBox(QMessageBox* box) {
    ShownBox shown{box->windowTitle(), box->text(), box->icon(), {}};
    for (QAbstractButton* button : box->buttons()) {
        shown.buttons << button->text();
    }
    return shown;
}

// A shown main window and a folder of its own for examination files.
class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_ownWindow->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }

    std::string path(const std::string& name) const { return m_temp.path(name); }

    // Writes the examination and opens it through the dialog; no message may come up.
    void openExamination(const RecordBuilder& builder) {
        builder.writeTo(path("exam.dat"));
        ASSERT_EQ(openFile(path("exam.dat")), std::nullopt);
    }

    template <typename T>
    T* child(const char* name) {
        T* found = m_window.findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Chooses Open and types `file` into the dialog; returns the message box shown, if any.
    std::optional<ShownBox> openFile(const std::string& file) {
        std::optional<ShownBox> shown;
        ModalWatch boxWatch;
        whileModal<QFileDialog>([&] { child<QPushButton>("Button1")->click(); },
                                [&](QFileDialog* dialog) {
                                    // The box opens after the dialog has closed.
                                    boxWatch =
                                        ModalWatch::start<QMessageBox>([&](QMessageBox* box) {
                                            shown = readBox(box);
                                            box->accept();
                                        });
                                    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
                                    ASSERT_NE(name, nullptr);
                                    // Typed into the name box once the dialog is up, as a user
                                    // types: only a focused box replaces the file the dialog
                                    // offered (selected in its list) with the typed one.
                                    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
                                    name->setFocus();
                                    name->setText(QString::fromStdString(file));
                                    static_cast<QDialog*>(dialog)->accept();
                                });
        boxWatch.stop();
        boxWatch.wait();
        return shown;
    }

    // Runs a command from its button; returns the default error box it showed, if any.
    std::optional<ShownBox> runCommand(const char* button, int watchMs = ModalWatch::kWatchMs) {
        std::optional<ShownBox> shown;
        ModalWatch watch = ModalWatch::start<QMessageBox>(
            [&](QMessageBox* box) {
                shown = readBox(box);
                box->accept();
            },
            watchMs);
        // A real click, delivered through the application's event handling.
        QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton);
        watch.stop();
        watch.wait();
        return shown;
    }

    std::vector<bool> dataCommandsEnabled() {
        std::vector<bool> enabled;
        for (const char* name : {"Button2", "Button3", "Button4"}) {
            enabled.push_back(child<QPushButton>(name)->isEnabled());
        }
        for (const char* name : {"N3", "N4", "N5", "N7", "N8", "N9"}) {
            enabled.push_back(child<QAction>(name)->isEnabled());
        }
        return enabled;
    }

    // Closes the window and ends it, as the program ends when its window is closed; m_window
    // is gone afterwards.
    void quit() {
        m_window.close();
        m_ownWindow.reset();
    }

    TempFolder m_temp;
    std::unique_ptr<TForm1> m_ownWindow = std::make_unique<TForm1>();
    TForm1& m_window = *m_ownWindow;
};

}  // namespace examview::testing
