#include "examview_app/tform1.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <limits>

#include "commands/data_command.h"
#include "commands/place_command.h"
#include "commands/report.h"
#include "exam/exam_file.h"
#include "examview_app/message_boxes.h"
#include "examview_app/picture_box.h"
#include "qt/window_font.h"

namespace examview {

namespace {

// Left, top and width of Label1 to Label9, each as wide as its caption.
constexpr std::array<std::array<int, 3>, kHeaderRows> kLabelGeometry = {{
    {8, 8, 129},
    {64, 32, 68},
    {104, 56, 30},
    {0, 80, 137},
    {16, 104, 120},
    {112, 128, 27},
    {112, 152, 22},
    {8, 176, 131},
    {0, 200, 139},
}};
constexpr int kLabelHeight = 13;
constexpr int kEditLeft = 144;
constexpr int kEditWidth = 185;
constexpr int kEditHeight = 21;
constexpr int kRowStep = 24;
constexpr int kButtonTop = 232;
constexpr int kButtonWidth = 73;
constexpr int kButtonHeight = 25;
constexpr std::array<int, 4> kButtonLefts = {16, 96, 176, 256};

const char* const kOpenCaption = "Открыть";
const char* const kDataCaption = "Данные";
const char* const kPlaceCaption = "Разместить";
const char* const kPrintCaption = "Печать";

const QString kDataFilesFilter = QStringLiteral("Файлы данных (*.dat)");
const QString kAllFilesFilter = QStringLiteral("Все файлы");

// A disabled button lets mouse input through to the window, so that a right click on it opens
// the window's context menu as on any other button.
void setButtonEnabled(QWidget* button, bool enabled) {
    button->setEnabled(enabled);
    button->setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
}

}  // namespace

TForm1::TForm1() : m_printer(windowFont()) {
    setObjectName("Form1");
    setWindowTitle("Программа");
    setFont(windowFont());
    move(400, 293);
    resize(711, 375);

    auto* client = new QWidget(this);
    setCentralWidget(client);
    m_actions = {createAction("Action1", &TForm1::Action1Execute),
                 createAction("Action2", &TForm1::Action2Execute),
                 createAction("Action3", &TForm1::Action3Execute),
                 createAction("Action4", &TForm1::Action4Execute)};
    createHeaderRows(client);
    m_picture = new PictureBox(client);
    m_picture->setObjectName("Image1");
    m_picture->move(352, 8);
    createButtons(client);
    createMenus();
}

TForm1::~TForm1() = default;

QAction* TForm1::createAction(const char* name, void (TForm1::*handler)()) {
    auto* action = new QAction(this);
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, handler);
    return action;
}

void TForm1::createHeaderRows(QWidget* client) {
    for (int row = 0; row < kHeaderRows; ++row) {
        const auto& [left, top, width] = kLabelGeometry[static_cast<std::size_t>(row)];
        auto* label = new QLabel(QString::fromStdString(kHeaderCaptions[row]), client);
        label->setObjectName(QStringLiteral("Label%1").arg(row + 1));
        label->setGeometry(left, top, width, kLabelHeight);
        m_labels[static_cast<std::size_t>(row)] = label;
    }
    for (int row = 0; row < kHeaderRows; ++row) {
        auto* edit = new QLineEdit(client);
        edit->setObjectName(QStringLiteral("Edit%1").arg(row + 1));
        edit->setGeometry(kEditLeft, 8 + row * kRowStep, kEditWidth, kEditHeight);
        // The boxes take text of any length.
        edit->setMaxLength(std::numeric_limits<int>::max());
        m_edits[static_cast<std::size_t>(row)] = edit;
    }
}

void TForm1::createButtons(QWidget* client) {
    const char* captions[] = {kOpenCaption, kDataCaption, kPlaceCaption, kPrintCaption};
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        auto* button = new QPushButton(QString::fromUtf8(captions[i]), client);
        button->setObjectName(QStringLiteral("Button%1").arg(i + 1));
        button->setGeometry(kButtonLefts[i], kButtonTop, kButtonWidth, kButtonHeight);
        // Return, like Space, clicks the button that has the focus, which shows as the default.
        button->setAutoDefault(true);
        setButtonEnabled(button, i == 0);
        connect(button, &QPushButton::clicked, m_actions[i], &QAction::trigger);
        m_buttons[i] = button;
    }
    m_dataButtons = {m_buttons[1], m_buttons[2], m_buttons[3]};
    // Tab order: Edit1 to Edit9, then Button1 to Button4.
    std::vector<QWidget*> order(m_edits.begin(), m_edits.end());
    order.insert(order.end(), m_buttons.begin(), m_buttons.end());
    for (std::size_t i = 1; i < order.size(); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
}

QAction* TForm1::createMenuItem(QMenu* menu, const char* name, const QString& caption,
                                QAction* action) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    connect(item, &QAction::triggered, action, &QAction::trigger);
    return item;
}

void TForm1::createMenus() {
    QMenuBar* mainMenu = menuBar();
    mainMenu->setObjectName("MainMenu1");
    // A right click on the menu bar opens no menu, and does not reach the window's own.
    mainMenu->setContextMenuPolicy(Qt::PreventContextMenu);
    QMenu* menu = mainMenu->addMenu(QStringLiteral("Меню"));
    menu->setObjectName("N1");
    m_popupMenu = new QMenu(this);
    m_popupMenu->setObjectName("PopupMenu1");
    const char* captions[] = {kOpenCaption, kDataCaption, kPlaceCaption, kPrintCaption};
    const char* mainNames[] = {"N2", "N3", "N4", "N5"};
    const char* popupNames[] = {"N6", "N7", "N8", "N9"};
    std::size_t enabledLater = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const QString caption = QString::fromUtf8(captions[i]);
        QAction* mainItem = createMenuItem(menu, mainNames[i], caption, m_actions[i]);
        QAction* popupItem = createMenuItem(m_popupMenu, popupNames[i], caption, m_actions[i]);
        if (i > 0) {
            mainItem->setEnabled(false);
            popupItem->setEnabled(false);
            m_dataMenuItems[enabledLater++] = mainItem;
            m_dataMenuItems[enabledLater++] = popupItem;
        }
    }
}

