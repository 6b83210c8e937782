#include <QPaintEvent>
#include <QTimer>

#include "examreview_app/review_window.h"

namespace examview {

void ReviewWindow::openExamOnceShown(const QString& path) {
    m_openOnceShown = path;
    // The hint to open an examination would be wrong while one is opening.
    centralWidget()->hide();
}

void ReviewWindow::paintEvent(QPaintEvent* event) {
    QMainWindow::paintEvent(event);
    if (m_openOnceShown.isEmpty()) {
        return;
    }
    // The window's own paint comes first in a frame: the frame reaches the screen before the
    // timer's turn of the event loop.
    QTimer::singleShot(0, this, [this, path = std::exchange(m_openOnceShown, QString())] {
        if (!openExam(path)) {
            centralWidget()->show();
        }
        // The panes are shown and laid out by events of their own, the tables' columns by
        // timers: held back until then, the examination appears in one frame, whole.
        setUpdatesEnabled(false);
        QTimer::singleShot(0, this, [this] { setUpdatesEnabled(true); });
    });
}

}  // namespace examview
