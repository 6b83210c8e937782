#include <gtest/gtest.h>

#include <QFileInfo>

#include "examview_app/examview_application.h"
#include "qt/print_thread.h"

// The window tests run inside the real application object, whose event handling shows the
// errors that escape a command. Without a display they use Qt's offscreen platform. Given the
// folder of a private print scheduler (EXAMVIEW_TEST_PRINTER, a link to the scheduler's folder
// under /tmp, whose short path keeps the socket's name within its limit), every print goes to
// that scheduler alone: no user's or machine's default can take over. Without one, the print
// server is a socket that cannot exist: there is no printer at all, and no print reaches this
// machine's queues.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const QString link = qEnvironmentVariable("EXAMVIEW_TEST_PRINTER");
    if (!link.isEmpty()) {
        const QByteArray printer = QFileInfo(link).canonicalFilePath().toLocal8Bit();
        qputenv("EXAMVIEW_TEST_PRINTER", printer);
        qputenv("CUPS_SERVER", printer + "/cups.sock");
        qunsetenv("PRINTER");
        qunsetenv("LPDEST");
    } else {
        qputenv("CUPS_SERVER", "/dev/null/cups.sock");
    }
    const int result = [&] {
        examview::ExamviewApplication application(argc, argv);
        return RUN_ALL_TESTS();
    }();
    // A print whose scheduler never answered may still run, as in the program.
    return examview::programEnd(result);
}
