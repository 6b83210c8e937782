#include <gtest/gtest.h>

#include <QApplication>
#include <QTranslator>

#include "qt/qt_russian.h"

// examreview's window tests run in an application object of their own on Qt's offscreen
// platform; no print reaches this machine's queues (the print server is a socket that cannot
// exist).
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qputenv("CUPS_SERVER", "/dev/null/cups.sock");
    QApplication application(argc, argv);
    // Qt's own texts in Russian, as examreview has them.
    QTranslator qtTexts;
    examview::installRussian(qtTexts);
    return RUN_ALL_TESTS();
}