void TForm1::contextMenuEvent(QContextMenuEvent* event) {
    m_popupMenu->exec(event->globalPos());
}

QFileDialog* TForm1::createOpenDialog() {
    auto* dialog = new QFileDialog(this);
    dialog->setObjectName("OpenDialog1");
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    // The combo box shows each entry's caption; the pattern in the last parentheses is hidden.
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    // A typed name of a missing file is accepted, so that the open step reports it.
    dialog->setFileMode(QFileDialog::AnyFile);
    // A path typed and confirmed with Return leaves the completer's list on screen, where it
    // would take the next click meant for the window.
    connect(dialog, &QDialog::finished, dialog, [dialog] {
        for (QCompleter* completer : dialog->findChildren<QCompleter*>()) {
            completer->popup()->hide();
        }
    });
    return dialog;
}

void TForm1::prepareOpenDialog() {
    // Made at the first Open, so that the window comes up without it.
    if (m_openDialog == nullptr) {
        m_openDialog = createOpenDialog();
    }
    // Set before every showing, so the dialog always starts on the data files.
    m_openDialog->setNameFilters(
        {kDataFilesFilter + QStringLiteral(" (*.dat)"), kAllFilesFilter + QStringLiteral(" (*)")});
    m_openDialog->selectNameFilter(m_openDialog->nameFilters().first());
    m_openDialog->setWindowTitle(QStringLiteral("Выбор файла"));
    // The name box offers the file chosen last, as it was chosen, or nothing before the first:
    // a name typed into a cancelled showing is not kept. Where the file's folder is missing,
    // selectFile would offer another path, relative to the current folder.
    auto* name = m_openDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (name == nullptr ||
        (!m_lastChosenFile.isEmpty() && QFileInfo(m_lastChosenFile).dir().exists())) {
        m_openDialog->selectFile(m_lastChosenFile);
    } else {
        name->setText(m_lastChosenFile);
    }
}

void TForm1::Action1Execute() {
    prepareOpenDialog();
    if (m_openDialog->exec() != QDialog::Accepted || m_openDialog->selectedFiles().isEmpty()) {
        return;
    }
    try {
        m_lastChosenFile = m_openDialog->selectedFiles().first();
        m_state.record = readExamFile(QFile::encodeName(m_lastChosenFile).toStdString());
        for (QWidget* button : m_dataButtons) {
            setButtonEnabled(button, true);
        }
        for (QAction* item : m_dataMenuItems) {
            item->setEnabled(true);
        }
    } catch (const std::exception& error) {
        showPlainMessage(QString::fromUtf8(error.what()));
    }
}

void TForm1::Action2Execute() {
    const auto repaint = qScopeGuard([this] { m_picture->update(); });
    m_picture->clearPicture();
    const HeaderTexts texts = headerTexts(m_state.record);
    for (std::size_t row = 0; row < m_edits.size(); ++row) {
        m_edits[row]->setText(QString::fromStdString(texts[row]));
        // A filled box shows the start of its text; Qt leaves the cursor, and so the view, at
        // the end, which hides the beginning of a name or date wider than the box.
        m_edits[row]->setCursorPosition(0);
    }
    drawData(m_picture->canvas(), m_state, m_picture->width(), m_picture->height());
}

void TForm1::Action3Execute() {
    const auto repaint = qScopeGuard([this] { m_picture->update(); });
    placeMarkers(m_picture->canvas(), m_state);
}

HeaderTexts TForm1::headerCaptions() const {
    HeaderTexts captions;
    for (std::size_t row = 0; row < m_labels.size(); ++row) {
        captions[row] = m_labels[row]->text().toStdString();
    }
    return captions;
}

HeaderTexts TForm1::headerBoxTexts() const {
    HeaderTexts texts;
    for (std::size_t row = 0; row < m_edits.size(); ++row) {
        texts[row] = m_edits[row]->text().toStdString();
    }
    return texts;
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (m_takingWaitingInput) {
        m_closeAfterPrint = true;
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

// The user's input waits while a print waits for the scheduler, a close of the window with it;
// were it taken after the print's error box came up, that box would keep the close from the
// window, and the window would stay. So it is taken as soon as the print is over, the window
// disabled: clicks and keys meant for a window that did not answer are dropped, a close ends the
// window, without the print's error. Returns whether the window was closed.
bool TForm1::closedDuringPrint() {
    setEnabled(false);
    m_takingWaitingInput = true;
    QCoreApplication::processEvents();
    m_takingWaitingInput = false;
    setEnabled(true);
    if (m_closeAfterPrint) {
        QTimer::singleShot(0, this, &QWidget::close);
    }
    return m_closeAfterPrint;
}

void TForm1::Action4Execute() {
    try {
        printPage();
    } catch (...) {
        if (closedDuringPrint()) {
            return;
        }
        throw;
    }
    closedDuringPrint();
}

void TForm1::printPage() {
    m_printer.beginDoc();
    try {
        printReport(m_printer.canvas(), m_state, ReportPage{m_printer.device(), font().pointSize()},
                    headerCaptions(), headerBoxTexts());
    } catch (...) {
        // A failed report never reaches the printer half drawn.
        m_printer.abortDoc();
        throw;
    }
    m_printer.endDoc();
}

}  // namespace examview
