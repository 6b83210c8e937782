// examreview: the beats of an examination in a window, checked and corrected by hand.

#include <QApplication>
#include <QTranslator>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "examreview_app/review_options.h"
#include "examreview_app/review_window.h"
#include "qt/font_warmup.h"
#include "qt/qt_russian.h"
#include "qt/startup_messages.h"
#include "qt/system_messages.h"

namespace {

// Prints what the command line asks to print and gives the status to exit with, if it does.
std::optional<int> exitStatusOf(const examview::ReviewCommandLine& commandLine) {
    if (commandLine.exitStatus) {
        std::fputs(commandLine.output.c_str(), *commandLine.exitStatus == 0 ? stdout : stderr);
    }
    return commandLine.exitStatus;
}

}  // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> status =
            exitStatusOf(examview::parseReviewCommandLine(argc, argv, true))) {
        return *status;
    }
    examview::StartupMessages startup;
    examview::FontWarmup fonts;
    // The menu stays in the window, also on a desktop with a global menu bar; and the window
    // does not ask the desktop's message bus for one at start.
    QApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    QApplication application(argc, argv);
    examview::keepSystemMessagesEnglish();
    QTranslator qtTexts;
    examview::installRussian(qtTexts);
    startup.release();
    // Loaded once, by the warm-up alone: a second loader started meanwhile would repeat its work.
    fonts.wait();
    const QStringList arguments = QApplication::arguments();
    std::vector<std::string> texts;
    for (const QString& argument : arguments) {
        texts.push_back(argument.toStdString());
    }
    std::vector<const char*> pointers;
    for (const std::string& text : texts) {
        pointers.push_back(text.c_str());
    }
    const examview::ReviewCommandLine commandLine =
        examview::parseReviewCommandLine(static_cast<int>(pointers.size()), pointers.data(), false);
    if (const std::optional<int> status = exitStatusOf(commandLine)) {
        return *status;
    }
    examview::ReviewWindow window(commandLine.options);
    if (commandLine.options.file) {
        window.openExamOnceShown(QString::fromStdString(*commandLine.options.file));
    }
    window.show();
    return application.exec();
}
