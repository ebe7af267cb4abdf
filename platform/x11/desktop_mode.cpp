// The game's display mode and the desktop's, on a connection of the layer's
// own. Each time the game takes its mode, the desktop's setting as the player
// left it is recorded first, and put back wherever the game lets the mode go:
// when it is minimised, stopped (Ctrl+Z) or released, at exit, from a fatal
// signal or a lost display (signals.cpp), and, where no handler runs at all,
// from the watcher process (desktop_watcher.cpp), which is told each record.
// While it holds the mode the game owns an X selection, by which a second
// copy of it sees that the display's mode is taken.
#include "interfaces/upcalls.h"
#include "interfaces/x11_backend.h"
#include "x11/screen_setting.h"
#include "x11/x11_state.h"
#include "x11/x_connection.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <cerrno>  // program_invocation_short_name
#include <csignal>
#include <cstdio>
#include <string>

namespace {

DesktopModeState& desktopMode_state() { return x11State().desktopMode; }

void desktopMode_connect() {
    DesktopModeState& mode = desktopMode_state();
    if (mode.started) {
        return;
    }
    mode.started = true;
    mode.connection = XOpenDisplay(nullptr);
    if (!mode.connection) {
        return;
    }
    char name[64];
    std::snprintf(name, sizeof name, "_QUORVAX_DISPLAY_MODE_S%d", DefaultScreen(mode.connection));
    mode.selection = XInternAtom(mode.connection, name, False);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    mode.owner = XCreateWindow(mode.connection, DefaultRootWindow(mode.connection), -1, -1, 1, 1, 0,
                               0, InputOnly, CopyFromParent, CWOverrideRedirect, &attributes);
    XSync(mode.connection, False);
}

bool desktopMode_ownedElsewhere() {
    DesktopModeState& mode = desktopMode_state();
    ::Window current = XGetSelectionOwner(mode.connection, mode.selection);
    return current != None && current != mode.owner;
}

// The middle of the window on the screen; false where the server cannot tell.
bool desktopMode_middle(HWND window, int* x, int* y) {
    DesktopModeState& mode = desktopMode_state();
    ::Window xWindow = None;
    if (!xConnection_of(window, &xWindow)) {
        return false;
    }
    XWindowAttributes attributes;
    ::Window child = None;
    return XGetWindowAttributes(mode.connection, xWindow, &attributes) &&
           XTranslateCoordinates(mode.connection, xWindow, DefaultRootWindow(mode.connection),
                                 attributes.width / 2, attributes.height / 2, x, y, &child);
}

DesktopTake desktopMode_takeAt(int x, int y, int width, int height, NativeRect* rect,
                               std::string* sizes) {
    XGrabServer(desktopMode_state().connection);
    DesktopTake result = DesktopTake::FAILED;
    ScreenSetting before;
    ScreenRect taken;
    if (desktopMode_ownedElsewhere()) {
        result = DesktopTake::HELD_ELSEWHERE;
    } else {
        switch (screenSetting_take(desktopMode_state().connection, x, y, width, height, &before,
                                 &taken, sizes, program_invocation_short_name)) {
        case ModeTaken::TAKEN:
            result = DesktopTake::TAKEN;
            XSetSelectionOwner(desktopMode_state().connection, desktopMode_state().selection,
                               desktopMode_state().owner, CurrentTime);
            break;
        case ModeTaken::NO_SUCH_MODE:
            result = DesktopTake::NO_SUCH_MODE;
            break;
        case ModeTaken::FAILED:
            break;
        }
    }
    XUngrabServer(desktopMode_state().connection);
    XSync(desktopMode_state().connection, False);
    if (result == DesktopTake::TAKEN) {
        desktopMode_state().desktop = before;
        desktopMode_state().holding = true;
        desktopMode_state().heldX = taken.x + taken.width / 2;
        desktopMode_state().heldY = taken.y + taken.height / 2;
        desktopMode_state().heldWidth = width;
        desktopMode_state().heldHeight = height;
        desktopMode_state().heldRect = NativeRect{taken.x, taken.y, taken.width, taken.height};
        if (rect) {
            *rect = desktopMode_state().heldRect;
        }
        desktopWatcher_tell(DisplayString(desktopMode_state().connection),
                            screenSetting_toText(desktopMode_state().desktop));
    }
    return result;
}

}  // namespace

