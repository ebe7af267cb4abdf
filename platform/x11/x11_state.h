// Everything the X11 room keeps between calls, in one record: one member per
// file, each field with its value at start, so that X11State{} is the room
// as the process starts it. Each file reads and writes only its own member.
// The RandR library shared with the watcher program (screen_setting.cpp) keeps
// only its X error trap, a record of its own that lives from one trap to its
// release, inside a single call: nothing there outlasts a call to be reset.
#pragma once

#include "interfaces/handles.h"
#include "x11/screen_setting.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <pthread.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <vector>

// ---- x11/visuals.cpp ----
// A GL visual of the main plane, and as much of its description as is read.
struct VisualsFormat {
    XVisualInfo visual;
    PIXELFORMATDESCRIPTOR description;
    unsigned known = 0;  // the FormatPart bits read
};
struct VisualsState {
    std::vector<VisualsFormat> formats;
    bool listed = false;
};

// ---- x11/desktop_mode.cpp ----
// A connection of the file's own puts the desktop back also where SDL's
// connection is lost (signals.cpp), or locked by the call that saw it go.
// While the layer itself uses the connection (connectionBusy), a loss seen
// in the middle of it leaves it alone and the watcher gives the mode back.
struct DesktopModeState {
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
};

// ---- x11/signals.cpp ----
// Read from the signal handlers and from whichever thread loses its X
// connection, and kept whole by the reset: the handlers are armed once per
// process and stay armed, with what they call.
struct SignalsState {
    void (*giveBack)() = nullptr;
    void (*beforeStop)() = nullptr;
    void (*afterContinue)() = nullptr;
    bool armed = false;      // the fatal signals and the stop, with the mode switch
    bool lossArmed = false;  // the X handlers and the wake-up, before the first X call
    pthread_t programThread{};
    int wake = -1;  // an eventfd the queue sleeps on: a signal or a loss to act on
    void* alternateStack = nullptr;  // the handlers' own, for the whole process
    char displayName[128] = "";
    char serverAddress[64] = "";  // its server's local socket; none over a network
    size_t serverAddressLength = 0;
    volatile sig_atomic_t pendingSignal = 0;  // a fatal signal to end with, from outside
    volatile sig_atomic_t pendingStop = 0;    // a Ctrl+Z to stop for
    std::atomic<int> lost{0};                 // a connection was lost, on any thread
    std::atomic<int> lossSaid{0};             // its line is written
    bool endingForLoss = false;               // the program's thread is ending for it
    // For the copy of the record the reset keeps (the atomics are not copyable).
    SignalsState() = default;
    SignalsState(const SignalsState& other) { *this = other; }
    SignalsState& operator=(const SignalsState& other) {
        giveBack = other.giveBack;
        beforeStop = other.beforeStop;
        afterContinue = other.afterContinue;
        armed = other.armed;
        lossArmed = other.lossArmed;
        programThread = other.programThread;
        wake = other.wake;
        alternateStack = other.alternateStack;
        std::memcpy(displayName, other.displayName, sizeof displayName);
        std::memcpy(serverAddress, other.serverAddress, sizeof serverAddress);
        serverAddressLength = other.serverAddressLength;
        pendingSignal = other.pendingSignal;
        pendingStop = other.pendingStop;
        lost.store(other.lost.load());
        lossSaid.store(other.lossSaid.load());
        endingForLoss = other.endingForLoss;
        return *this;
    }
};

// ---- x11/desktop_watcher.cpp ----
struct WatcherState {
    // The game's end of the socket, written to and never read; -1 before
    // the watcher starts, or where it could not.
    int gameEnd = -1;
    bool tried = false;
};

// ---- x11/present_thread.cpp ----
struct PresentThread;  // a thread and what it shares with the program's
struct PresentThreadState {
    PresentThread* running = nullptr;  // the one presenting, on one window
    // Threads off their windows that keep their context and X connection
    // until the next one starts: letting those go takes Mesa long enough to
    // be felt, and a program at its end does not wait for it.
    std::vector<PresentThread*> released;
    bool exitHooked = false;  // kept by the reset, as the handler stays registered
};
// Every thread stopped and ended, for the reset.
void presentThread_endAll();

struct X11State {
    VisualsState visuals;
    DesktopModeState desktopMode;
    SignalsState signals;
    WatcherState watcher;
    PresentThreadState presentThread;
};

// Made at the first call, which comes before any signal handler is armed:
// a handler's call reads the record and makes nothing.
X11State& x11State();

// x11State_reset is declared with the room's other calls (x11_backend.h).
