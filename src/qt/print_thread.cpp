#include "qt/print_thread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace examview {

struct PrintThread::Call {
    std::function<void()> work;
    std::exception_ptr error;
    // Both on the window's thread only.
    bool ended = false;
    QEventLoop* waiting = nullptr;
};

namespace {

// Whether any owner has ended with its thread's call still running. Counted for good: the
// thread, even once its call ends, still takes down what the call used as it exits.
std::atomic<bool> anyLeft{false};

}  // namespace

PrintThread::PrintThread() : m_thread(serve, m_queue) {}

bool PrintThread::callWasLeft() {
    return anyLeft.load();
}

PrintThread::~PrintThread() {
    bool idle = false;
    {
        const std::lock_guard<std::mutex> lock(m_queue->mutex);
        m_queue->stopping = true;
        // Calls not started yet have been given up on already.
        m_queue->calls.clear();
        idle = !m_queue->busy;
        if (!idle) {
            anyLeft = true;
        }
    }
    m_queue->wake.notify_one();
    // A call still waiting for a scheduler that does not answer must not hold up the end of the
    // program: the thread is left to end on its own.
    if (idle) {
        m_thread.join();
    } else {
        m_thread.detach();
    }
}

void PrintThread::serve(const std::shared_ptr<Queue>& queue) {
    for (;;) {
        std::shared_ptr<Call> call;
        {
            std::unique_lock<std::mutex> lock(queue->mutex);
            queue->busy = false;
            queue->wake.wait(lock, [&] { return queue->stopping || !queue->calls.empty(); });
            if (queue->calls.empty()) {
                return;
            }
            call = std::move(queue->calls.front());
            queue->calls.pop_front();
            queue->busy = true;
        }
        try {
            call->work();
        } catch (...) {
            call->error = std::current_exception();
        }
        // What the call holds (a printer, a page) goes here, not on the window's thread.
        call->work = nullptr;
        QCoreApplication* application = QCoreApplication::instance();
        if (application == nullptr) {
            continue;  // a call that outlived the program's end
        }
        QMetaObject::invokeMethod(
            application,
            [call] {
                call->ended = true;
                if (call->waiting != nullptr) {
                    call->waiting->quit();
                }
            },
            Qt::QueuedConnection);
    }
}

bool PrintThread::run(std::function<void()> work, int boundMs) {
    auto call = std::make_shared<Call>();
    call->work = std::move(work);
    {
        const std::lock_guard<std::mutex> lock(m_queue->mutex);
        m_queue->calls.push_back(call);
    }
    m_queue->wake.notify_one();

    QEventLoop loop;
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
    bound.start(boundMs);
    call->waiting = &loop;
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    call->waiting = nullptr;
    if (!call->ended) {
        return false;
    }
    if (call->error) {
        std::rethrow_exception(call->error);
    }
    return true;
}

int programEnd(int status) {
    if (PrintThread::callWasLeft()) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}

}  // namespace examview
