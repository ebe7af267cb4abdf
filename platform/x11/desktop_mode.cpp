// The desktop's screen setting, recorded before the game's first mode switch
// and put back wherever it is not in force: when the game gives its mode up,
// at exit, from a fatal signal or a lost display (signals.cpp), and, where no
// handler runs at all, from the watcher process (desktop_watcher.cpp).
#include "internal.h"
#include "x11/display_mode.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cerrno>  // program_invocation_short_name
#include <csignal>

namespace {

// The desktop's setting as it was before the first switch, and an X
// connection of the layer's own to put it back with, also from a signal
// handler: SDL's connection may be locked by the very call the signal
// interrupted. While the layer itself uses the connection, a signal handler
// leaves it alone and the watcher gives the mode back.
Display* desktopConnection = nullptr;
ScreenSetting desktop;
bool desktopRecorded = false;
volatile sig_atomic_t connectionBusy = 0;

}  // namespace

// What the screen shows is what counts, not what the layer last did: the
// desktop's setting goes back only where it is not in force, so this can be
// called any number of times, from any path.
void desktopMode_putBack() {
    if (!desktopRecorded || connectionBusy) {
        return;
    }
    connectionBusy = 1;
    if (!x11mode_inForce(desktopConnection, desktop)) {
        x11mode_apply(desktopConnection, desktop, program_invocation_short_name);
    }
    connectionBusy = 0;
}

// Takes a full-screen window off the screen before SDL destroys it. Leaving
// full screen, SDL waits up to 100 ms for the window's geometry to change,
// which never happens for a window as large as the mode it leaves; for a
// window no longer on the screen it does not wait, and the mode still goes
// back as the window goes.
void desktopMode_withdraw(HWND window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window->sdl && SDL_GetWindowWMInfo(window->sdl, &info) && info.subsystem == SDL_SYSWM_X11) {
        XUnmapWindow(info.info.x11.display, info.info.x11.window);
        XSync(info.info.x11.display, False);
    }
}

void desktopMode_record() {
    signals_arm(desktopMode_putBack);
    desktopConnection = XOpenDisplay(nullptr);
    if (!desktopConnection || !x11mode_read(desktopConnection, &desktop)) {
        module_reportFailure(
            "the display's RandR cannot be read: the desktop's display mode "
            "comes back only through SDL");
        return;
    }
    desktopRecorded = true;
    watcher_start(DisplayString(desktopConnection), desktop);
}
