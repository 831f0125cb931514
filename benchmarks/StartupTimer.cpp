// startup_timer [--name] PROGRAM [ARGUMENTS...]
//
// Starts PROGRAM and prints four figures: the wall-clock seconds from just
// before its exec to the MapNotify of its first top-level window on $DISPLAY
// (no window manager: top-level windows are children of the root window) and
// the CPU seconds its threads had used by then (less troubled by a busy
// machine); then the seconds from the exec until the process was idle and
// the CPU seconds by then. The process is idle from the first moment after
// which it uses at most kQuietCpu of CPU in kQuietSpell: a window that is
// mapped may still be laid out, painted and animated. The root's
// SubstructureNotify is selected before the fork, so no map is missed and
// none is seen late. Then the window is asked to close (WM_DELETE_WINDOW),
// as a user's close would, and the program is waited for; one that does not
// end is killed. With --name the window's title follows the figures.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dirent.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <thread>

namespace {
using Clock = std::chrono::steady_clock;

// A stretch this long with no more CPU than kQuietCpu is rest. A blink of a
// caret (about a millisecond, twice a second) still counts as rest.
constexpr auto kQuietSpell = std::chrono::milliseconds(300);
constexpr double kQuietCpu = 0.002;
constexpr auto kSamplePeriod = std::chrono::milliseconds(2);

// Waits up to `limit` for the next X event; false at the time-out.
bool NextEvent(Display* display, XEvent& event, Clock::time_point limit) {
    while (!XPending(display)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(limit - Clock::now()).count();
        if (left <= 0) return false;
        pollfd descriptor{ConnectionNumber(display), POLLIN, 0};
        poll(&descriptor, 1, static_cast<int>(left));
    }
    XNextEvent(display, &event);
    return true;
}

bool IsOverrideRedirect(Display* display, Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return true;
    return attributes.override_redirect;
}

std::string Title(Display* display, Window window) {
    XTextProperty property;
    if (!XGetWMName(display, window, &property) || !property.value) return std::string();
    std::string title(reinterpret_cast<const char*>(property.value), property.nitems);
    XFree(property.value);
    return title;
}

void AskToClose(Display* display, Window window) {
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = window;
    message.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    message.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &message);
    XFlush(display);
}

// The CPU time all threads of the process have run, from the scheduler's
// nanosecond counts.
double CpuSeconds(pid_t process) {
    const std::string tasks = "/proc/" + std::to_string(process) + "/task";
    DIR* folder = opendir(tasks.c_str());
    if (!folder) return 0;
    unsigned long long total = 0;
    while (const dirent* entry = readdir(folder)) {
        if (entry->d_name[0] == '.') continue;
        FILE* file = std::fopen((tasks + "/" + entry->d_name + "/schedstat").c_str(), "r");
        if (!file) continue;
        unsigned long long running = 0;
        if (std::fscanf(file, "%llu", &running) == 1) total += running;
        std::fclose(file);
    }
    closedir(folder);
    return static_cast<double>(total) / 1e9;
}

struct Sample {
    Clock::time_point when;
    double cpu;
};

// Samples the process's CPU until a quiet spell has passed (or `limit`);
// the sample at which the first quiet spell began.
Sample WaitUntilIdle(pid_t process, Sample from, Clock::time_point limit) {
    std::deque<Sample> samples{from};
    while (Clock::now() < limit) {
        std::this_thread::sleep_for(kSamplePeriod);
        samples.push_back({Clock::now(), CpuSeconds(process)});
        // The spell from the oldest sample on: busy, the oldest is not where rest began.
        while (samples.size() > 1 && samples.back().cpu - samples.front().cpu > kQuietCpu)
            samples.pop_front();
        if (samples.back().when - samples.front().when >= kQuietSpell) return samples.front();
    }
    return samples.back();
}

// Waits for the child to end, killing it after `limit`; its exit status.
int Reap(pid_t child, Clock::time_point limit) {
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (Clock::now() > limit) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return -1;
        }
        usleep(2000);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

int main(int argc, char** argv) {
    int first = 1;
    const bool showName = argc > 1 && std::strcmp(argv[1], "--name") == 0;
    if (showName) ++first;
    if (first >= argc) {
        std::fprintf(stderr, "usage: startup_timer [--name] PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "startup_timer: cannot open the display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        close(ConnectionNumber(display));
        execvp(argv[first], argv + first);
        std::perror(argv[first]);
        _exit(127);
    }

    const auto limit = start + std::chrono::seconds(30);
    XEvent event;
    Window shown = None;
    while (shown == None && NextEvent(display, event, limit)) {
        if (event.type == MapNotify && event.xmap.event == root && !event.xmap.override_redirect &&
            !IsOverrideRedirect(display, event.xmap.window))
            shown = event.xmap.window;
    }
    const Sample mapped{Clock::now(), CpuSeconds(child)};
    if (shown == None) {
        std::fprintf(stderr, "startup_timer: %s showed no window\n", argv[first]);
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        return 1;
    }
    const Sample idle = WaitUntilIdle(child, mapped, limit);
    const auto since = [start](const Sample& sample) {
        return std::chrono::duration<double>(sample.when - start).count();
    };
    std::printf("%.6f %.6f %.6f %.6f", since(mapped), mapped.cpu, since(idle), idle.cpu);
    if (showName) std::printf(" %s", Title(display, shown).c_str());
    std::printf("\n");
    std::fflush(stdout);

    AskToClose(display, shown);
    const int status = Reap(child, Clock::now() + std::chrono::seconds(20));
    XCloseDisplay(display);
    if (status != 0) {
        std::fprintf(stderr, "startup_timer: %s did not end cleanly after the close (%d)\n", argv[first],
                     status);
        return 1;
    }
    return 0;
}
