#include "examtool_app/offscreen_gui.h"

#include <QGuiApplication>
#include <cstdio>

#include "qt/system_messages.h"

namespace examview {

namespace {

// Qt's own notes are no errors of the tool's: stderr carries one line per error of a file.
void onlyQtFailures(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::fprintf(stderr, "examtool: %s\n", qPrintable(message));
    }
}

}  // namespace

int withOffscreenGui(const std::function<int()>& command) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qInstallMessageHandler(onlyQtFailures);
    int argc = 1;
    char program[] = "examtool";
    char* argv[] = {program, nullptr};
    QGuiApplication application(argc, argv);
    keepSystemMessagesEnglish();
    return command();
}

}  // namespace examview
