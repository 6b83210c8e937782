/*
 * Builds the modal message boxes and the two texts they need, the caption taken from the
 * executable's path and the error text with its closing full stop.
 */
#include "examview_app/message_boxes.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace examview {

namespace {

void showMessageBox(QMessageBox::Icon icon, const QString& text) {
    QMessageBox box(icon, applicationTitle(), text, QMessageBox::Ok);
    // The button reads "OK" in every language.
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.exec();
}

}  // namespace

QString applicationTitle() {
    return applicationTitleFor(QCoreApplication::applicationFilePath());
}

QString applicationTitleFor(const QString& executablePath) {
    const QString name = QFileInfo(executablePath).fileName();
    // Without a full stop indexOf gives -1, and left(-1) keeps the whole name; "EXAMVIEW.bin"
    // becomes "EXAMVIEW", then "Examview".
    const QString stem = name.left(name.indexOf(QLatin1Char('.')));
    return stem.left(1) + stem.mid(1).toLower();
}

QString defaultErrorText(const QString& message) {
    constexpr char16_t kFullStop = u'.';
    // "Disk full" gains a full stop, while a text ending in "!", ")" or "." has a last code no
    // higher and stays unchanged.
    if (!message.isEmpty() && message.back().unicode() > kFullStop) {
        return message + QLatin1Char('.');
    }
    return message;
}

void showPlainMessage(const QString& message) {
    showMessageBox(QMessageBox::NoIcon, message);
}

void showDefaultError(const QString& message) {
    showMessageBox(QMessageBox::Critical, defaultErrorText(message));
}

}  // namespace examview
