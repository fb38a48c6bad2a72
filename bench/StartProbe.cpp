// Start-up of whole programs on an X server with a window manager: the time
// from exec to the window's frame being mapped (the window on screen) and to
// its first paint (the scene's sky blue showing in the client area), and the
// peak memory of the process (its maximum resident set). Runs the programs in
// turn, many times, and prints the medians, each against the last program.
//
// Usage: bench_start RUNS program... (on an X server: tools/with-x11)

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

extern char **environ;

namespace {

// The scene's colour, RGB 166,202,240, and a point of the client area where
// the scene shows it from the first paint on.
constexpr unsigned long Sky = 0xa6caf0;
constexpr int ProbeX = 100;
constexpr int ProbeY = 100;
constexpr double TimeoutMs = 10000;

double nowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Start
{
    double mapped = 0;
    double painted = 0;
    long peakKiB = 0;
};

// The frame comes and goes while the probe reads the window; a read that
// misses it is simply tried again.
int ignoreErrors(Display *, XErrorEvent *)
{
    return 0;
}

bool nextEvent(Display *display, XEvent &event, double deadline)
{
    while (!XPending(display)) {
        const double left = deadline - nowMs();
        if (left <= 0)
            return false;
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, int(left) + 1);
    }
    XNextEvent(display, &event);
    return true;
}

bool showsSky(Display *display, Window window)
{
    XImage *image = XGetImage(display, window, ProbeX, ProbeY, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return false;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return (pixel & 0xffffff) == Sky;
}

std::optional<Start> startOnce(Display *display, const std::string &program)
{
    const Window root = DefaultRootWindow(display);
    XSync(display, False);
    while (XPending(display)) {
        XEvent stale;
        XNextEvent(display, &stale);
    }

    char *arguments[] = {const_cast<char *>(program.c_str()), nullptr};
    // Qt's notes on standard error would only clutter the table.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const double started = nowMs();
    const int spawned = posix_spawn(&pid, program.c_str(), &quiet, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0)
        return std::nullopt;

    Start start;
    Window frame = 0;
    Window client = 0;
    const double deadline = started + TimeoutMs;
    XEvent event;
    // The window manager puts the window into its frame, then maps the frame.
    while (start.mapped == 0 && nextEvent(display, event, deadline)) {
        if (event.type == ReparentNotify && event.xreparent.parent != root) {
            client = event.xreparent.window;
            frame = event.xreparent.parent;
        } else if (event.type == MapNotify && frame != 0 && event.xmap.window == frame) {
            start.mapped = nowMs() - started;
        }
    }
    while (start.mapped != 0 && nowMs() < deadline) {
        if (showsSky(display, client)) {
            start.painted = nowMs() - started;
            break;
        }
        usleep(250);
    }

    // Settled: the peak of the process's memory when it stops.
    usleep(500000);
    kill(pid, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    start.peakKiB = usage.ru_maxrss;
    while (frame != 0 && nextEvent(display, event, nowMs() + 2000)) {
        if (event.type == DestroyNotify && event.xdestroywindow.window == frame)
            break;
    }
    if (start.mapped == 0 || start.painted == 0)
        return std::nullopt;
    return start;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

struct Program
{
    std::string path;
    std::string name;
    std::vector<double> mapped, painted, peakMiB;
};

} // namespace

int main(int argc, char *argv[])
{
    const int runs = argc > 2 ? std::atoi(argv[1]) : 0;
    if (runs < 1) {
        std::fprintf(stderr, "usage: bench_start RUNS program...\n");
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "bench_start: no X display\n");
        return 1;
    }
    XSetErrorHandler(ignoreErrors);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);

    std::vector<Program> programs;
    for (int i = 2; i < argc; ++i) {
        const std::string path = argv[i];
        programs.push_back({path, path.substr(path.find_last_of('/') + 1), {}, {}, {}});
    }
    // In turn, starting with another program each round, so that none is
    // always the first after a pause.
    for (int run = 0; run < runs; ++run) {
        for (std::size_t i = 0; i < programs.size(); ++i) {
            Program &program = programs[(i + std::size_t(run)) % programs.size()];
            const auto start = startOnce(display, program.path);
            if (!start) {
                std::fprintf(stderr, "bench_start: %s showed no window\n", program.path.c_str());
                return 1;
            }
            program.mapped.push_back(start->mapped);
            program.painted.push_back(start->painted);
            program.peakMiB.push_back(double(start->peakKiB) / 1024);
        }
    }
    XCloseDisplay(display);

    std::printf("Start-up, from exec to the window on screen (its frame mapped) and to\n"
                "its first paint, and the peak memory (max RSS) of the whole process;\n"
                "medians of %d runs each, the programs in turn\n", runs);
    std::printf("%-24s %10s %12s %12s\n", "program", "on screen", "first paint", "peak memory");
    for (const Program &program : programs)
        std::printf("%-24s %7.1f ms %9.1f ms %8.1f MiB\n", program.name.c_str(),
                    median(program.mapped), median(program.painted), median(program.peakMiB));
    const Program &baseline = programs.back();
    for (std::size_t i = 0; i + 1 < programs.size(); ++i) {
        const Program &program = programs[i];
        const std::string label = "ratio to " + baseline.name;
        std::printf("%-24s %10.3f %12.3f %12.3f\n", label.c_str(),
                    median(program.mapped) / median(baseline.mapped),
                    median(program.painted) / median(baseline.painted),
                    median(program.peakMiB) / median(baseline.peakMiB));
    }
    return 0;
}
