#pragma once

#include <functional>

namespace examview {

// Runs `command` with Qt's drawing ready, on the offscreen platform unless QT_QPA_PLATFORM
// names another: pictures and reports need it, and the tool never shows a window.
int withOffscreenGui(const std::function<int()>& command);

}  // namespace examview
