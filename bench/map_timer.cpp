// Times a program's start-up for bench/startup.sh, without polling the X server:
//     map_timer TITLE PROGRAM [ARGUMENT...]
// starts PROGRAM, waits for a top-level window named TITLE to be mapped (MapNotify on the root
// window: there is no window manager), waits one second more, and prints
//     <milliseconds from the start to the map> <VmRSS in KiB one second later>
// then stops the program. Exit status 1, with a message, if the program ends or no such window
// appears within 20 seconds.
#include <xcb/xcb.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>

namespace {

volatile sig_atomic_t started = 0;  // the program's process group, once there is one

// Interrupted: the program, in a process group of its own, does not get the terminal's signal.
void Interrupted(int)
{
    if (started > 0) kill(-started, SIGKILL);
    _exit(130);
}

double Now()
{
    timespec t {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

std::string Property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type)
{
    const auto cookie = xcb_get_property(c, 0, w, property, type, 0, 1024);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(c, cookie, nullptr), &std::free);
    if (!reply || reply->format != 8) return {};
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       xcb_get_property_value_length(reply.get()));
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    const auto cookie =
        xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::string(name).size()), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t {XCB_ATOM_NONE};
}

long ResidentKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

int Fail(pid_t child, const std::string& message)
{
    std::fprintf(stderr, "map_timer: %s\n", message.c_str());
    if (child > 0) {
        kill(-child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: map_timer TITLE PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    const std::string title = argv[1];
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) return Fail(0, "cannot connect to the X server");
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    if (xcb_generic_error_t* e = xcb_request_check(
            c, xcb_change_window_attributes_checked(c, root, XCB_CW_EVENT_MASK, &mask))) {
        std::free(e);
        return Fail(0, "cannot watch the root window");
    }
    const xcb_atom_t netName = Atom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = Atom(c, "UTF8_STRING");

    for (int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, Interrupted);
    const double start = Now();
    const pid_t child = fork();
    if (child < 0) return Fail(0, "cannot start a process");
    setpgid(child, child);
    started = child;
    if (child == 0) {
        setpgid(0, 0);  // a group of its own, stopped as a whole with whatever it starts
        dup2(STDERR_FILENO, STDOUT_FILENO);  // the figures alone go to the standard output
        execvp(argv[2], argv + 2);
        std::perror(argv[2]);
        _exit(127);
    }

    // The window counts once it is both mapped and named; a program may name it after mapping
    // it (Tk does), so a mapped window's name changes are watched too.
    auto named = [&](xcb_window_t w) {
        return Property(c, w, netName, utf8) == title
               || Property(c, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING) == title;
    };
    double mapped = -1;
    while (mapped < 0) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            const double at = Now();
            xcb_window_t window = XCB_WINDOW_NONE;
            switch (event->response_type & 0x7f) {
            case XCB_MAP_NOTIFY: {
                window = reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
                const std::uint32_t watch = XCB_EVENT_MASK_PROPERTY_CHANGE;
                xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &watch);
                break;
            }
            case XCB_PROPERTY_NOTIFY: {
                const auto* change = reinterpret_cast<xcb_property_notify_event_t*>(event);
                if (change->atom == netName || change->atom == XCB_ATOM_WM_NAME)
                    window = change->window;
                break;
            }
            }
            std::free(event);
            if (window != XCB_WINDOW_NONE && named(window)) {
                mapped = at;
                break;
            }
        }
        if (mapped >= 0) break;
        if (xcb_connection_has_error(c)) return Fail(child, "lost the X server");
        if (waitpid(child, nullptr, WNOHANG) == child)
            return Fail(-1, std::string(argv[2]) + " ended before its window '" + title
                                + "' was mapped");
        if (Now() - start > 20000) return Fail(child, "no window '" + title + "' within 20 s");
        pollfd fd {xcb_get_file_descriptor(c), POLLIN, 0};
        poll(&fd, 1, 100);
    }

    sleep(1);
    const long rss = ResidentKiB(child);
    // Stopped as a desktop session would at its end; killed if it is still there after 3 s.
    kill(-child, SIGTERM);
    bool ended = false;
    for (int i = 0; i < 300 && !ended; ++i) {
        ended = waitpid(child, nullptr, WNOHANG) == child;
        if (!ended) usleep(10000);
    }
    if (!ended) {
        kill(-child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    xcb_disconnect(c);
    std::printf("%ld %ld\n", std::lround(mapped - start), rss);
    return rss < 0 ? 1 : 0;
}
