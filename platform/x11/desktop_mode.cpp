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
#include "x11/display_mode.h"
#include "x11/x_connection.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <cerrno>  // program_invocation_short_name
#include <csignal>
#include <cstdio>
#include <string>

namespace {

// The connection puts the desktop back also from a signal handler: SDL's
// connection may be locked by the very call the signal interrupted. While
// the layer itself uses the connection, a signal handler leaves it alone and
// the watcher gives the mode back.
Display* connection = nullptr;
bool started = false;
volatile sig_atomic_t connectionBusy = 0;

ScreenSetting desktop;  // as the player left it when the game last took its mode
bool holding = false;   // the game's mode is in force, taken by this process
bool heldBeforeStop = false;
int heldX = 0, heldY = 0;  // a point of the output the game's mode is on
int heldWidth = 0, heldHeight = 0;
NativeRect heldRect;

// The selection's owner: a window of this connection that nobody sees.
Atom selection = None;
::Window owner = None;

void desktopMode_connect() {
    if (started) {
        return;
    }
    started = true;
    connection = XOpenDisplay(nullptr);
    if (!connection) {
        return;
    }
    char name[64];
    std::snprintf(name, sizeof name, "_QUORVAX_DISPLAY_MODE_S%d", DefaultScreen(connection));
    selection = XInternAtom(connection, name, False);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    owner = XCreateWindow(connection, DefaultRootWindow(connection), -1, -1, 1, 1, 0, 0, InputOnly,
                          CopyFromParent, CWOverrideRedirect, &attributes);
    XSync(connection, False);
}

bool desktopMode_ownedElsewhere() {
    ::Window current = XGetSelectionOwner(connection, selection);
    return current != None && current != owner;
}

// The middle of the window on the screen; false where the server cannot tell.
bool desktopMode_middle(HWND window, int* x, int* y) {
    ::Window xWindow = None;
    if (!xConnection_of(window, &xWindow)) {
        return false;
    }
    XWindowAttributes attributes;
    ::Window child = None;
    return XGetWindowAttributes(connection, xWindow, &attributes) &&
           XTranslateCoordinates(connection, xWindow, DefaultRootWindow(connection),
                                 attributes.width / 2, attributes.height / 2, x, y, &child);
}

DesktopTake desktopMode_takeAt(int x, int y, int width, int height, NativeRect* rect,
                               std::string* sizes) {
    XGrabServer(connection);
    DesktopTake result = DesktopTake::FAILED;
    ScreenSetting before;
    ScreenRect taken;
    if (desktopMode_ownedElsewhere()) {
        result = DesktopTake::HELD_ELSEWHERE;
    } else {
        switch (x11mode_take(connection, x, y, width, height, &before, &taken, sizes,
                             program_invocation_short_name)) {
        case ModeTaken::TAKEN:
            result = DesktopTake::TAKEN;
            XSetSelectionOwner(connection, selection, owner, CurrentTime);
            break;
        case ModeTaken::NO_SUCH_MODE:
            result = DesktopTake::NO_SUCH_MODE;
            break;
        case ModeTaken::FAILED:
            break;
        }
    }
    XUngrabServer(connection);
    XSync(connection, False);
    if (result == DesktopTake::TAKEN) {
        desktop = before;
        holding = true;
        heldX = taken.x + taken.width / 2;
        heldY = taken.y + taken.height / 2;
        heldWidth = width;
        heldHeight = height;
        heldRect = NativeRect{taken.x, taken.y, taken.width, taken.height};
        if (rect) {
            *rect = heldRect;
        }
        watcher_tell(DisplayString(connection), x11mode_toText(desktop));
    }
    return result;
}

}  // namespace

bool desktopMode_primaryOrigin(int* x, int* y) {
    desktopMode_connect();
    return connection && !connectionBusy && x11mode_primaryOrigin(connection, x, y);
}

bool desktopMode_heldElsewhere() {
    desktopMode_connect();
    return connection && desktopMode_ownedElsewhere();
}

DesktopTake desktopMode_take(HWND window, int width, int height, NativeRect* rect,
                             std::string* sizes) {
    desktopMode_connect();
    static bool armed = false;
    if (!armed) {
        armed = true;
        signals_arm(desktopMode_putBack, desktopMode_beforeStop, desktopMode_afterContinue);
    }
    if (!connection || connectionBusy) {
        return DesktopTake::FAILED;
    }
    if (holding) {  // taken already: what is in force is the game's, not the desktop's
        *rect = heldRect;
        return DesktopTake::TAKEN;
    }
    connectionBusy = 1;
    int x = heldX, y = heldY;
    if (!desktopMode_middle(window, &x, &y) && !holding) {
        x = y = -1;  // the primary output's
    }
    DesktopTake result = desktopMode_takeAt(x, y, width, height, rect, sizes);
    connectionBusy = 0;
    return result;
}

// What the screen shows is what counts, not what the layer last did: the
// desktop's setting goes back only where it is not in force, so this can be
// called any number of times, from any path.
void desktopMode_putBack() {
    if (!connection || connectionBusy || !holding) {
        return;
    }
    connectionBusy = 1;
    // A server that stops answering must not hold the game forever: the
    // alarm ends it (signals.cpp), and the watcher gives the mode back.
    unsigned pending = alarm(2);
    if (!x11mode_inForce(connection, desktop)) {
        x11mode_apply(connection, desktop, program_invocation_short_name);
    }
    XSetSelectionOwner(connection, selection, None, CurrentTime);
    XSync(connection, False);
    alarm(pending);
    holding = false;
    watcher_tell(DisplayString(connection), "released\n");
    connectionBusy = 0;
}

// Ctrl+Z: the player's shell, and whatever they do while the game is
// stopped, have the desktop's own mode; the game takes its mode again when it
// is continued. Both run in the signal handler.
void desktopMode_beforeStop() {
    heldBeforeStop = holding;
    desktopMode_putBack();  // under its own alarm
}

void desktopMode_afterContinue() {
    if (!heldBeforeStop || !connection || connectionBusy) {
        return;
    }
    heldBeforeStop = false;
    connectionBusy = 1;
    // Stopped inside the allocator, say, the game would wait here forever:
    // the alarm ends it instead, and the watcher puts the desktop back.
    unsigned pending = alarm(2);
    std::string sizes;
    DesktopTake result = desktopMode_takeAt(heldX, heldY, heldWidth, heldHeight, nullptr, &sizes);
    alarm(pending);
    connectionBusy = 0;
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
void desktopMode_withdraw(HWND window) {
    ::Window xWindow = None;
    if (Display* display = xConnection_of(window, &xWindow)) {
        XUnmapWindow(display, xWindow);
        XSync(display, False);
    }
}
