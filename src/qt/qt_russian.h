#pragma once

#include <QTranslator>

namespace examview {

// Makes the application's texts Russian: the default locale (numbers, the file dialog) and Qt's
// own texts (standard buttons, the file and print dialogs, the text boxes' editing menu) from
// Qt's catalogue qtbase_ru.qm, named as it stands: no search through the locale's variants of
// the name. `translator` holds the catalogue for as long as the application runs; without the
// catalogue Qt's texts stay English.
void installRussian(QTranslator& translator);

}  // namespace examview
