#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace examview {

// A thread of its own for every call to the print scheduler, one call at a time in the order
// given, so that a scheduler that does not answer never freezes the window: the window waits for
// each call a bounded time, its event loop running meanwhile, and then goes on without it.
class PrintThread {
  public:
    PrintThread();
    ~PrintThread();
    PrintThread(const PrintThread&) = delete;
    PrintThread& operator=(const PrintThread&) = delete;

    // Runs `work` on the print thread and waits until it has ended, at most `boundMs`, running
    // the window's event loop (timers and painting go on; user input waits until the call is
    // over). Rethrows what `work` threw. Returns false when `work` did not end in time: it then
    // ends later, on its own, and what it leaves is dropped; the calls after it wait for it.
    bool run(std::function<void()> work, int boundMs);

    // Whether a thread was ever left to end its call on its own. The program then ends without
    // taking down what the call and the thread's end may still use (Qt's and the print library's
    // own state): a call that ends during that would end the program by a crash.
    static bool callWasLeft();

  private:
    struct Call;
    // What the thread shares with its owner; it outlives a thread left running at the end.
    struct Queue {
        std::mutex mutex;
        std::condition_variable wake;
        std::deque<std::shared_ptr<Call>> calls;
        bool busy = false;
        bool stopping = false;
    };

    static void serve(const std::shared_ptr<Queue>& queue);

    std::shared_ptr<Queue> m_queue = std::make_shared<Queue>();
    std::thread m_thread;
};

// `status`, for main to return; where a print call was left to end on its own, the program ends
// here with it instead, the standard streams flushed, before the state the call may still use is
// taken down.
int programEnd(int status);

}  // namespace examview
