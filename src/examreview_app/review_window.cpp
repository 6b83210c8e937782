/*
 * Keeps one examination open at a time and passes the commands of the menus, the tool bar and the
 * dialogs to its review and panes. openExam builds a complete ExamReview before showReview puts it
 * in the window, so a failure until then leaves the examination before untouched. Commands that
 * correct beats change the review, while refreshActions reads review and panes afresh to set which
 * actions are enabled or checked and what the status bar tells. The panes refer to the review, so
 * dropReview destroys them before it, and edits not saved are asked about before another file is
 * opened or the window closes.
 */
#include "examreview_app/review_window.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <QToolBar>

#include <cmath>
#include "examreview_app/average_pane.h"
#include "examreview_app/calibration_dialog.h"
#include "examreview_app/exam_review.h"
#include "examreview_app/point_legend.h"
#include "examreview_app/rate_dialog.h"
#include "examreview_app/record_pane.h"
#include "examreview_app/review_printing.h"
#include "examreview_app/russian_messages.h"
#include "jobs/file_warnings.h"
#include "jobs/review_corrections.h"
#include "review_page/beat_tables.h"
#include "review_page/review_text.h"

namespace examview {

namespace {

// The spans the tool bar offers, in seconds, those shorter than the record; then the whole
// record.
constexpr double kSpansSeconds[] = {1, 2, 5, 10};
// Zooming in passes 1 / 1.25 = 0.8 and zooming out 1.25, factors whose product is 1.
constexpr double kZoomStep = 1.25;
// The data of the box's entries beside their seconds: the whole record, and the span zoomed to.
constexpr double kWholeRecord = 0;
constexpr double kZoomedSpan = -1;

QString shownText(const std::string& text) {
    return QString::fromStdString(russianMessage(text));
}

}  // namespace

ReviewWindow::ReviewWindow(ReviewOptions options, QWidget* parent)
    : QMainWindow(parent), m_options(std::move(options)) {
    setWindowTitle(QStringLiteral("Проверка ударов"));
    resize(1280, 860);
    // Must come before refreshActions, which uses the actions, the span box and the point label
    // without checking them for null.
    makeMenus();
    auto* hint = new QLabel(QStringLiteral("Откройте обследование: Файл → Открыть… (Ctrl+O)"));
    hint->setAlignment(Qt::AlignCenter);
    setCentralWidget(hint);
    refreshActions();
}

// Left to the base class's destructor, the central widget would be deleted only after the member
// m_review had gone, with the panes still referring to it.
ReviewWindow::~ReviewWindow() {
    dropReview();
}

void ReviewWindow::dropReview() {
    if (m_review != nullptr) {
        // Its undo history tells of its end; the window no longer listens.
        m_review->disconnect(this);
        m_review->undoStack().disconnect(this);
    }
    // The panes refer to the review: they go first.
    delete takeCentralWidget();
    // These pointed to panes deleted with the central widget; with no examination open they are
    // null.
    m_record = nullptr;
    m_average = nullptr;
    m_tables = nullptr;
    m_review.reset();
}

void ReviewWindow::makeMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Файл"));
    file->addAction(QStringLiteral("&Открыть…"), QKeySequence::Open, this,
                    &ReviewWindow::chooseAndOpen);
    m_save = file->addAction(QStringLiteral("&Сохранить исправления"), QKeySequence::Save, this,
                             [this] { saveCorrections(); });
    file->addSeparator();
    m_print = file->addAction(QStringLiteral("&Печать обзора…"), QKeySequence::Print, this,
                              &ReviewWindow::printReview);
    m_pdf = file->addAction(QStringLiteral("Обзор в P&DF…"), this, &ReviewWindow::saveReviewPdf);
    file->addSeparator();
    file->addAction(QStringLiteral("&Закрыть"), QKeySequence::Close, this, &QWidget::close);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Правка"));
    // Undo and redo use m_review unchecked: refreshActions keeps both disabled while no
    // examination is open.
    m_undo = edit->addAction(QStringLiteral("&Отменить"), QKeySequence(Qt::CTRL | Qt::Key_Z), this,
                             [this] { m_review->undoStack().undo(); });
    m_redo = edit->addAction(QStringLiteral("&Повторить"),
                             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), this,
                             [this] { m_review->undoStack().redo(); });
    edit->addSeparator();
    m_setAside = edit->addAction(QStringLiteral("Отложить &удар"), QKeySequence(Qt::Key_Delete),
                                 this, &ReviewWindow::toggleSetAside);
    m_setAside->setCheckable(true);
    m_accept = edit->addAction(QStringLiteral("&Принять удар"), QKeySequence(Qt::Key_Return), this,
                               &ReviewWindow::toggleAccepted);
    // Replaces the single shortcut given above, so that the keypad's Enter works as Return does.
    m_accept->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    m_accept->setCheckable(true);
    m_addBeat = edit->addAction(QStringLiteral("&Добавить удар (щелчком на R)"),
                                QKeySequence(Qt::Key_Insert), this,
                                [this] { m_record->startAddingBeat(); });
    m_removeBeat =
        edit->addAction(QStringLiteral("У&далить удар"), QKeySequence(Qt::SHIFT | Qt::Key_Delete),
                        this, &ReviewWindow::removeBeat);
    edit->addSeparator();
    m_calibration = edit->addAction(QStringLiteral("&Калибровка…"), this,
                                    [this] { editCalibration(this, *m_review); });

    QMenu* view = menuBar()->addMenu(QStringLiteral("&Вид"));
    m_deltaZ = view->addAction(QStringLiteral("Показать Δ&Z"), this,
                               [this](bool shown) { m_record->setDeltaZShown(shown); });
    m_deltaZ->setCheckable(true);
    view->addAction(QStringLiteral("&Крупнее"), QKeySequence::ZoomIn, this,
                    [this] { m_record->zoom(1 / kZoomStep); });
    view->addAction(QStringLiteral("&Мельче"), QKeySequence::ZoomOut, this,
                    [this] { m_record->zoom(kZoomStep); });

    QToolBar* bar = addToolBar(QStringLiteral("Окно записи"));
    bar->setMovable(false);
    bar->addWidget(new QLabel(QStringLiteral(" Окно: ")));
    m_span = new QComboBox(bar);
    m_span->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    bar->addWidget(m_span);
    // `activated` comes only from the user's choice, not from setCurrentIndex, so showSpan cannot
    // set off another change of the view. Choosing the zoomed entry (-1) fits neither branch and
    // leaves the view as it is.
    connect(m_span, &QComboBox::activated, this, [this](int index) {
        const double seconds = m_span->itemData(index).toDouble();
        if (seconds == kWholeRecord) {
            m_record->setSpanSeconds(kSamplesPerChannel / m_review->rateHz());
        } else if (seconds > 0) {
            m_record->setSpanSeconds(seconds);
        }
        // The box follows the view the pane now has, not the entry clicked.
        showSpan();
    });
    bar->addAction(m_deltaZ);
    bar->addSeparator();
    bar->addWidget(new PointLegend(bar));
    m_pointInfo = new QLabel(this);
    // A permanent widget is not covered by showMessage, so the point's text stays beside the
    // warnings.
    statusBar()->addPermanentWidget(m_pointInfo);
}

