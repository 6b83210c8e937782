#pragma once

#include <QString>

namespace examview {

// The caption of every message box: the executable's name up to its first full stop, its first
// letter as it stands and every later one in lower case ("examview").
QString applicationTitle();
QString applicationTitleFor(const QString& executablePath);

// The message as the default error box shows it: a full stop is appended when the message is not
// empty and its last character's code is above that of the full stop.
QString defaultErrorText(const QString& message);

// The plain box of the Open command: no icon, one OK button, the message as it stands.
void showPlainMessage(const QString& message);

// The default error box: the stop icon, one OK button, the message by defaultErrorText.
void showDefaultError(const QString& message);

}  // namespace examview
