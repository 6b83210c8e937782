#pragma once

#include <QMainWindow>
#include <array>

#include "commands/exam_state.h"
#include "exam/header_texts.h"
#include "qt/printer.h"

class QAction;
class QFileDialog;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace examview {

class PictureBox;

// The main window: nine labelled header boxes, the picture, four command buttons, the main menu
// and the context menu. Every command runs through its action, whichever control started it.
// The controls carry the system's names as object names (Label1, Edit1, Button1, N1, ...).
class TForm1 : public QMainWindow {
  public:
    TForm1();
    ~TForm1() override;

    void Action1Execute();  // Open
    void Action2Execute();  // Data
    void Action3Execute();  // Place
    void Action4Execute();  // Print

    const ExamState& state() const { return m_state; }

  protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void createHeaderRows(QWidget* client);
    void createButtons(QWidget* client);
    void createMenus();
    QAction* createAction(const char* name, void (TForm1::*handler)());
    QAction* createMenuItem(QMenu* menu, const char* name, const QString& caption, QAction* action);
    QFileDialog* createOpenDialog();
    void prepareOpenDialog();
    HeaderTexts headerCaptions() const;
    HeaderTexts headerBoxTexts() const;
    void printPage();
    bool closedDuringPrint();

    ExamState m_state;
    Printer m_printer;
    // While the input that waited through a print is taken (closedDuringPrint), and whether a
    // close of the window was among it.
    bool m_takingWaitingInput = false;
    bool m_closeAfterPrint = false;
    std::array<QLabel*, kHeaderRows> m_labels{};
    std::array<QLineEdit*, kHeaderRows> m_edits{};
    PictureBox* m_picture = nullptr;
    std::array<QAction*, 4> m_actions{};
    std::array<QPushButton*, 4> m_buttons{};
    QMenu* m_popupMenu = nullptr;
    // The controls that a successful Open enables: Button2 to Button4, N3 to N5, N7 to N9.
    std::array<QWidget*, 3> m_dataButtons{};
    std::array<QAction*, 6> m_dataMenuItems{};
    QFileDialog* m_openDialog = nullptr;
    QString m_lastChosenFile;
};

}  // namespace examview
