// quorvax-desktop-watcher: started by the game when it first switches the
// display mode (see desktop_watcher.cpp). Reads the desktop's setting from
// stdin, then waits, blocked, for the end of stdin, which comes when the game
// ends. If the screen is then not in the desktop's setting, the game did not
// give it back, and the watcher does.
#include "standard_descriptors.h"
#include "x11/display_mode.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace {

constexpr const char* NAME = "quorvax-desktop-watcher";
constexpr size_t LONGEST_MESSAGE = 64 * 1024;

// The display ended while the watcher looked at it (the session is ending,
// say): there is no screen left to give a mode back to.
int onDisplayGone(Display*) { _exit(0); }

}  // namespace

int main() {
    platform_openClosedStandardDescriptors();
    if (chdir("/") != 0) {
        // Only so as not to keep a folder busy; nothing depends on it.
    }
    std::string message;
    char buffer[4096];
    for (;;) {
        ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n == 0) {
            break;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 || message.size() + static_cast<size_t>(n) > LONGEST_MESSAGE) {
            return 1;
        }
        message.append(buffer, static_cast<size_t>(n));
    }
    // The game has ended. A display that no longer answers must not keep the
    // watcher alive: after a moment it ends all the same.
    alarm(2);
    size_t lineEnd = message.find('\n');
    ScreenSetting desktop;
    if (message.compare(0, 8, "display ") != 0 || lineEnd == std::string::npos ||
        !x11mode_fromText(message.substr(lineEnd + 1), &desktop)) {
        std::fprintf(stderr, "%s: started without the desktop's setting; nothing to do\n", NAME);
        return 1;
    }
    std::string displayName = message.substr(8, lineEnd - 8);
    XSetIOErrorHandler(onDisplayGone);
    Display* display = XOpenDisplay(displayName.c_str());
    if (!display) {
        return 0;  // the display went away with the game: no mode to give back
    }
    int status = 0;
    if (!x11mode_inForce(display, desktop)) {
        std::fprintf(stderr,
                     "%s: the game ended without giving the desktop its display mode back; "
                     "setting %dx%d again\n",
                     NAME, desktop.width, desktop.height);
        status = x11mode_apply(display, desktop, NAME) ? 0 : 1;
    }
    XCloseDisplay(display);
    return status;
}
