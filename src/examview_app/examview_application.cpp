#include "examview_app/examview_application.h"

#include <exception>

#include "examview_app/message_boxes.h"
#include "examview_app/no_settings.h"
#include "qt/qt_russian.h"
#include "qt/system_messages.h"

namespace examview {

ExamviewApplication::ExamviewApplication(int argc, char** argv)
    : ProgramNameOnly(argc, argv), QApplication(m_argc, m_argv) {
    keepNoSettings();
    keepSystemMessagesEnglish();
    // The main menu stays in the window, as designed, also on a desktop with a global menu bar;
    // and the window does not ask the desktop's message bus for one at start.
    setAttribute(Qt::AA_DontUseNativeMenuBar);
    // Every text the user sees is Russian, the file dialog's included.
    installRussian(m_qtTranslator);
}

bool ExamviewApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        showDefaultError(QString::fromUtf8(error.what()));
    } catch (...) {
        showDefaultError(QString());
    }
    return false;
}

}  // namespace examview
