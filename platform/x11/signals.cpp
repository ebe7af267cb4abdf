// How the process ends when something other than the program ends it: a
// fatal signal, or the X display going away. Either way the desktop's
// display mode is given back first; then a signal ends the process as it
// would have (its own exit status), a lost display with exit code 1. And how
// it stops: Ctrl+Z gives the desktop its mode for as long as the game is
// stopped.
//
// No handler makes an X request: Xlib is not made for signal handlers, and
// the code a signal interrupts may hold the very lock a request needs. A
// handler records what came and wakes the program's queue, whose thread
// gives the mode back and ends, or stops, outside any handler
// (signals_actOnPending). Where the program cannot come back (a fault), the
// watcher is told, and it gives the mode back.
#include "x11/signals.h"

#include "interfaces/upcalls.h"
#include "interfaces/x11_backend.h"
#include "x11/x11_state.h"

#include <X11/Xlib.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

SignalsState& signals_state() { return x11State().signals; }

// Faults: the code that raised them cannot go on, so the handler cannot
// wait for the queue.
constexpr int FAULT_SIGNALS[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS};

// Sent from outside: the program's thread ends for them at its next look at
// the queue. SIGALRM is not among them: it keeps its default, and ends a
// process that giving the mode back has left stuck (desktop_mode.cpp), or
// that did not come to end for a signal in time.
constexpr int ASYNCHRONOUS_SIGNALS[] = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT, SIGPIPE,
                                        SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ};

// A crash from an overflowed stack still finds room to run the handler.
constexpr size_t ALTERNATE_STACK_SIZE = 64 * 1024;

// How long a signal's end may wait for the program's thread, and a lost
// connection's for the program's thread to see it, before the process ends
// all the same.
constexpr unsigned SIGNAL_LAST_RESORT_SECONDS = 2;
constexpr auto LOSS_LAST_RESORT = std::chrono::seconds(1);

void signals_write(const char* line, int length) {
    if (length > 0) {
        ssize_t written = write(STDERR_FILENO, line, static_cast<size_t>(length));
        (void)written;
    }
}

void signals_wakeProgram() {
    if (signals_state().wake >= 0) {
        uint64_t one = 1;
        ssize_t written = write(signals_state().wake, &one, sizeof one);
        (void)written;  // a full counter wakes all the same
    }
}

// The one line a lost display gets, however many connections see it go.
void signals_sayLost() {
    if (signals_state().lossSaid.exchange(1)) {
        return;
    }
    char line[256];
    int length = std::snprintf(line, sizeof line,
                               "%s: the X display \"%s\" was lost (its server ended, or it "
                               "closed the game's connection); ending\n",
                               program_invocation_short_name, signals_state().displayName);
    signals_write(line, length);
}

// Whether the X server still takes connections at the display's local
// address: connect() is safe in a signal handler, where Xlib is not. True
// where it cannot be told (a display over the network).
bool signals_serverAnswers() {
    const SignalsState& state = signals_state();
    if (state.serverAddressLength == 0) {
        return true;
    }
    for (bool abstract : {true, false}) {
        // Not blocking: a server alive but slow to accept answers all the same.
        int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (probe < 0) {
            return true;
        }
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        size_t offset = abstract ? 1 : 0;  // an abstract name begins with a 0 byte
        std::memcpy(address.sun_path + offset, state.serverAddress, state.serverAddressLength);
        auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset +
                                             state.serverAddressLength + (abstract ? 0 : 1));
        bool answered = connect(probe, reinterpret_cast<sockaddr*>(&address), length) == 0 ||
                        errno == EAGAIN || errno == EINPROGRESS;
        close(probe);
        if (answered) {
            return true;
        }
    }
    return false;
}

// A fault ends the process with its own end, a core where the player's
// limits allow one; but where the X server has gone, the fault is the
// display's loss met inside a library that does not check its replies (the
// GL library, during the window's start): it ends as a lost display does.
void signals_fault(int signal) {
    if (signals_state().lossArmed && !signals_serverAnswers()) {
        signals_sayLost();
        desktopWatcher_tellIfStarted("ending\n");
        _exit(1);
    }
    // The watcher gives the mode back at once: a core being written can keep
    // the process, and so the end of the watcher's input, a long while.
    desktopWatcher_tellIfStarted("ending\n");
    std::raise(signal);  // the handler was reset on entry: the signal's own end
}