// Needed anew for each record, as its length in seconds depends on the rate. A record of exactly 5
// s gets 1 s, 2 s and the whole record: the comparison is strict, so 5 s is not offered twice.
// Clearing also drops a zoomed entry left from before.
void ReviewWindow::offerSpans() {
    const QSignalBlocker blocker(m_span);
    m_span->clear();
    const double recordSeconds = kSamplesPerChannel / m_review->rateHz();
    for (const double seconds : kSpansSeconds) {
        if (seconds < recordSeconds) {
            m_span->addItem(QStringLiteral("%1 с").arg(seconds), seconds);
        }
    }
    m_span->addItem(QStringLiteral("вся запись"), kWholeRecord);
    showSpan();
}

// Spans are compared as whole numbers of samples, not as seconds, so rounding in the view does not
// hide a match. Both ends of the view count: samples 0 to 399 are 400, which at 200 Hz is the 2 s
// entry.
void ReviewWindow::showSpan() {
    const QSignalBlocker blocker(m_span);
    const RecordView& view = m_record->view();
    const int samples = view.lastSample - view.firstSample + 1;
    const double rateHz = m_review->rateHz();
    int shown = -1;
    for (int i = 0; i < m_span->count(); ++i) {
        const double seconds = m_span->itemData(i).toDouble();
        // The zoomed entry gives -1, which no real number of samples equals, so only offered spans
        // can match.
        const long offered = seconds == kWholeRecord ? kSamplesPerChannel
                             : seconds > 0           ? std::lround(seconds * rateHz)
                                                     : -1;
        if (offered == samples) {
            // The search goes on after a match, so the later entry wins: a span that rounds to as
            // many samples as the whole record shows as the whole record.
            shown = i;
        }
    }
    // There is at most one zoomed entry: it is removed when an offered span matches, reused when
    // another zoomed span is shown, and appended only when missing.
    const int zoomed = m_span->findData(kZoomedSpan);
    if (shown >= 0) {
        if (zoomed >= 0) {
            m_span->removeItem(zoomed);
            // Removing an entry moves those after it down by one: with the zoomed entry at 2, an
            // index of 3 becomes 2.
            shown -= shown > zoomed ? 1 : 0;
        }
        m_span->setCurrentIndex(shown);
        return;
    }
    // For example, 500 samples at 200 Hz are 2.5 s.
    const QString text =
        QString::fromStdString(compactDecimalText(samples / rateHz, 2)) + QStringLiteral(" с");
    if (zoomed >= 0) {
        m_span->setItemText(zoomed, text);
        m_span->setCurrentIndex(zoomed);
    } else {
        m_span->addItem(text, kZoomedSpan);
        m_span->setCurrentIndex(m_span->count() - 1);
    }
}

