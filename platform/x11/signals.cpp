// How the process ends when something other than the program ends it: a
// fatal signal, or the X display going away. Either way the desktop's
// display mode is given back first; then a signal ends the process as it
// would have (its own exit status), a lost display with exit code 1. And how
// it stops: Ctrl+Z gives the desktop its mode for as long as the game is
// stopped.
#include "interfaces/upcalls.h"
#include "interfaces/x11_backend.h"
#include "x11/x11_state.h"

#include <X11/Xlib.h>

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

SignalsState& signals_state() { return x11State().signals; }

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

// Giving the mode back goes through Xlib, which is not made for signal
// handlers: should it hang (the signal came inside malloc, say), an alarm
// ends the process after a moment, and the watcher gives the mode back.
void signals_giveBackOnce() {
    if (signals_state().ending) {
        return;
    }
    signals_state().ending = 1;
    struct sigaction fallBack {};
    fallBack.sa_handler = SIG_DFL;
    sigemptyset(&fallBack.sa_mask);
    sigaction(SIGALRM, &fallBack, nullptr);
    sigset_t alarmOnly;
    sigemptyset(&alarmOnly);
    sigaddset(&alarmOnly, SIGALRM);
    sigprocmask(SIG_UNBLOCK, &alarmOnly, nullptr);  // the handler's mask holds it back
    alarm(2);
    if (signals_state().giveBack) {
        signals_state().giveBack();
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
// dead connection forever, so the process ends here instead, at once: no X
// request is made from inside Xlib's handler. Where the server is still
// there (only the game's connection was cut) and the game held its mode,
// the watcher gives the desktop its mode back.
int signals_onDisplayLost(Display*) { _exit(1); }

// An X error on the game's own connection (SDL's) ends the process as
// Xlib's own handler would, with exit code 1, but without exit(): the atexit
// handlers would make X requests from inside this handler, on a connection
// that may wait for replies that never come. Where the game held its mode,
// the watcher, a process of its own, gives the desktop its mode back.
int signals_onXError(Display* display, XErrorEvent* error) {
    char text[96] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);  // local: no request
    char line[256];
    int length =
        std::snprintf(line, sizeof line, "%s: X error %s (request %d.%d); ending\n",
                      program_invocation_short_name, text, error->request_code, error->minor_code);
    if (length > 0) {
        ssize_t written = write(STDERR_FILENO, line, static_cast<size_t>(length));
        (void)written;
    }
    _exit(1);
}

// Ctrl+Z: the desktop's mode back, then the stop itself, the signal's own
// default; once continued, the game's mode again.
void signals_onStop(int) {
    int savedErrno = errno;
    if (signals_state().beforeStop) {
        signals_state().beforeStop();
    }
    struct sigaction stop {
    }, mine{};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    sigaction(SIGTSTP, &stop, &mine);
    sigset_t only, previous;
    sigemptyset(&only);
    sigaddset(&only, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &only, &previous);
    std::raise(SIGTSTP);  // returns once continued
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    sigaction(SIGTSTP, &mine, nullptr);
    if (signals_state().afterContinue) {
        signals_state().afterContinue();
    }
    errno = savedErrno;
}

}  // namespace

void signals_arm(void (*giveDesktopBack)(), void (*desktopBeforeStop)(),
                 void (*gameModeAfterContinue)()) {
    signals_state().giveBack = giveDesktopBack;
    signals_state().beforeStop = desktopBeforeStop;
    signals_state().afterContinue = gameModeAfterContinue;
    if (signals_state().armed) {
        return;
    }
    signals_state().armed = true;
    XSetIOErrorHandler(signals_onDisplayLost);
    XSetErrorHandler(signals_onXError);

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
    struct sigaction previous;
    sigaction(SIGTSTP, nullptr, &previous);
    if (!(previous.sa_flags & SA_SIGINFO) && previous.sa_handler == SIG_DFL) {
        struct sigaction action {};
        action.sa_handler = signals_onStop;
        action.sa_flags = SA_RESTART | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        for (int held : ASYNCHRONOUS_SIGNALS) {
            sigaddset(&action.sa_mask, held);
        }
        sigaction(SIGTSTP, &action, nullptr);
    }
}
