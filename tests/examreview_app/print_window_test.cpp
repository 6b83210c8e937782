/*
 * Writes the review to a PDF through the window's own menu action and reads it back as text with
 * pdftotext, which must be installed. A beat is corrected first, so the page can be checked
 * against the window's table while the correction is still unsaved.
 */
#include <QFileDialog>
#include <QMenuBar>
#include <QProcess>

#include "review_window_fixture.h"

namespace examview::testing {
namespace {

// A missing action is recorded as a failure but does not end the test, so the caller must check
// for null before using it.
QAction* actionNamed(QWidget& window, const QString& text) {
    for (QAction* action : window.findChildren<QAction*>()) {
        if (action->text() == text) {
            return action;
        }
    }
    ADD_FAILURE() << "no action " << text.toStdString();
    return nullptr;
}

TEST_F(ReviewWindowTest, ThePdfOfTheReviewPageHoldsTheCorrectedBeat) {
    const QPoint b = record().pointPosition(2, BeatPoint::B);
    drag(record(), b, b + QPoint(3, 0));
    // Read after the drag, so it is the corrected PEP that the page must show.
    const std::string pep = beatCell(2, 4);
    const QString pdf = QString::fromStdString((folder() / "обзор.pdf").string());
    QAction* write = actionNamed(*window, QStringLiteral("Обзор в P&DF…"));
    ASSERT_NE(write, nullptr);
    ASSERT_TRUE(whileModal<QFileDialog>([&] { write->trigger(); },
                                        [&](QFileDialog* dialog) {
                                            dialog->selectFile(pdf);
                                            // Called by name because accept() is protected in
                                            // QFileDialog.
                                            QMetaObject::invokeMethod(dialog, "accept");
                                        }));
    QProcess text;
    // -layout keeps a table row on one line, which the search below needs; the last "-" sends the
    // text to standard output.
    text.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString page = QString::fromUtf8(text.readAllStandardOutput());
    // The beat's row as examtool review writes it: its number marked corrected, its R, and the
    // PEP of the drag.
    const QStringList lines = page.split('\n');
    // Samples count from 1, so R at sample 1776 is (1776 - 1) / 1000 = 1.775 s, written with a
    // decimal comma.
    const auto row = std::find_if(lines.begin(), lines.end(), [](const QString& line) {
        return line.contains(QStringLiteral("3* ")) && line.contains(QStringLiteral("1,775"));
    });
    ASSERT_NE(row, lines.end()) << page.toStdString();
    // Compared as a whole word, so that 134 is not found inside 1134.
    EXPECT_TRUE(row->split(' ', Qt::SkipEmptyParts).contains(QString::fromStdString(pep)))
        << row->toStdString();
    // The window's corrections are still its own, not saved.
    EXPECT_TRUE(window->isWindowModified());
}

}  // namespace
}  // namespace examview::testing