QString ReviewWindow::examFolder() const {
    return m_review != nullptr ? QFileInfo(QString::fromStdString(m_review->path())).absolutePath()
                               : QString();
}

// Sets everything from the present state instead of tracking changes, so it can be called after
// any change and with no examination open. Each use of m_review, m_record or m_average is guarded
// by `open`, or by `beat` and `point`, which are empty without it.
void ReviewWindow::refreshActions() {
    const bool open = m_review != nullptr;
    for (QAction* action : {m_print, m_pdf, m_deltaZ, m_calibration}) {
        action->setEnabled(open);
    }
    m_span->setEnabled(open);
    m_save->setEnabled(open && m_review->modified());
    m_undo->setEnabled(open && m_review->undoStack().canUndo());
    m_redo->setEnabled(open && m_review->undoStack().canRedo());
    const std::optional<std::size_t> beat = open ? m_record->chosenBeat() : std::nullopt;
    m_setAside->setEnabled(beat.has_value());
    // setChecked emits `toggled` but not `triggered`, which the actions are connected to, so
    // showing the state here does not change the beat again.
    m_setAside->setChecked(beat && m_review->isSetAside(*beat));
    m_removeBeat->setEnabled(beat.has_value());
    m_addBeat->setEnabled(open);
    // A beat is accepted over the analysis's reasons, the user's own setting aside aside.
    const bool acceptedByUser = beat && m_review->isAcceptedByUser(*beat);
    // Enabled in two cases: the analysis rejected the beat, so the user may accept it, or the user
    // accepted it already and may take that back. A beat the analysis accepts by itself has
    // nothing to override, and one set aside has to be restored first.
    m_accept->setEnabled(beat && !m_review->isSetAside(*beat) &&
                         (acceptedByUser || !m_review->analysis().beats[*beat].accepted));
    m_accept->setChecked(acceptedByUser);
    setWindowModified(open && m_review->modified());
    QStringList warnings;
    if (open) {
        for (const std::string& warning : m_review->warnings().texts(russianWarningWords())) {
            warnings << QString::fromStdString(warning);
        }
    }
    // With no warnings this is an empty text, which clears the message. Any other message shown
    // before, such as the one about a written PDF, is replaced too.
    statusBar()->showMessage(warnings.join(QStringLiteral("; ")));
    const std::optional<RecordPane::ChosenPoint> point =
        open ? m_record->chosenPoint() : std::nullopt;
    const std::optional<BeatPoint> averagePoint = open ? m_average->chosenPoint() : std::nullopt;
    // The averaged beat's point is told only while it was the last chosen and still exists;
    // otherwise the label falls back to the record's point, or to nothing.
    if (m_averagePointTold && averagePoint) {
        m_pointInfo->setText(
            QString::fromStdString(averagePointText(m_review->analysis().average, *averagePoint)));
    } else {
        m_pointInfo->setText(point ? QString::fromStdString(beatPointText(
                                         m_review->analysis(), point->beat, point->point))
                                   : QString());
    }
}

void ReviewWindow::showError(const QString& message) {
    QMessageBox::critical(this, QStringLiteral("Проверка ударов"), message);
}

void ReviewWindow::chooseAndOpen() {
    const QString path =
        QFileDialog::getOpenFileName(this, QStringLiteral("Открыть обследование"), examFolder(),
                                     QStringLiteral("Обследования (*.dat);;Все файлы (*)"));
    if (!path.isEmpty()) {
        openExam(path);
    }
}

