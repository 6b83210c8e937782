#include <unistd.h>

#include "examview_app/examview_application.h"
#include "examview_app/program_arguments.h"
#include "examview_app/tform1.h"
#include "qt/font_warmup.h"
#include "qt/print_thread.h"
#include "qt/startup_messages.h"

namespace {

int runWindow(int argc, char** argv) {
    examview::StartupMessages startup;
    examview::FontWarmup fonts;
    examview::ExamviewApplication application(argc, argv);
    startup.release();
    // Said once the window can be shown: without a display, that is the one line said.
    const std::string ignored =
        examview::ignoredArgumentsLine(examview::argumentsBeyondQt(argc, argv));
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, ignored.data(), ignored.size());
    // Loaded once, by the warm-up alone: a second loader started meanwhile would repeat its work.
    fonts.wait();
    examview::TForm1 Form1;
    Form1.show();
    return application.exec();
}

}  // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> status = examview::answerHelpOrVersion(argc, argv)) {
        return *status;
    }
    // A print whose scheduler never answered may still run when the window has closed.
    return examview::programEnd(runWindow(argc, argv));
}