// A handler or an ignore set before stays: a game started with nohup keeps
// running through a hang-up, one started in the background of a script is
// not ended by the terminal's Ctrl+C.
bool signals_stillDefault(int signal) {
    struct sigaction previous;
    sigaction(signal, nullptr, &previous);
    return !(previous.sa_flags & SA_SIGINFO) && previous.sa_handler == SIG_DFL;
}

// The local address of the display's server, from its name ("host:1.0",
// "unix:1", ":1"), where it has one.
void signals_readServerAddress(const char* name) {
    SignalsState& state = signals_state();
    const char* colon = std::strrchr(name, ':');
    if (!colon || !(colon == name || std::strncmp(name, "unix:", 5) == 0)) {
        return;
    }
    char* end = nullptr;
    long number = std::strtol(colon + 1, &end, 10);
    if (end == colon + 1 || number < 0) {
        return;
    }
    int length = std::snprintf(state.serverAddress, sizeof state.serverAddress,
                               "/tmp/.X11-unix/X%ld", number);
    if (length > 0 && static_cast<size_t>(length) < sizeof state.serverAddress) {
        state.serverAddressLength = static_cast<size_t>(length);
    }
}

// The first signal's end is the one the process takes; later ones find it
// recorded. Should the program's thread not come to it (stuck in a call that
// never returns), the alarm ends the process, and the watcher gives the mode
// back.
void signals_fromOutside(int signal) {
    int savedErrno = errno;
    if (!signals_state().pendingSignal) {
        signals_state().pendingSignal = signal;
        alarm(SIGNAL_LAST_RESORT_SECONDS);
        signals_wakeProgram();
    }
    errno = savedErrno;
}

void signals_onStop(int) {
    int savedErrno = errno;
    signals_state().pendingStop = 1;
    signals_wakeProgram();
    errno = savedErrno;
}

// When a connection to the X server breaks, Xlib's own handler ends the
// process with exit(1): the exit handlers would then make X requests on dead
// connections and wait for threads that wait on them in turn. Instead, on
// the program's thread the process ends here, at once; on another thread
// (the present thread's own connection) that thread stops here, its
// connection gone, and wakes the program's thread to end it.
int signals_onDisplayLost(Display*) {
    SignalsState& state = signals_state();
    if (pthread_equal(pthread_self(), state.programThread)) {
        signals_endForLostDisplay();
    }
    if (!state.lost.exchange(1)) {
        signals_wakeProgram();
    }
    std::this_thread::sleep_for(LOSS_LAST_RESORT);
    signals_sayLost();  // the program's thread did not come to it
    _exit(1);
}

// An X error ends the process as Xlib's own handler would, with exit code 1,
// but without exit(): the exit handlers would make X requests from inside
// this handler, on a connection that may wait for replies that never come.
// Where the game held its mode, the watcher, a process of its own, gives the
// desktop its mode back.
int signals_onXError(Display* display, XErrorEvent* error) {
    char text[96] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);  // local: no request
    char line[256];
    int length =
        std::snprintf(line, sizeof line, "%s: X error %s (request %d.%d); ending\n",
                      program_invocation_short_name, text, error->request_code, error->minor_code);
    signals_write(line, length);
    _exit(1);
}

// A stop outside any handler: the desktop's mode back, the stop itself (the
// signal's own default, so the shell sees the job stopped), and once
// continued the game's mode again.
void signals_stopHere() {
    if (signals_state().beforeStop) {
        signals_state().beforeStop();
    }
    struct sigaction stop {
    }, mine{};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    sigaction(SIGTSTP, &stop, &mine);
    std::raise(SIGTSTP);  // returns once continued
    sigaction(SIGTSTP, &mine, nullptr);
    if (signals_state().afterContinue) {
        signals_state().afterContinue();
    }
}

