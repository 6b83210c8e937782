#pragma once

#include <thread>

namespace examview {

// Loads the font configuration (its files and the list of installed fonts) on a thread of its
// own, while the application connects to the display, so that it is ready when the window first
// lays out text. An empty window never needs it; a window that shows text waits for it otherwise.
class FontWarmup {
  public:
    FontWarmup();
    ~FontWarmup();
    FontWarmup(const FontWarmup&) = delete;
    FontWarmup& operator=(const FontWarmup&) = delete;

    // Returns once the configuration is loaded.
    void wait();

  private:
    std::thread m_thread;
};

}  // namespace examview