// All that can fail on the way works on local objects, and the window's own review is replaced
// only at the end. Each early return therefore keeps the examination before, with its panes and
// undo history.
bool ReviewWindow::openExam(const QString& path) {
    if (!mayDropEdits()) {
        return false;
    }
    const std::string file = path.toStdString();
    std::unique_ptr<ExamReview> review;
    try {
        const JobInput input = JobInput::atPath(file);
        FileWarnings warnings;
        std::shared_ptr<const ExamRecord> record = checkedRecord(input, warnings);
        std::optional<double> rateHz = m_options.rateOf(file);
        if (!rateHz) {
            rateHz = askRateHz(this, path);
        }
        // No rate was given in the dialog either: nothing has failed, so no error is shown.
        if (!rateHz) {
            return false;
        }
        const FileOptions options{*rateHz, m_options.calibrationOf(file), m_options.beat, {}};
        const ReviewCorrections corrections = reviewCorrections(input, options);
        if (!corrections.refusal.empty()) {
            // The examination opens without them.
            showError(QStringLiteral("Исправления не прочитаны: %1\nОбследование открыто без них.")
                          .arg(shownText(corrections.refusal)));
        }
        // The warnings gathered by checkedRecord go along with the review, from which
        // refreshActions takes those for the status bar.
        review = std::make_unique<ExamReview>(std::move(record), file, options, corrections,
                                              std::move(warnings));
    } catch (const std::exception& error) {
        // Both arguments go in one call of arg, so a path that itself contains "%2" is not filled
        // in by mistake.
        showError(QStringLiteral("Не удалось открыть %1: %2").arg(path, shownText(error.what())));
        return false;
    }
    showReview(path, std::move(review));
    return true;
}

// A save that fails counts as a refusal, so the corrections are not lost with it. Closing the
// question with Esc counts as Cancel. Discard itself drops nothing: the edits go only when the
// review is replaced or the window closes, so they are still there if the next file fails to open.
bool ReviewWindow::mayDropEdits() {
    if (m_review == nullptr || !m_review->modified()) {
        return true;
    }
    const QMessageBox::StandardButton answer = QMessageBox::question(
        this, QStringLiteral("Проверка ударов"),
        QStringLiteral("Исправления не сохранены. Сохранить их?"),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (answer == QMessageBox::Save) {
        return saveCorrections();
    }
    return answer == QMessageBox::Discard;
}

void ReviewWindow::closeEvent(QCloseEvent* event) {
    if (mayDropEdits()) {
        event->accept();
    } else {
        // An ignored close event keeps the window open.
        event->ignore();
    }
}

// The new state is the opposite of what the review says, not the action's check mark, which Qt has
// already flipped by the time this runs. The review stays the one source of the state.
void ReviewWindow::toggleSetAside() {
    if (m_review == nullptr || !m_record->chosenBeat()) {
        return;
    }
    const std::size_t beat = *m_record->chosenBeat();
    m_review->setAside(beat, !m_review->isSetAside(beat));
}

void ReviewWindow::toggleAccepted() {
    if (m_review == nullptr || !m_record->chosenBeat()) {
        return;
    }
    const std::size_t beat = *m_record->chosenBeat();
    m_review->acceptBeat(beat, !m_review->isAcceptedByUser(beat));
}

void ReviewWindow::removeBeat() {
    if (m_review != nullptr && m_record->chosenBeat()) {
        m_review->removeBeat(*m_record->chosenBeat());
    }
}

// Cancelling the print dialog returns without an exception, so only a failed print shows an error.
void ReviewWindow::printReview() {
    try {
        printReviewPage(this, *m_review);
    } catch (const std::exception& error) {
        showError(shownText(error.what()));
    }
}

void ReviewWindow::saveReviewPdf() {
    // completeBaseName cuts only the last suffix: "a.b.dat" suggests "a.b.pdf", in the
    // examination's own folder.
    const QString suggested =
        examFolder() + QLatin1Char('/') +
        QFileInfo(QString::fromStdString(m_review->path())).completeBaseName() + ".pdf";
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Обзор в PDF"),
                                                      suggested, QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty()) {
        return;
    }
    try {
        writeReviewPdfFile(*m_review, path);
        // Shown until the next refreshActions puts the warnings back in its place.
        statusBar()->showMessage(QStringLiteral("Обзор записан в %1").arg(path));
    } catch (const std::exception& error) {
        showError(shownText(error.what()));
    }
}

}  // namespace examview
