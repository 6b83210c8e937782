// examview and examreview started from a command line: where there is no display to show a
// window on, and with arguments.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "temp_folder.h"

// POSIX leaves the declaration of this variable to the program that uses it.
extern char** environ;

namespace {

struct ExamviewRun {
    // It also stays -1 when the program could not be started.
    int status = -1;  // -1: ended by a signal
    std::string err;
    std::string out;
};

// `program` with `arguments`, its environment that of the test but for `unset` and `set`. A
// program still running after `seconds` is ended (its status -1).
ExamviewRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                       const std::vector<std::string>& unset, const std::vector<std::string>& set,
                       int seconds = 50) {
    // Output goes to files, not pipes: a pipe that nobody reads while this function waits could
    // fill up and block the program. The folder is needed only until both files are read.
    const examview::testing::TempFolder temp;
    const std::string errPath = temp.path("err");
    const std::string outPath = temp.path("out");
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string entry = *variable;
        bool removed = false;
        for (const std::string& name : unset) {
            // The "=" makes the whole name match, and rfind at position 0 looks only at the start:
            // "DISPLAY" removes "DISPLAY=:0" but neither "DISPLAY_X=1" nor "WAYLAND_DISPLAY=w".
            removed = removed || entry.rfind(name + "=", 0) == 0;
        }
        for (const std::string& given : set) {
            // A variable to be set first loses its inherited value, so no name occurs twice:
            // "DISPLAY=:99" gives the prefix "DISPLAY=". Each string in `set` must contain "=",
            // because without one npos + 1 is 0 and the empty prefix would remove the whole
            // environment.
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
        // These pointers, like those into `environment` below, refer to the strings' own storage,
        // so neither vector may change before posix_spawn has run.
        argv.push_back(word.data());
    }
    // posix_spawn finds the end of both arrays by a null pointer.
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
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    ExamviewRun run;
    // posix_spawn does not search the PATH, so `program` must be a path. It returns an error
    // number, not -1, when it fails.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        // With WNOHANG waitpid returns 0 as long as the program runs, which lets the loop watch
        // the time limit between pauses of 20 ms.
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > end) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                // The blocking waitpid before this has collected the killed program, so no zombie
                // remains, and `status` now holds the signal, which becomes -1 below.
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    // Read only after the program has ended, so the text is complete; what a killed program wrote
    // before its end is kept as well.
    std::ifstream in(errPath);
    run.err.assign(std::istreambuf_iterator<char>(in), {});
    std::ifstream out(outPath);
    run.out.assign(std::istreambuf_iterator<char>(out), {});
    return run;
}

ExamviewRun runExamview(const std::vector<std::string>& arguments,
                        const std::vector<std::string>& unset, const std::vector<std::string>& set,
                        int seconds = 50) {
    return runProgram(EXAMVIEW_PATH, arguments, unset, set, seconds);
}

// QT_QPA_PLATFORM belongs here because a value inherited from the test run, such as offscreen,
// would let Qt start without a display.
const std::vector<std::string> kNoDisplay{"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};

TEST(NoDisplayTest, OneLineAndStatusOneWhateverTheArguments) {
    // The last case names a platform that needs no display; the result must be the same, so the
    // option may not take effect.
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{}, {"ivanov.dat"}, {"-platform", "offscreen"}}) {
        const ExamviewRun run = runExamview(arguments, kNoDisplay, {});
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_EQ(run.err, "examview: no display to show the window on (DISPLAY is not set)\n");
    }
}

TEST(NoDisplayTest, ADisplayThatCannotBeReachedIsNamed) {
    // Assumes that no X server runs as display 99 on the test machine. Wayland is removed so that
    // Qt cannot use it instead.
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

// --help and --version are answered as every program answers them, before any window.
TEST(NoDisplayTest, HelpAndVersionNeedNoDisplay) {
    const ExamviewRun help = runExamview({"--help"}, kNoDisplay, {});
    EXPECT_EQ(help.status, 0) << help.err;
    // rfind with position 0 tests whether the text starts with these words.
    EXPECT_EQ(help.out.rfind("examview: ", 0), 0) << help.out;
    EXPECT_NE(help.out.find("\nUsage: examview\n"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("\"Открыть\""), std::string::npos) << help.out;
    EXPECT_EQ(help.err, "");
    const ExamviewRun version = runExamview({"--version"}, kNoDisplay, {});
    EXPECT_EQ(version.status, 0) << version.err;
    EXPECT_EQ(version.out.rfind("examview ", 0), 0) << version.out;
    // The first line break is also the last character, so the output is exactly one line.
    EXPECT_EQ(version.out.find('\n'), version.out.size() - 1) << version.out;
}

// With a display the window opens all the same, and the arguments that are not Qt's are named
// once on stderr, with the way a file is opened.
TEST(NoDisplayTest, ArgumentsBeyondQtsAreNamedOnceAndTheWindowOpens) {
    // `-style windows` and `--reverse` count as Qt's options, the latter even with two dashes, and
    // must be missing from the message. The line break in the last argument must appear as a
    // backslash and an n, so that the message stays on one line.
    const ExamviewRun run =
        runExamview({"-style", "windows", EXAMVIEW_SAMPLES_DIR "/ivanov.dat", "--reverse", "-x\n"},
                    {"DISPLAY", "WAYLAND_DISPLAY"}, {"QT_QPA_PLATFORM=offscreen"}, 3);
    // A window that stays open never ends by itself: the run is killed after 3 seconds, which
    // gives -1.
    EXPECT_EQ(run.status, -1) << "the window was to stay open: " << run.err;
    const std::string line = "examview: takes no arguments, so " EXAMVIEW_SAMPLES_DIR
                             "/ivanov.dat -x\\n changes nothing; files are opened with "
                             "\"Открыть\"\n";
    const std::size_t at = run.err.find(line);
    EXPECT_NE(at, std::string::npos) << run.err;
    // Searches on from the end of the first message, so a second one would be found.
    EXPECT_EQ(run.err.find("takes no arguments", at + line.size()), std::string::npos) << run.err;
    // Only Qt's options, one with its value attached by "=", so there is nothing to name.
    // `-platform xcb` must not override the offscreen platform either, as there is no display
    // here.
    const ExamviewRun none =
        runExamview({"-platform", "xcb", "-style=fusion"}, {"DISPLAY", "WAYLAND_DISPLAY"},
                    {"QT_QPA_PLATFORM=offscreen"}, 3);
    EXPECT_EQ(none.status, -1) << none.err;
    EXPECT_EQ(none.err.find("takes no arguments"), std::string::npos) << none.err;
}

}  // namespace