// A signal's end outside any handler: the desktop's mode back, then the
// signal's own end, so that the process's status is the signal's.
[[noreturn]] void signals_endForSignal(int signal) {
    if (signals_state().giveBack) {
        signals_state().giveBack();
    }
    struct sigaction fallBack {};
    fallBack.sa_handler = SIG_DFL;
    sigemptyset(&fallBack.sa_mask);
    sigaction(signal, &fallBack, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    std::raise(signal);
    _exit(128 + signal);  // a signal whose default is to go on (none of the handled ones)
}

}  // namespace

bool signals_displayLost() { return signals_state().lost.load() != 0; }

void signals_endForLostDisplay() {
    SignalsState& state = signals_state();
    if (state.endingForLoss) {
        _exit(1);  // giving the mode back met the lost server itself
    }
    state.endingForLoss = true;
    state.lost.store(1);
    signals_sayLost();
    // Where only the game's connection was cut and the server is still there,
    // the desktop's mode comes back now; a server gone ends this at its first
    // request, back in the handler above.
    if (state.giveBack) {
        state.giveBack();
    }
    _exit(1);
}

void signals_armDisplayLoss() {
    SignalsState& state = signals_state();
    if (state.lossArmed) {
        return;
    }
    state.lossArmed = true;
    state.programThread = pthread_self();
    std::snprintf(state.displayName, sizeof state.displayName, "%s", XDisplayName(nullptr));
    signals_readServerAddress(state.displayName);
    state.wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    XSetIOErrorHandler(signals_onDisplayLost);
    XSetErrorHandler(signals_onXError);

    state.alternateStack = std::malloc(ALTERNATE_STACK_SIZE);
    if (state.alternateStack) {
        stack_t alternate{};
        alternate.ss_sp = state.alternateStack;
        alternate.ss_size = ALTERNATE_STACK_SIZE;
        sigaltstack(&alternate, nullptr);
    }
    for (int signal : FAULT_SIGNALS) {
        if (signals_stillDefault(signal)) {
            struct sigaction action {};
            action.sa_handler = signals_fault;
            // A fault inside the handler is not held back and ends the process at once.
            action.sa_flags = SA_RESETHAND | SA_NODEFER | SA_ONSTACK;
            sigemptyset(&action.sa_mask);
            sigaction(signal, &action, nullptr);
        }
    }
}

int signals_wakeDescriptor() { return signals_state().wake; }

void signals_actOnPending() {
    SignalsState& state = signals_state();
    if (state.wake >= 0 && (state.lost.load() || state.pendingSignal || state.pendingStop)) {
        uint64_t count = 0;
        ssize_t drained = read(state.wake, &count, sizeof count);
        (void)drained;
    }
    if (state.lost.load()) {
        signals_endForLostDisplay();
    }
    if (state.pendingSignal) {
        signals_endForSignal(state.pendingSignal);
    }
    if (state.pendingStop) {
        state.pendingStop = 0;
        signals_stopHere();
    }
}

void signals_arm(void (*giveDesktopBack)(), void (*desktopBeforeStop)(),
                 void (*gameModeAfterContinue)()) {
    signals_state().giveBack = giveDesktopBack;
    signals_state().beforeStop = desktopBeforeStop;
    signals_state().afterContinue = gameModeAfterContinue;
    if (signals_state().armed) {
        return;
    }
    signals_state().armed = true;
    signals_armDisplayLoss();
    for (int signal : ASYNCHRONOUS_SIGNALS) {
        if (signals_stillDefault(signal)) {
            struct sigaction action {};
            action.sa_handler = signals_fromOutside;
            action.sa_flags = SA_RESTART | SA_ONSTACK;
            sigemptyset(&action.sa_mask);
            sigaction(signal, &action, nullptr);
        }
    }
    if (signals_stillDefault(SIGTSTP)) {
        struct sigaction action {};
        action.sa_handler = signals_onStop;
        action.sa_flags = SA_RESTART | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        sigaction(SIGTSTP, &action, nullptr);
    }
}
