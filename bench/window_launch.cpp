// window_launch PROGRAM [ARGUMENT...]: starts the program on the X display of $DISPLAY and
// prints, in milliseconds, the time from its start until its first top-level window is mapped,
// until that window shows what the program drew, and until it shows its whole picture; then ends
// the program.
//
// "Drawn" is seen from outside: the display runs with a black root (Xvfb -br), a window that
// Qt maps shows the root's black until its first paint reaches the screen, and the first row of
// the window's middle that holds a pixel other than black marks the paint. The whole picture is
// there at the row's last change before it stays the same for a while: a window that fills in
// its content after its first frame shows it then.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The pixels of a row across the middle of the window; empty when it cannot be read.
std::vector<std::uint8_t> middleRow(xcb_connection_t* connection, xcb_window_t window) {
    const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr),
        &std::free);
    if (!geometry) {
        return {};
    }
    const std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> image(
        xcb_get_image_reply(
            connection,
            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0,
                          static_cast<std::int16_t>(geometry->height / 2), geometry->width, 1, ~0u),
            nullptr),
        &std::free);
    if (!image) {
        return {};
    }
    const std::uint8_t* data = xcb_get_image_data(image.get());
    return std::vector<std::uint8_t>(data, data + xcb_get_image_data_length(image.get()));
}

bool drawn(const std::vector<std::uint8_t>& row) {
    return std::any_of(row.begin(), row.end(), [](std::uint8_t byte) { return byte != 0; });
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
    std::vector<std::uint8_t> row;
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
        if (window != XCB_NONE) {
            row = middleRow(connection, window);
            if (drawn(row)) {
                drawnMs = millisecondsSince(start);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // Longer than a window takes to fill in its content, shorter than a text cursor's blink.
    constexpr double kSettledMs = 300;
    double settledMs = drawnMs;
    while (drawnMs >= 0 && millisecondsSince(start) < settledMs + kSettledMs) {
        std::vector<std::uint8_t> now = middleRow(connection, window);
        if (now != row) {
            settledMs = millisecondsSince(start);
            row = std::move(now);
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
    std::printf("%.2f %.2f %.2f\n", mappedMs, drawnMs, settledMs);
    return 0;
}
