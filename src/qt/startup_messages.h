#pragma once

#include <QString>
#include <QtGlobal>
#include <vector>

namespace examview {

// Qt's messages while the application object connects to the display, held back. Without a
// display Qt would end the program with several lines and an abort; instead the program says so
// in one line on stderr and exits with status 1. Once the application object stands, release()
// hands the held messages to Qt's own handler, as if nothing had come between.
class StartupMessages {
  public:
    StartupMessages();
    StartupMessages(const StartupMessages&) = delete;
    StartupMessages& operator=(const StartupMessages&) = delete;
    ~StartupMessages();

    void release();

  private:
    static void hold(QtMsgType type, const QMessageLogContext& context, const QString& message);

    QtMessageHandler m_previous;
    bool m_released = false;
};

}  // namespace examview
