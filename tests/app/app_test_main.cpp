#include <gtest/gtest.h>

#include "app/examview_application.h"

// The window tests run inside the real application object, whose event handling shows the
// errors that escape a command. Without a display they use Qt's offscreen platform.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    examview::ExamviewApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
