#include "examview_app/no_settings.h"

#include <QSettings>

namespace examview {

void keepNoSettings() {
    // Not a folder, and no folder can be made under it: every read finds nothing and every
    // write fails before a file or folder is created.
    const QString nowhere = QStringLiteral("/dev/null");
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope}) {
            QSettings::setPath(format, scope, nowhere);
        }
    }
}

}  // namespace examview
