// How long a program takes from its start until its first window is mapped, the moment a user sees
// it appear, and how much memory it holds a while later; two programs, started in turns, so that
// whatever else the machine does weighs on both alike. Each start is ended with SIGTERM.
//
//   bench_startup_time x11 RUNS PROGRAM_A PROGRAM_B
//       under an X server (DISPLAY): watches the root window for map events
//   bench_startup_time wayland LOG RUNS PROGRAM_A PROGRAM_B
//       under weston started with "--logger-scopes=proto --log=LOG": a window is mapped when the
//       compositor receives the first commit of a picture for a surface that the new client made a
//       window of; the time is the log's own, so buffering in the log costs nothing
//   bench_startup_time memory RUNS PROGRAM_A PROGRAM_B
//       resident memory and threads 3 seconds after the start
//
// Prints the median, best and worst of each program and the median of B against A. bench/startup.sh
// starts the servers and compares Brevimo with the bare window.
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::chrono;
constexpr auto kBound = seconds(20);

pid_t spawn(const char* program)
{
    const pid_t child = fork();
    if (child == 0) {
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    return child;
}

void end(pid_t child)
{
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
}

// Map events on the root window of an X server.
class X11Watch
{
public:
    bool open()
    {
        m_x = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_x))
            return false;
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_x)).data;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_x, screen->root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_x);
        return true;
    }
    // Milliseconds from the start of program to its first top-level window mapped; -1 when none.
    double measure(const char* program)
    {
        while (xcb_generic_event_t* stale = xcb_poll_for_event(m_x))
            std::free(stale);
        const auto started = steady_clock::now();
        const pid_t child = spawn(program);
        double ms = -1;
        while (ms < 0 && steady_clock::now() - started < kBound) {
            xcb_generic_event_t* event = xcb_poll_for_event(m_x);
            if (!event) {
                usleep(200);
                continue;
            }
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY)
                ms = duration<double, std::milli>(steady_clock::now() - started).count();
            std::free(event);
        }
        end(child);
        return ms;
    }

private:
    xcb_connection_t* m_x = nullptr;
};

// weston's protocol log, read from where it ended before the start.
class WaylandWatch
{
public:
    explicit WaylandWatch(std::string log) : m_log(std::move(log)) {}

