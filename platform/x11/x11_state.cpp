// The X11 room's one state record, and its way back to the start.
#include "x11/x11_state.h"

#include "interfaces/x11_backend.h"

#include <unistd.h>

X11State& x11State() {
    static X11State state;
    return state;
}

void x11State_reset() {
    X11State& state = x11State();
    presentThread_endAll();  // nothing draws on a window from now on
    DesktopModeState& mode = state.desktopMode;
    desktopMode_putBack();  // where the game still holds its mode
    // Forgotten before it is closed, with the ways out kept off it: whatever
    // order the fresh record is written in, none finds a closed connection.
    if (mode.connection && !mode.connectionBusy) {
        mode.connectionBusy = 1;
        Display* connection = mode.connection;
        mode.connection = nullptr;
        XCloseDisplay(connection);  // the selection's owner window goes with it
    }
    // The watcher was told the mode is back: the end of its input ends it.
    if (state.watcher.gameEnd >= 0) {
        close(state.watcher.gameEnd);
    }
    X11State fresh;
    fresh.signals = state.signals;
    fresh.presentThread.exitHooked = state.presentThread.exitHooked;
    state = std::move(fresh);
}
