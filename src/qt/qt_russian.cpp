/*
 * Sets the default locale first, whatever becomes of the catalogue: numbers turn Russian even
 * where loading fails and no translator is installed.
 */
#include "qt/qt_russian.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

namespace examview {

void installRussian(QTranslator& translator) {
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    if (translator.load(QStringLiteral("qtbase_ru.qm"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&translator);
    }
}

}  // namespace examview
