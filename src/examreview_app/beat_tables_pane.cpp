/*
 * Keeps two tables and a label of notes in step with the analysis: the changed signal of
 * ExamReview runs refresh, which fills them anew and puts the current row back. A row the user
 * picks goes out as beatChosen. selectBeat and refresh set the row with the table's signals
 * blocked, so a selection made by code does not come back as a choice. The row number serves as
 * the beat's index in both directions, so the rows must stand in the order of the analysis's
 * beats.
 */
#include "examreview_app/beat_tables_pane.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "examreview_app/exam_review.h"
#include "qt/image_canvas.h"
#include "review_page/beat_tables.h"
#include "review_page/review_text.h"

namespace examview {

namespace {

// Each column as wide as its title and its widest text, the text measured alone: as the view
// lays its items out (a margin each side, a pixel, the grid's line), without the layout of every
// item that the view's own fitting makes, which the window's start waits for.
void fitColumns(QTableWidget& widget) {
    const QFontMetrics metrics(widget.font());
    // With a focus margin of 2 and the grid shown this is 2 * (2 + 1) + 1 + 1 = 8 pixels beside
    // the text.
    const int margin =
        2 * (widget.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &widget) + 1) + 1 +
        (widget.showGrid() ? 1 : 0);
    for (int column = 0; column < widget.columnCount(); ++column) {
        int width = widget.horizontalHeader()->sectionSizeHint(column);
        for (int row = 0; row < widget.rowCount(); ++row) {
            // The item is used unchecked, so this may run only once each cell has one, as at the
            // end of fillTable.
            width = std::max(width,
                             metrics.horizontalAdvance(widget.item(row, column)->text()) + margin);
        }
        widget.setColumnWidth(column, width);
    }
}

}  // namespace

void fillTable(QTableWidget& widget, const ValueTable& table) {
    // A change of the row count can move the current cell, and currentCellChanged would then go
    // out as a beat the user chose. Only the widget's own signals are held back; its model still
    // tells the view of the new cells.
    const QSignalBlocker blocker(widget);
    widget.setColumnCount(static_cast<int>(table.columns.size()));
    widget.setRowCount(static_cast<int>(table.rows.size()));
    QStringList titles;
    for (const TableColumn& column : table.columns) {
        titles << QString::fromStdString(column.title);
    }
    widget.setHorizontalHeaderLabels(titles);
    for (int row = 0; row < widget.rowCount(); ++row) {
        const TableRow& cells = table.rows[static_cast<std::size_t>(row)];
        for (int column = 0; column < widget.columnCount(); ++column) {
            const std::size_t c = static_cast<std::size_t>(column);
            // A row shorter than the columns gets empty items for the rest: with 5 columns and 3
            // cells, the last two are blank. fitColumns needs an item in each cell, so none may be
            // skipped.
            auto* item = new QTableWidgetItem(
                c < cells.cells.size() ? QString::fromStdString(cells.cells[c]) : QString());
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            const TextAlign align = table.columns[c].align;
            item->setTextAlignment(Qt::AlignVCenter |
                                   (align == TextAlign::Left    ? Qt::AlignLeft
                                    : align == TextAlign::Right ? Qt::AlignRight
                                                                : Qt::AlignHCenter));
            if (cells.shaded) {
                item->setBackground(QColor(toQRgb(Colour::PaleRed)));
            }
            item->setForeground(QColor(toQRgb(cells.colour)));
            // The widget takes ownership of the item and deletes the one that stood in the cell,
            // so refilling does not pile up items.
            widget.setItem(row, column, item);
        }
    }
    fitColumns(widget);
}

BeatTablesPane::BeatTablesPane(ExamReview& review, QWidget* parent)
    : QWidget(parent),
      m_review(review),
      m_summary(new QTableWidget(this)),
      m_notes(new QLabel(this)),
      m_beats(new QTableWidget(this)) {
    // The summary beside the beats, every row of it in view: the record's values at one look.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* values = new QVBoxLayout;
    values->addWidget(new QLabel(QStringLiteral("<b>Значения записи</b>"), this));
    values->addWidget(m_summary);
    values->addWidget(m_notes);
    values->addStretch(1);
    auto* beats = new QVBoxLayout;
    beats->addWidget(new QLabel(QStringLiteral("<b>Удары</b>"), this));
    beats->addWidget(m_beats, 1);
    layout->addLayout(values);
    // Of the two sides only the beats have a stretch factor, so spare width goes to them, while
    // refresh fixes the summary's size.
    layout->addLayout(beats, 1);
    m_notes->setWordWrap(true);
    for (QTableWidget* table : {m_summary, m_beats}) {
        table->verticalHeader()->hide();
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // The row height follows from the font and not from the contents: a font 16 pixels high
        // gives rows of 20. refresh adds these heights up for the summary.
        table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 4);
    }
    m_summary->setSelectionMode(QAbstractItemView::NoSelection);
    m_summary->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_summary->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_beats->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_beats->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_beats, &QTableWidget::currentCellChanged, this, [this](int row) {
        // The row is -1 when no cell is current, and the cast would make a huge index of it.
        if (row >= 0) {
            emit beatChosen(static_cast<std::size_t>(row));
        }
    });
    connect(&m_review, &ExamReview::changed, this, &BeatTablesPane::refresh);
    // The review has evaluated its record in its own constructor, before this pane could connect,
    // so the first filling is made by hand.
    refresh();
}

void BeatTablesPane::refresh() {
    const BeatAnalysis& analysis = m_review.analysis();
    // Read before the table is refilled, since fewer rows can change it.
    const int current = m_beats->currentRow();
    fillTable(*m_summary, summaryTable(analysis));
    // As large as its rows and columns: none hidden behind a scroll bar.
    const int frame = 2 * m_summary->frameWidth();
    // The headers' lengths are the sums of the column widths and row heights just set, so this
    // must come after fillTable.
    m_summary->setFixedSize(m_summary->horizontalHeader()->length() + frame,
                            m_summary->horizontalHeader()->sizeHint().height() +
                                m_summary->verticalHeader()->length() + frame);
    QStringList notes;
    // Each note starts with the mark it explains, as on the review page.
    for (const std::string& note : summaryNotes(analysis)) {
        notes << QString::fromStdString(note);
    }
    m_notes->setText(notes.join(QLatin1Char('\n')));
    m_notes->setVisible(!notes.isEmpty());
    fillTable(*m_beats, everyBeatTableWithPoints(analysis));
    // The row is kept by number, not by beat: after a beat is removed the same row may show the
    // next one. If row 9 was current and 9 rows are left (0 to 8), nothing is set here.
    if (current >= 0 && current < m_beats->rowCount()) {
        const QSignalBlocker blocker(m_beats);
        m_beats->setCurrentCell(current, 0);
    }
}

void BeatTablesPane::selectBeat(std::size_t beat) {
    // An index past the last row is ignored and the present selection stays.
    if (beat < static_cast<std::size_t>(m_beats->rowCount())) {
        const QSignalBlocker blocker(m_beats);
        m_beats->setCurrentCell(static_cast<int>(beat), 0);
        m_beats->scrollToItem(m_beats->item(static_cast<int>(beat), 0));
    }
}

}  // namespace examview