bool desktopMode_primaryOrigin(int* x, int* y) {
    DesktopModeState& mode = desktopMode_state();
    desktopMode_connect();
    return mode.connection && !mode.connectionBusy &&
           screenSetting_primaryOrigin(mode.connection, x, y);
}

bool desktopMode_heldElsewhere() {
    desktopMode_connect();
    return desktopMode_state().connection && desktopMode_ownedElsewhere();
}

DesktopTake desktopMode_take(HWND window, int width, int height, NativeRect* rect,
                             std::string* sizes) {
    desktopMode_connect();
    if (!desktopMode_state().connection || desktopMode_state().connectionBusy) {
        return DesktopTake::FAILED;
    }
    if (desktopMode_state()
            .holding) {  // taken already: what is in force is the game's, not the desktop's
        *rect = desktopMode_state().heldRect;
        return DesktopTake::TAKEN;
    }
    desktopMode_state().connectionBusy = 1;
    int x = desktopMode_state().heldX, y = desktopMode_state().heldY;
    if (!desktopMode_middle(window, &x, &y) && !desktopMode_state().holding) {
        x = y = -1;  // the primary output's
    }
    DesktopTake result = desktopMode_takeAt(x, y, width, height, rect, sizes);
    desktopMode_state().connectionBusy = 0;
    return result;
}

// What the screen shows is what counts, not what the layer last did: the
// desktop's setting goes back only where it is not in force, so this can be
// called any number of times, from any path.
void desktopMode_putBack() {
    DesktopModeState& mode = desktopMode_state();
    if (!mode.connection || mode.connectionBusy || !mode.holding) {
        return;
    }
    mode.connectionBusy = 1;
    // A server that stops answering must not hold the game forever: the
    // alarm ends it (signals.cpp), and the watcher gives the mode back.
    unsigned pending = alarm(2);
    if (!screenSetting_inForce(mode.connection, mode.desktop)) {
        screenSetting_apply(mode.connection, mode.desktop, program_invocation_short_name);
    }
    XSetSelectionOwner(mode.connection, mode.selection, None, CurrentTime);
    XSync(mode.connection, False);
    alarm(pending);
    mode.holding = false;
    desktopWatcher_tell(DisplayString(mode.connection), "released\n");
    mode.connectionBusy = 0;
}

// Ctrl+Z: the player's shell, and whatever they do while the game is
// stopped, have the desktop's own mode; the game takes its mode again when it
// is continued. Both run on the program's thread, outside the stop's
// handler (signals.cpp).
void desktopMode_beforeStop() {
    DesktopModeState& mode = desktopMode_state();
    mode.heldBeforeStop = mode.holding;
    desktopMode_putBack();  // under its own alarm
}

void desktopMode_afterContinue() {
    DesktopModeState& mode = desktopMode_state();
    if (!mode.heldBeforeStop || !mode.connection || mode.connectionBusy) {
        return;
    }
    mode.heldBeforeStop = false;
    mode.connectionBusy = 1;
    // Stopped inside the allocator, say, the game would wait here forever:
    // the alarm ends it instead, and the watcher puts the desktop back.
    unsigned pending = alarm(2);
    std::string sizes;
    DesktopTake result = desktopMode_takeAt(mode.heldX, mode.heldY, mode.heldWidth, mode.heldHeight,
                                            nullptr, &sizes);
    alarm(pending);
    mode.connectionBusy = 0;
    if (result != DesktopTake::TAKEN) {
        char line[160];
        int length = std::snprintf(line, sizeof line, "%s: continued on the desktop's mode: %s\n",
                                   program_invocation_short_name,
                                   result == DesktopTake::HELD_ELSEWHERE
                                       ? "another copy of the game holds the display's mode"
                                       : "the game's mode is no longer there");
        if (length > 0) {
            ssize_t written = write(STDERR_FILENO, line, static_cast<size_t>(length));
            (void)written;
        }
    }
}

// Takes a window off the screen before SDL destroys it, so that the desktop
// does not show it for a moment on the mode it gets back.
void desktopMode_withdraw(const X11Window& window) {
    if (auto* display = static_cast<Display*>(window.display)) {
        XUnmapWindow(display, static_cast<::Window>(window.id));
        XSync(display, False);
    }
}
