#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace examview::testing {

// Watches, from the event loop, for a modal dialog or popup of type Widget and hands it to
// `handle`, which must close it; if it does not, the widget is closed after it returns, so a
// failed check never hangs the run. Watching ends when the widget was handled, when `stop` is
// called, or after `watchMs` (five seconds unless told).
class ModalWatch {
  public:
    // How long a watch waits for its widget unless told otherwise.
    static constexpr int kWatchMs = 5000;

    template <typename Widget>
    static ModalWatch start(std::function<void(Widget*)> handle, int watchMs = kWatchMs) {
        ModalWatch watch;
        watch.m_state->watchMs = watchMs;
        auto state = watch.m_state;
        auto* timer = new QTimer;
        auto clock = std::make_shared<QElapsedTimer>();
        clock->start();
        QObject::connect(timer, &QTimer::timeout, [=] {
            QWidget* top = QApplication::activePopupWidget();
            if (top == nullptr) {
                top = QApplication::activeModalWidget();
            }
            auto* widget = state->stopped ? nullptr : qobject_cast<Widget*>(top);
            if (widget == nullptr && !state->stopped && clock->elapsed() < watchMs) {
                return;
            }
            timer->stop();
            timer->deleteLater();
            state->stopped = true;
            if (widget != nullptr) {
                state->handled = true;
                handle(widget);
                if (widget->isVisible()) {
                    widget->close();
                }
            }
        });
        timer->start(10);
        return watch;
    }

    bool handled() const { return m_state->handled; }
    void stop() { m_state->stopped = true; }
    // Lets the event loop run until the watch has ended.
    void wait() const {
        const auto state = m_state;
        (void)QTest::qWaitFor([state] { return state->stopped; }, state->watchMs + 1000);
    }

  private:
    struct State {
        bool handled = false;
        bool stopped = false;
        int watchMs = 5000;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

// Runs `trigger`, which opens a modal dialog or a popup, and handles that widget meanwhile.
// Returns whether one was found.
template <typename Widget>
bool whileModal(const std::function<void()>& trigger, std::function<void(Widget*)> handle) {
    ModalWatch watch = ModalWatch::start<Widget>(std::move(handle));
    trigger();
    watch.wait();
    return watch.handled();
}

}  // namespace examview::testing
