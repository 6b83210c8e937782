/*
 * Puts a handler of its own in place during the start, queues what arrives in one process-wide
 * list and replays it later through the handler found before. The constructor installs hold();
 * release(), called directly or by the destructor, does its work once. A fatal message is not
 * queued: it ends the process at once, and the messages held until then are lost.
 */
#include "qt/startup_messages.h"

#include <unistd.h>

#include <QByteArray>
#include <cerrno>
#include <string>

namespace examview {

namespace {

struct HeldMessage {
    QtMsgType type;
    QString message;
};

std::vector<HeldMessage>& heldMessages() {
    static std::vector<HeldMessage> messages;
    return messages;
}

// "examview: ..." (or "examreview: ...": the review window starts the same way).
std::string noDisplayLine() {
    const std::string program = program_invocation_short_name;
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty()) {
        return program +
               ": cannot start the display platform QT_QPA_PLATFORM=" + platform.toStdString() +
               "\n";
    }
    // DISPLAY goes before WAYLAND_DISPLAY: with ":0" and "wayland-0" both set, the line names
    // ":0".
    const QByteArray display = qgetenv("DISPLAY");
    const QByteArray named = display.isEmpty() ? qgetenv("WAYLAND_DISPLAY") : display;
    if (named.isEmpty()) {
        return program + ": no display to show the window on (DISPLAY is not set)\n";
    }
    return program + ": cannot show the window on the display " + named.toStdString() + "\n";
}

}  // namespace

StartupMessages::StartupMessages() : m_previous(qInstallMessageHandler(hold)) {}

StartupMessages::~StartupMessages() {
    release();
}

void StartupMessages::release() {
    if (m_released) {
        return;
    }
    m_released = true;
    // Must come before the replay: with hold() still installed, each message sent again would be
    // added to the list being walked.
    qInstallMessageHandler(m_previous);
    for (const HeldMessage& held : heldMessages()) {
        const QByteArray text = held.message.toLocal8Bit();
        switch (held.type) {
            case QtDebugMsg:
                qDebug("%s", text.constData());
                break;
            case QtInfoMsg:
                qInfo("%s", text.constData());
                break;
            case QtWarningMsg:
                qWarning("%s", text.constData());
                break;
            // Critical messages come here; a fatal one never enters the list.
            default:
                qCritical("%s", text.constData());
                break;
        }
    }
    heldMessages().clear();
}

void StartupMessages::hold(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg) {
        // No platform could be started: the only fatal message of the start.
        const std::string line = noDisplayLine();
        // Written straight to the descriptor, since _exit() flushes no stdio buffers and runs no
        // exit handlers.
        [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
        ::_exit(1);
    }
    heldMessages().push_back({type, message});
}

}  // namespace examview
