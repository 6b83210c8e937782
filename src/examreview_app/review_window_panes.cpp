// The review window's panes over a review just opened: the record above, the averaged beat and
// the tables below, told of each other's choices, and the title naming the file and the patient.
#include <QFileInfo>
#include <QSplitter>
#include <QStringList>

#include "exam/header_texts.h"
#include "examreview_app/average_pane.h"
#include "examreview_app/beat_tables_pane.h"
#include "examreview_app/exam_review.h"
#include "examreview_app/record_pane.h"
#include "examreview_app/review_window.h"

namespace examview {

namespace {

// "Иванов И. И., № 12, 03.05.2001": who and when, as the header holds them.
QString patientLine(const ExamRecord& record) {
    QStringList parts;
    const QString name = QString::fromStdString(patientNameText(record.PatientName)).trimmed();
    const QString date = QString::fromStdString(recordDateText(record.RecordDate)).trimmed();
    if (!name.isEmpty()) {
        parts << name;
    }
    parts << QStringLiteral("№ %1").arg(record.RegNumber);
    if (!date.isEmpty()) {
        parts << date;
    }
    return parts.join(QStringLiteral(", "));
}

}  // namespace

void ReviewWindow::showReview(const QString& path, std::unique_ptr<ExamReview> review) {
    dropReview();
    m_review = std::move(review);
    auto* split = new QSplitter(Qt::Vertical);
    m_record = new RecordPane(*m_review, split);
    auto* lower = new QSplitter(Qt::Horizontal, split);
    m_average = new AveragePane(*m_review, lower);
    m_tables = new BeatTablesPane(*m_review, lower);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    lower->setStretchFactor(0, 1);
    lower->setStretchFactor(1, 1);
    setCentralWidget(split);
    m_deltaZ->setChecked(false);
    m_record->setDeltaZShown(false);
    offerSpans();
    m_averagePointTold = false;
    connect(m_record, &RecordPane::viewChanged, this, &ReviewWindow::showSpan);
    // The status bar tells the point chosen last, on the record or on the averaged beat.
    connect(m_record, &RecordPane::pointChosen, this, [this] {
        m_averagePointTold = false;
        refreshActions();
    });
    connect(m_average, &AveragePane::pointChosen, this, [this] {
        m_averagePointTold = true;
        refreshActions();
    });
    connect(m_record, &RecordPane::beatChosen, m_tables, &BeatTablesPane::selectBeat);
    connect(m_record, &RecordPane::beatChosen, this, &ReviewWindow::refreshActions);
    connect(m_tables, &BeatTablesPane::beatChosen, m_record, &RecordPane::showBeat);
    connect(m_review.get(), &ExamReview::changed, this, &ReviewWindow::refreshActions);
    connect(&m_review->undoStack(), &QUndoStack::cleanChanged, this, &ReviewWindow::refreshActions);
    setWindowTitle(QStringLiteral("%1[*] — %2 — проверка ударов")
                       .arg(QFileInfo(path).fileName(), patientLine(m_review->record())));
    refreshActions();
    m_record->setFocus();
}

}  // namespace examview
