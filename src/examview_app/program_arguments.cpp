/*
 * Sorts the words of the command line before and beside the application object. Help and version
 * requests are answered first and end the run with a status; otherwise the words that are not Qt's
 * options are collected and then turned into one line for stderr. Nothing here changes argv or
 * keeps state between calls.
 */
#include "examview_app/program_arguments.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "exam/joined_text.h"
#include "exam/shown_text.h"
#include "examview/version.h"

namespace examview {

namespace {

// The options QGuiApplication and QApplication take from a command line, each as -name or
// --name, those with a value as "-name VALUE" or "-name=VALUE".
const char* const kQtOptionsWithValue[] = {"platform",        "platformpluginpath",
                                           "platformtheme",   "plugin",
                                           "qwindowgeometry", "geometry",
                                           "qwindowicon",     "icon",
                                           "qwindowtitle",    "title",
                                           "display",         "name",
                                           "session",         "style",
                                           "stylesheet",      "qmljsdebugger"};
// These take no value, so the word after one of them is judged on its own.
const char* const kQtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "testability"};

// The name of an option word without its dashes and value: "style" of "--style=windows".
std::string qtName(const std::string& word) {
    // The caller passes words of at least two characters that start with a dash, so the start is
    // never past the end. In "-style=windows" the name starts at 1 and the "=" stands at 6, which
    // leaves five characters, "style".
    const std::size_t start = word.rfind("--", 0) == 0 ? 2 : 1;
    return word.substr(
        start, word.find('=') == std::string::npos ? std::string::npos : word.find('=') - start);
}

bool isAmong(const std::string& name, const char* const* begin, const char* const* end) {
    for (const char* const* known = begin; known != end; ++known) {
        if (name == *known) {
            return true;
        }
    }
    return false;
}

}  // namespace

// The first matching word decides, so "--version --help" prints the version. An empty result tells
// main to go on to the window.
std::optional<int> answerHelpOrVersion(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--help" || word == "-h") {
            std::fputs(
                "examview: a viewer of one recorded physiological examination at a time\n"
                "Usage: examview\n\n"
                "It takes no arguments: examination files are opened with \"Открыть\" in the\n"
                "window. Qt's own options (-style, -reverse, ...) change nothing.\n\n"
                "Options:\n"
                "  -h,--help                   Print this help message and exit\n"
                "  --version                   Display program version information and exit\n",
                stdout);
            return 0;
        }
        if (word == "--version") {
            std::printf("examview %s\n", kVersion);
            return 0;
        }
    }
    return std::nullopt;
}

std::vector<std::string> argumentsBeyondQt(int argc, const char* const* argv) {
    std::vector<std::string> beyond;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        // A lone "-" names no option and is reported like any other word.
        if (word.size() > 1 && word[0] == '-') {
            const std::string name = qtName(word);
            if (isAmong(name, std::begin(kQtFlags), std::end(kQtFlags))) {
                continue;
            }
            if (isAmong(name, std::begin(kQtOptionsWithValue), std::end(kQtOptionsWithValue))) {
                // The value is the next word only when none is attached with "=". From "-style
                // windows a.dat" the step skips "windows" and "a.dat" is kept; "-style" as the
                // last word has nothing to skip.
                if (word.find('=') == std::string::npos && i + 1 < argc) {
                    ++i;
                }
                continue;
            }
        }
        beyond.push_back(word);
    }
    return beyond;
}

// For an empty list the caller writes zero bytes, so nothing appears on stderr.
std::string ignoredArgumentsLine(const std::vector<std::string>& arguments) {
    if (arguments.empty()) {
        return {};
    }
    // The name comes from glibc through <cerrno>. The line break is added outside shownInMessage,
    // so it is not part of the text handed to that call.
    return std::string(program_invocation_short_name) + ": " +
           shownInMessage("takes no arguments, so " + joinedText(arguments, " ") +
                          " changes nothing; files are opened with \"Открыть\"") +
           "\n";
}

}  // namespace examview
