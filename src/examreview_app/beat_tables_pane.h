#pragma once

#include <QLabel>
#include <QTableWidget>
#include <QWidget>

namespace examview {

class ExamReview;
struct ValueTable;

// The summary of the record, the reasons of its missing values, and the table of every beat, as
// the review page has them: choosing a row chooses its beat.
class BeatTablesPane : public QWidget {
    Q_OBJECT

  public:
    explicit BeatTablesPane(ExamReview& review, QWidget* parent = nullptr);

    QTableWidget& beats() { return *m_beats; }
    QTableWidget& summary() { return *m_summary; }
    // Selects the row of beat `beat` without saying so.
    void selectBeat(std::size_t beat);

  signals:
    void beatChosen(std::size_t beat);

  private:
    void refresh();

    ExamReview& m_review;
    QTableWidget* m_summary;
    QLabel* m_notes;
    QTableWidget* m_beats;
};

// Fills `widget` with the cells of `table`, shaded rows in a pale red and their text in red.
void fillTable(QTableWidget& widget, const ValueTable& table);

}  // namespace examview
