#pragma once

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <memory>

#include "examreview_app/review_options.h"

namespace examview {

class AveragePane;
class BeatTablesPane;
class ExamReview;
class RecordPane;

// examreview's window: one examination at a time, its record above, the averaged beat, the
// summary and the table of beats below; the user's corrections are undone and redone, saved
// beside the examination, and the review page is printed or written as a PDF.
class ReviewWindow : public QMainWindow {
    Q_OBJECT

  public:
    // `options` give the rate and calibration for every examination opened in the window.
    explicit ReviewWindow(ReviewOptions options, QWidget* parent = nullptr);
    ~ReviewWindow() override;

    // Opens `path`, asking for the rate when the options give none; false when it was not opened
    // (the error shown, or the rate not given), the examination before kept.
    bool openExam(const QString& path);
    // Opens `path` as openExam does, once the window's first frame is on the screen, so that the
    // window shows before the beats are found; until then its middle stays empty.
    void openExamOnceShown(const QString& path);

    ExamReview* review() { return m_review.get(); }
    RecordPane* recordPane() { return m_record; }
    AveragePane* averagePane() { return m_average; }
    BeatTablesPane* tablesPane() { return m_tables; }

    // Saves the corrections; false when they were not saved (the error shown).
    bool saveCorrections();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void makeMenus();
    void chooseAndOpen();
    // Whether the corrections not saved may go: saved, dropped or none; false to stay.
    bool mayDropEdits();
    void toggleSetAside();
    void toggleAccepted();
    void removeBeat();
    void printReview();
    void saveReviewPdf();
    void refreshActions();
    void showError(const QString& message);
    // The spans the box offers for the record open, the span shown chosen in it.
    void offerSpans();
    // The box showing the span the record shows, an offered one or the one zoomed to.
    void showSpan();
    // The folder the dialogs start in: the examination's, or the working folder.
    QString examFolder() const;
    // Closes the examination open, its panes first.
    void dropReview();
    // Puts `review` of `path` in the window in place of what it showed.
    void showReview(const QString& path, std::unique_ptr<ExamReview> review);
    // Why the corrections file at `path` cannot be read, as the save's message says it; empty
    // when it can, or is not there.
    static QString whyUnreadable(const std::string& path);

    ReviewOptions m_options;
    std::unique_ptr<ExamReview> m_review;
    RecordPane* m_record = nullptr;
    AveragePane* m_average = nullptr;
    BeatTablesPane* m_tables = nullptr;
    QAction* m_save = nullptr;
    QAction* m_undo = nullptr;
    QAction* m_redo = nullptr;
    QAction* m_setAside = nullptr;
    QAction* m_calibration = nullptr;
    QAction* m_accept = nullptr;
    QAction* m_addBeat = nullptr;
    QAction* m_removeBeat = nullptr;
    QAction* m_print = nullptr;
    QAction* m_pdf = nullptr;
    QAction* m_deltaZ = nullptr;
    QComboBox* m_span = nullptr;
    // The chosen point's time and its beat's intervals, while one is chosen.
    QLabel* m_pointInfo = nullptr;
    // Whether the point told is the averaged beat's, chosen after the record's.
    bool m_averagePointTold = false;
    // The examination to open after the first frame, while it waits for it.
    QString m_openOnceShown;
};

}  // namespace examview
