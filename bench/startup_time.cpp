// How long a program takes from its start until its first window is mapped on the X server, the
// moment a user sees it appear. Watches the root window for map events, starts the program RUNS
// times (ending it with SIGTERM after each), and prints the median, best and worst.
// Run under an X server (bench/startup.sh starts Xvfb and compares Brevimo with the bare window):
//   build/bench/bench_startup_time RUNS PROGRAM [ARGS...]
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <csignal>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Waits for the first top-level window to be mapped; -1 when none comes within the bound.
double waitForMap(xcb_connection_t* x, Clock::time_point started)
{
    while (Clock::now() - started < std::chrono::seconds(20)) {
        xcb_generic_event_t* event = xcb_poll_for_event(x);
        if (!event) {
            usleep(200);
            continue;
        }
        const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
        std::free(event);
        if (mapped)
            return std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    }
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s RUNS PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "no X server (set DISPLAY)\n");
        return 1;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(x);

    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        while (xcb_generic_event_t* stale = xcb_poll_for_event(x))
            std::free(stale);
        const Clock::time_point started = Clock::now();
        const pid_t child = fork();
        if (child == 0) {
            execv(argv[2], argv + 2);
            _exit(127);
        }
        const double ms = waitForMap(x, started);
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
        if (ms < 0) {
            std::fprintf(stderr, "run %d: no window within 20 s\n", i + 1);
            return 1;
        }
        times.push_back(ms);
        usleep(200 * 1000); // let the server settle between runs
    }
    std::sort(times.begin(), times.end());
    std::printf("%s: first window mapped after median %.1f ms, best %.1f ms, worst %.1f ms (%d runs)\n", argv[2],
                times[times.size() / 2], times.front(), times.back(), runs);
    xcb_disconnect(x);
    return 0;
}
