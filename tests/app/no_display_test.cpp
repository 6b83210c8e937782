// examview and examreview started where there is no display to show a window on.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "temp_folder.h"

extern char** environ;

namespace {

struct ExamviewRun {
    int status = -1;  // -1: ended by a signal
    std::string err;
};

// `program` with `arguments`, its environment that of the test but for `unset` and `set`.
ExamviewRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                       const std::vector<std::string>& unset, const std::vector<std::string>& set) {
    const examview::testing::TempFolder temp;
    const std::string errPath = temp.path("err");
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string entry = *variable;
        bool removed = false;
        for (const std::string& name : unset) {
            removed = removed || entry.rfind(name + "=", 0) == 0;
        }
        for (const std::string& given : set) {
            removed = removed || entry.rfind(given.substr(0, given.find('=') + 1), 0) == 0;
        }
        if (!removed) {
            environment.push_back(entry);
        }
    }
    environment.insert(environment.end(), set.begin(), set.end());
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    ExamviewRun run;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    std::ifstream in(errPath);
    run.err.assign(std::istreambuf_iterator<char>(in), {});
    return run;
}

ExamviewRun runExamview(const std::vector<std::string>& arguments,
                        const std::vector<std::string>& unset,
                        const std::vector<std::string>& set) {
    return runProgram(EXAMVIEW_PATH, arguments, unset, set);
}

const std::vector<std::string> kNoDisplay{"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};

TEST(NoDisplayTest, OneLineAndStatusOneWhateverTheArguments) {
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{}, {"ivanov.dat"}, {"-platform", "offscreen"}}) {
        const ExamviewRun run = runExamview(arguments, kNoDisplay, {});
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_EQ(run.err, "examview: no display to show the window on (DISPLAY is not set)\n");
    }
}

TEST(NoDisplayTest, ADisplayThatCannotBeReachedIsNamed) {
    const ExamviewRun run = runExamview({}, {"WAYLAND_DISPLAY", "QT_QPA_PLATFORM"},
                                        {"DISPLAY=:99", "XAUTHORITY=/nonexistent"});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.err, "examview: cannot show the window on the display :99\n");
}

// The review window says so in its own name; its --help needs no display.
TEST(NoDisplayTest, TheReviewWindowSaysSoToo) {
    const ExamviewRun run = runProgram(
        EXAMREVIEW_PATH, {"--rate", "1000", EXAMVIEW_SAMPLES_DIR "/ivanov.dat"}, kNoDisplay, {});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.err, "examreview: no display to show the window on (DISPLAY is not set)\n");
    EXPECT_EQ(runProgram(EXAMREVIEW_PATH, {"--help"}, kNoDisplay, {}).status, 0);
}

}  // namespace