    double measure(const char* program)
    {
        std::ifstream in(m_log);
        in.seekg(0, std::ios::end);
        const std::streamoff from = in.tellg();
        in.close();
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        const double startedMs = now.tv_sec * 1e3 + now.tv_nsec / 1e6;
        const auto started = steady_clock::now();
        const pid_t child = spawn(program);

        std::set<std::string> windows;  // client and surface
        std::set<std::string> pictured; // of those, given a picture
        std::streamoff offset = from;
        std::string pending;
        double ms = -1;
        while (ms < 0 && steady_clock::now() - started < kBound) {
            std::ifstream log(m_log);
            log.seekg(offset);
            std::string chunk((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
            offset += std::streamoff(chunk.size());
            pending += chunk;
            size_t eol;
            while (ms < 0 && (eol = pending.find('\n')) != std::string::npos) {
                const std::string line = pending.substr(0, eol);
                pending.erase(0, eol + 1);
                const std::string client = field(line, "client ", ' ');
                if (line.find(".get_xdg_surface(") != std::string::npos)
                    windows.insert(client + ' ' + field(line, ", wl_surface@", ')'));
                else if (line.find(".attach(wl_buffer@") != std::string::npos &&
                         windows.count(client + ' ' + field(line, "rq wl_surface@", '.')))
                    pictured.insert(client + ' ' + field(line, "rq wl_surface@", '.'));
                else if (line.find(".commit()") != std::string::npos &&
                         pictured.count(client + ' ' + field(line, "rq wl_surface@", '.')))
                    ms = lineTimeMs(line) - startedMs;
            }
            if (ms < 0)
                usleep(5000); // the time comes from the log, not from when it is read
        }
        end(child);
        return ms;
    }

private:
    // The text after key up to end, in line; empty when key is not there.
    static std::string field(const std::string& line, const char* key, char end)
    {
        const size_t from = line.find(key);
        if (from == std::string::npos)
            return {};
        const size_t start = from + std::strlen(key);
        return line.substr(start, line.find(end, start) - start);
    }

    // "[2026-12-16 13:52:33.708][proto] ...": local time, to the millisecond.
    static double lineTimeMs(const std::string& line)
    {
        tm t{};
        int millis = 0;
        if (std::sscanf(line.c_str(), "[%d-%d-%d %d:%d:%d.%d]", &t.tm_year, &t.tm_mon, &t.tm_mday, &t.tm_hour,
                        &t.tm_min, &t.tm_sec, &millis) != 7)
            return -1;
        t.tm_year -= 1900;
        t.tm_mon -= 1;
        t.tm_isdst = -1;
        return double(mktime(&t)) * 1e3 + millis;
    }

    std::string m_log;
};

// Resident memory in MiB and threads of program 3 seconds after its start.
std::pair<double, double> memoryAfterStart(const char* program)
{
    const pid_t child = spawn(program);
    sleep(3);
    std::ifstream status("/proc/" + std::to_string(child) + "/status");
    double rss = -1, threads = -1;
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0)
            rss = std::atof(line.c_str() + 6) / 1024;
        else if (line.rfind("Threads:", 0) == 0)
            threads = std::atof(line.c_str() + 8);
    }
    end(child);
    return {rss, threads};
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void report(const char* program, std::vector<double> v, const char* unit)
{
    std::sort(v.begin(), v.end());
    std::printf("%s: median %.1f %s, best %.1f, worst %.1f (%zu runs)\n", program, median(v), unit, v.front(), v.back(),
                v.size());
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    const int first = mode == "wayland" ? 3 : 2;
    if ((mode != "x11" && mode != "wayland" && mode != "memory") || argc != first + 3) {
        std::fprintf(stderr,
                     "usage: %s x11|memory RUNS PROGRAM_A PROGRAM_B\n"
                     "       %s wayland WESTON_LOG RUNS PROGRAM_A PROGRAM_B\n",
                     argv[0], argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[first]);
    const char* programs[2] = {argv[first + 1], argv[first + 2]};

    if (mode == "memory") {
        std::vector<double> rss[2], threads[2];
        for (int i = 0; i < runs; ++i)
            for (int p = 0; p < 2; ++p) {
                const auto [mib, count] = memoryAfterStart(programs[p]);
                rss[p].push_back(mib);
                threads[p].push_back(count);
            }
        for (int p = 0; p < 2; ++p) {
            report(programs[p], rss[p], "MiB resident after 3 s");
            std::printf("    threads: median %.0f\n", median(threads[p]));
        }
        std::printf("memory: %.2f times\n", median(rss[1]) / median(rss[0]));
        return 0;
    }

    X11Watch x11;
    if (mode == "x11" && !x11.open()) {
        std::fprintf(stderr, "no X server (set DISPLAY)\n");
        return 1;
    }
    WaylandWatch wayland(mode == "wayland" ? argv[2] : "");
    std::vector<double> times[2];
    for (int i = 0; i < runs; ++i)
        for (int p = 0; p < 2; ++p) {
            const double ms = mode == "x11" ? x11.measure(programs[p]) : wayland.measure(programs[p]);
            if (ms < 0) {
                std::fprintf(stderr, "%s, run %d: no window within 20 s\n", programs[p], i + 1);
                return 1;
            }
            times[p].push_back(ms);
            usleep(200 * 1000); // let the server settle between runs
        }
    for (int p = 0; p < 2; ++p)
        report(programs[p], times[p], "ms to the first window mapped");
    std::printf("%s start-up: %.2f times\n", mode.c_str(), median(times[1]) / median(times[0]));
    return 0;
}
