// window_launch PROGRAM [ARGUMENT...]: starts the program on the X display of $DISPLAY and
// prints, in milliseconds, the time from its start until its first top-level window is mapped
// and until that window shows what the program drew; then ends the program.
//
// "Drawn" is seen from outside: the display runs with a black root (Xvfb -br), a window that
// Qt maps shows the root's black until its first paint reaches the screen, and the first row of
// the window's middle that holds a pixel other than black marks the paint.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Whether a row across the middle of the window holds a pixel other than black.
bool drawn(xcb_connection_t* connection, xcb_window_t window) {
    const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr),
        &std::free);
    if (!geometry) {
        return false;
    }
    const std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> image(
        xcb_get_image_reply(
            connection,
            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0,
                          static_cast<std::int16_t>(geometry->height / 2), geometry->width, 1, ~0u),
            nullptr),
        &std::free);
    if (!image) {
        return false;
    }
    const std::uint8_t* data = xcb_get_image_data(image.get());
    const int length = xcb_get_image_data_length(image.get());
    for (int i = 0; i < length; ++i) {
        if (data[i] != 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: window_launch PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    // A display that has just been started may not take connections for a moment.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    for (int attempt = 0; xcb_connection_has_error(connection) && attempt < 200; ++attempt) {
        xcb_disconnect(connection);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        connection = xcb_connect(nullptr, nullptr);
    }
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "window_launch: no X display\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }

    double mappedMs = -1;
    double drawnMs = -1;
    xcb_window_t window = XCB_NONE;
    constexpr double kGiveUpMs = 20000;
    while (drawnMs < 0 && millisecondsSince(start) < kGiveUpMs) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY && window == XCB_NONE) {
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                if (map->event == root && !map->override_redirect) {
                    window = map->window;
                    mappedMs = millisecondsSince(start);
                }
            }
            std::free(event);
        }
        if (window != XCB_NONE && drawn(connection, window)) {
            drawnMs = millisecondsSince(start);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    xcb_disconnect(connection);
    if (drawnMs < 0) {
        std::fprintf(stderr, "window_launch: %s drew no window\n", argv[1]);
        return 1;
    }
    std::printf("%.2f %.2f\n", mappedMs, drawnMs);
    return 0;
}
