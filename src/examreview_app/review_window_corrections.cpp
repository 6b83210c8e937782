/*
 * Saves the open review's corrections, first checking whether their file changed on disk. If it
 * did, whyUnreadable tries to read it, and its answer decides between refusing, asking to replace
 * the file, and asking to replace it while keeping the earlier one beside. The save itself is left
 * to the review. A true result comes only after that save has returned without throwing.
 */
#include "examreview_app/review_window.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QStatusBar>

#include "corrections/corrections_file.h"
#include "examreview_app/exam_review.h"
#include "examreview_app/russian_messages.h"

// The review window's corrections file, written by a save that never loses what the file held.

namespace examview {

// The read is made for its failure alone: the result is dropped, and an empty string means the
// file can be read. The reason has no subject of its own, since saveCorrections puts it right
// after the file's path.
QString ReviewWindow::whyUnreadable(const std::string& path) {
    try {
        readCorrections(path);
        return {};
    } catch (const LaterVersionError& error) {
        return QStringLiteral(
                   "записан более новой версией программы (версия %1), а эта читает "
                   "только версию %2")
            .arg(error.version())
            .arg(kCorrectionsVersion);
    } catch (const CorrectionsError& error) {
        return QStringLiteral("не читается: %1")
            .arg(QString::fromStdString(russianMessage(error.what())));
    }
}

bool ReviewWindow::saveCorrections() {
    if (m_review == nullptr) {
        return false;
    }
    const QString path = QString::fromStdString(m_review->correctionsPath());
    bool keepEarlier = false;
    if (m_review->correctionsChangedOnDisk()) {
        // A file this window could not read holds corrections it never showed: they are kept
        // beside, never written over.
        const QString unreadable = whyUnreadable(m_review->correctionsPath());
        const QString backup = QString::fromStdString(backupPathFor(m_review->correctionsPath()));
        // Checked before the question, so that the user is never offered a backup whose name is
        // already taken.
        if (!unreadable.isEmpty() && QFileInfo::exists(backup)) {
            showError(QStringLiteral("Файл исправлений %1 %2.\nИсправления не сохранены: прежний "
                                     "файл некуда отложить, %3 уже есть. Они остаются в окне.")
                          .arg(path, unreadable, backup));
            return false;
        }
        // One arg call fills all the places at once: a path that itself holds "%2" stays as it is,
        // where chained calls would fill it in.
        const QString question =
            unreadable.isEmpty()
                ? QStringLiteral(
                      "Файл исправлений %1 изменён на диске после открытия. Заменить "
                      "его?")
                      .arg(path)
                : QStringLiteral(
                      "Файл исправлений %1 %2.\nСохранить вместо него исправления "
                      "окна? Прежний файл останется рядом как %3.")
                      .arg(path, unreadable, backup);
        // No is the default button, so a hasty Enter replaces nothing.
        if (QMessageBox::question(this, QStringLiteral("Проверка ударов"), question,
                                  QMessageBox::Yes | QMessageBox::No,
                                  QMessageBox::No) != QMessageBox::Yes) {
            return false;
        }
        keepEarlier = !unreadable.isEmpty();
    }
    try {
        m_review->save(keepEarlier);
    } catch (const std::exception& error) {
        showError(QStringLiteral("Исправления не сохранены: %1\nОни остаются в окне.")
                      .arg(QString::fromStdString(russianMessage(error.what()))));
        return false;
    }
    statusBar()->showMessage(QStringLiteral("Исправления сохранены в %1")
                                 .arg(QString::fromStdString(m_review->correctionsPath())));
    return true;
}

}  // namespace examview
