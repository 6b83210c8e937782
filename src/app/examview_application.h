#pragma once

#include <QApplication>
#include <QTranslator>

namespace examview {

// The application object. An error that escapes the handling of any event (a command handler
// above all) is shown in the default error box, and the program goes on with its next event.
class ExamviewApplication : public QApplication {
  public:
    ExamviewApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

  private:
    QTranslator m_qtTranslator;
};

}  // namespace examview
