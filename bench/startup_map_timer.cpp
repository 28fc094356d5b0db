// Starts a program and prints the milliseconds from its start to the mapping of the first
// top-level window on the display, then ends it; or, with --exit, to its own end, which must be a
// success. Usage: startup_map_timer [--exit] program [argument...]
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

// Waits for a map of a window that is no menu or tooltip; false when the program ends first.
bool WaitForMap(xcb_connection_t* pConnection, pid_t pid)
{
    pollfd watch{xcb_get_file_descriptor(pConnection), POLLIN, 0};
    for (;;) {
        while (xcb_generic_event_t* pEvent = xcb_poll_for_event(pConnection)) {
            const bool bMapped = (pEvent->response_type & 0x7f) == XCB_MAP_NOTIFY
                && !reinterpret_cast<xcb_map_notify_event_t*>(pEvent)->override_redirect;
            std::free(pEvent);
            if (bMapped)
                return true;
        }
        if (xcb_connection_has_error(pConnection) || ::waitpid(pid, nullptr, WNOHANG) == pid)
            return false;
        ::poll(&watch, 1, 100);
    }
}

// Milliseconds from the start of the program to its end; negative when it failed.
double TimeUntilExit(char* argv[])
{
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int nStatus = 0;
    if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv, environ) != 0 || ::waitpid(pid, &nStatus, 0) != pid
        || !WIFEXITED(nStatus) || WEXITSTATUS(nStatus) != 0)
        return -1;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char* argv[])
{
    const bool bUntilExit = argc > 1 && std::strcmp(argv[1], "--exit") == 0;
    if (argc < (bUntilExit ? 3 : 2)) {
        std::fprintf(stderr, "usage: %s [--exit] program [argument...]\n", argv[0]);
        return 2;
    }
    if (bUntilExit) {
        const double nElapsed = TimeUntilExit(argv + 2);
        if (nElapsed < 0) {
            std::fprintf(stderr, "%s failed\n", argv[2]);
            return 1;
        }
        std::printf("%.1f\n", nElapsed);
        return 0;
    }
    xcb_connection_t* pConnection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(pConnection)) {
        std::fprintf(stderr, "no display\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(pConnection)).data->root;
    const uint32_t nMask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_generic_error_t* pError =
        xcb_request_check(pConnection, xcb_change_window_attributes_checked(pConnection, root, XCB_CW_EVENT_MASK, &nMask));
    if (pError) {
        std::fprintf(stderr, "cannot watch the display\n");
        return 2;
    }

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (::posix_spawnp(&pid, argv[1], nullptr, nullptr, argv + 1, environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", argv[1]);
        return 2;
    }
    const bool bMapped = WaitForMap(pConnection, pid);
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    xcb_disconnect(pConnection);
    if (!bMapped) {
        std::fprintf(stderr, "%s ended without a window\n", argv[1]);
        return 1;
    }
    std::printf("%.1f\n", elapsed.count());
    return 0;
}
