#pragma once

#include <QApplication>
#include <QTranslator>

namespace examview {

// The program name alone, as the application object is to see the command line: the program
// takes no arguments, and Qt's own options (-reverse, -qwindowtitle, -style, ...) would change
// the window.
struct ProgramNameOnly {
    ProgramNameOnly(int argc, char** argv)
        : m_argc(argc > 0 && argv[0] != nullptr ? 1 : 0), m_argv{argc > 0 ? argv[0] : nullptr} {}

    int m_argc;
    char* m_argv[2];
};

// The application object. An error that escapes the handling of any event (a command handler
// above all) is shown in the default error box, and the program goes on with its next event.
class ExamviewApplication : private ProgramNameOnly, public QApplication {
  public:
    ExamviewApplication(int argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

  private:
    QTranslator m_qtTranslator;
};

}  // namespace examview
