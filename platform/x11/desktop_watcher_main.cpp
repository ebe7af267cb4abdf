// quorvax-desktop-watcher: started by the game when it first switches the
// display mode (see desktop_watcher.cpp). Reads from stdin the desktop's
// setting each time the game takes its mode, and "released" each time it
// gives the mode back, blocked in between, until the end of stdin, which
// comes when the game ends, or "ending", which a game ending on a fault
// sends before its core is written. If the game held its mode then, and the screen
// is not in the desktop's last setting, the game did not give it back, and
// the watcher does.
#include "interfaces/standard_descriptors.h"
#include "x11/screen_setting.h"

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
    // Only the last of the messages counts: the lines of a setting are
    // gathered until its "end", and a "released" forgets it.
    std::string displayName, pending, gathering, last;
    bool sawDisplay = false;
    char buffer[4096];
    bool ending = false;
    while (!ending) {
        ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n == 0) {
            break;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return 1;
        }
        pending.append(buffer, static_cast<size_t>(n));
        size_t lineEnd = 0;
        while ((lineEnd = pending.find('\n')) != std::string::npos) {
            std::string line = pending.substr(0, lineEnd + 1);
            pending.erase(0, lineEnd + 1);
            if (!sawDisplay) {
                if (line.compare(0, 8, "display ") != 0) {
                    break;
                }
                displayName = line.substr(8, line.size() - 9);
                sawDisplay = true;
            } else if (line == "ending\n") {
                ending = true;  // the game is ending on a fault: the mode back now
                break;
            } else if (line == "released\n") {
                gathering.clear();
                last.clear();
            } else if (line == "end\n") {
                last = gathering + line;
                gathering.clear();
            } else {
                gathering += line;
            }
            if (gathering.size() > LONGEST_MESSAGE) {
                return 1;
            }
        }
        if (pending.size() > LONGEST_MESSAGE) {
            return 1;
        }
    }
    // The game has ended. A display that no longer answers must not keep the
    // watcher alive: after a moment it ends all the same.
    alarm(2);
    if (!sawDisplay) {
        std::fprintf(stderr, "%s: started without the display's name; nothing to do\n", NAME);
        return 1;
    }
    if (last.empty()) {
        return 0;  // the game did not hold its mode when it ended
    }
    ScreenSetting desktop;
    if (!screenSetting_fromText(last, &desktop)) {
        std::fprintf(stderr, "%s: the desktop's setting came garbled; nothing to do\n", NAME);
        return 1;
    }
    XSetIOErrorHandler(onDisplayGone);
    Display* display = XOpenDisplay(displayName.c_str());
    if (!display) {
        return 0;  // the display went away with the game: no mode to give back
    }
    int status = 0;
    if (!screenSetting_inForce(display, desktop)) {
        std::fprintf(stderr,
                     "%s: the game ended without giving the desktop its display mode back; "
                     "giving it back (a %dx%d screen)\n",
                     NAME, desktop.width, desktop.height);
        status = screenSetting_apply(display, desktop, NAME) ? 0 : 1;
    }
    XCloseDisplay(display);
    return status;
}
