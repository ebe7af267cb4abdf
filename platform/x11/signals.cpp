// How the process ends when something other than the program ends it: a
// fatal signal, or the X display going away. Either way the desktop's
// display mode is given back first; then a signal ends the process as it
// would have (its own exit status), a lost display with exit code 1.
#include "internal.h"

#include <X11/Xlib.h>

#include <unistd.h>

#include <csignal>
#include <cstdlib>

namespace {

void (*giveBack)() = nullptr;

constexpr int FATAL_SIGNALS[] = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT, SIGSEGV, SIGABRT,
                                 SIGBUS,  SIGFPE,  SIGILL,  SIGTRAP, SIGSYS,  SIGPIPE,
                                 SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ};

// The asynchronous ones wait while a handler runs, so the first signal's
// status is the one the process ends with; a fault inside the handler is
// not held back and ends the process at once.
constexpr int ASYNCHRONOUS_SIGNALS[] = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT, SIGPIPE,
                                        SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ};

// A crash from an overflowed stack still finds room to run the handler.
constexpr size_t ALTERNATE_STACK_SIZE = 64 * 1024;

volatile sig_atomic_t ending = 0;

// Giving the mode back goes through Xlib, which is not made for signal
// handlers: should it hang (the signal came inside malloc, say), an alarm
// ends the process after a moment, and the watcher gives the mode back.
void signals_giveBackOnce() {
    if (ending) {
        return;
    }
    ending = 1;
    struct sigaction fallBack {};
    fallBack.sa_handler = SIG_DFL;
    sigemptyset(&fallBack.sa_mask);
    sigaction(SIGALRM, &fallBack, nullptr);
    sigset_t alarmOnly;
    sigemptyset(&alarmOnly);
    sigaddset(&alarmOnly, SIGALRM);
    sigprocmask(SIG_UNBLOCK, &alarmOnly, nullptr);  // the handler's mask holds it back
    alarm(2);
    if (giveBack) {
        giveBack();
    }
}

// The handler was reset to the default on entry, so raising the signal again
// ends the process the way the signal would have.
void signals_onFatal(int signal) {
    signals_giveBackOnce();
    std::raise(signal);
}

// When the connection to the X server breaks, Xlib ends the process with
// exit(1). Through the atexit handlers SDL would then wait for replies on the
// dead connection forever, so the process ends here instead, after trying
// the layer's own connection, which may still reach the server (when only
// the game's connection was cut). Should that one be gone too, Xlib comes
// back here, and the process ends.
int signals_onDisplayLost(Display*) {
    signals_giveBackOnce();
    _exit(1);
}

}  // namespace

void signals_arm(void (*giveDesktopBack)()) {
    static bool armed = false;
    giveBack = giveDesktopBack;
    if (armed) {
        return;
    }
    armed = true;
    XSetIOErrorHandler(signals_onDisplayLost);

    stack_t alternate{};
    alternate.ss_sp = std::malloc(ALTERNATE_STACK_SIZE);
    alternate.ss_size = ALTERNATE_STACK_SIZE;
    if (alternate.ss_sp) {
        sigaltstack(&alternate, nullptr);
    }
    for (int signal : FATAL_SIGNALS) {
        struct sigaction previous;
        sigaction(signal, nullptr, &previous);
        // A handler or an ignore set before stays: a game started with nohup
        // keeps running through a hang-up, one started in the background of
        // a script is not ended by the terminal's Ctrl+C.
        if ((previous.sa_flags & SA_SIGINFO) || previous.sa_handler != SIG_DFL) {
            continue;
        }
        struct sigaction action {};
        action.sa_handler = signals_onFatal;
        action.sa_flags = SA_RESETHAND | SA_NODEFER | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        for (int held : ASYNCHRONOUS_SIGNALS) {
            if (held != signal) {
                sigaddset(&action.sa_mask, held);
            }
        }
        sigaction(signal, &action, nullptr);
    }
}
