// What the Win32 rules ask of Xlib, RandR and GLX (x11/): the display's
// pixel formats, the desktop's display mode taken and given back, the
// signal handlers and the watcher that give it back however the program
// ends, and what the X connection itself is asked. The windows are the
// layer's HWNDs; their X windows come from window_x11 (upcalls.h).
#pragma once

#include "handles.h"
#include "presenter.h"

#include <string>
#include <vector>

// ---- x11/visuals.cpp ----
// The display's pixel formats are its GL visuals of the main plane, in the
// display's order, listed once from the window's X display; none while there
// is no X display to read them from. A description is read in parts, each
// from GLX at its first use and then kept: choosing a format reads only the
// parts that still tell the candidates apart.
enum FormatPart : unsigned {
    FORMAT_TYPE = 1u << 0,     // iPixelType, PFD_NEED_PALETTE and the fixed flags
    FORMAT_BUFFERS = 1u << 1,  // PFD_DOUBLEBUFFER, PFD_STEREO
    FORMAT_COLOR = 1u << 2,    // cColorBits, the channels' bits and shifts
    FORMAT_ALPHA = 1u << 3,    // cAlphaBits, cAlphaShift
    FORMAT_DEPTH = 1u << 4,    // cDepthBits
    FORMAT_STENCIL = 1u << 5,  // cStencilBits
    FORMAT_ACCUM = 1u << 6,    // the accumulation buffer's bits
    FORMAT_AUX = 1u << 7,      // cAuxBuffers
    FORMAT_ALL = (1u << 8) - 1,
};
int visuals_formatCount(HWND window);
// Format `index` (0-based), with at least `parts` of its description filled in.
const PIXELFORMATDESCRIPTOR& visuals_description(HWND window, int index,
                                                 unsigned parts = FORMAT_ALL);
unsigned long visuals_visualId(HWND window, int index);
// The X visual the window is on; false where the X server cannot tell.
bool visuals_ofWindow(HWND window, unsigned long* visualId);

// ---- x11/desktop_mode.cpp ----
// The game's display mode, set on the output its window is on, and the
// desktop's setting, recorded each time before the game takes its mode and
// put back where the game lets it go, with the watcher started to put it
// back too (the signal handlers, signals_arm below, are armed by the Win32
// rules with the exit's own duty).
enum class DesktopTake { TAKEN, NO_SUCH_MODE, HELD_ELSEWHERE, FAILED };
// Whether another copy of the program holds the display's mode now.
bool desktopMode_heldElsewhere();
// Where the primary output's top left is on the X screen; false where the
// display cannot tell.
bool desktopMode_primaryOrigin(int* x, int* y);
// Sets width x height on the output under the window's middle (the primary
// output's where the window is on none); `rect` gets the output's place on
// the screen, `sizes` the sizes it has where it has no width x height mode.
DesktopTake desktopMode_take(HWND window, int width, int height, NativeRect* rect,
                             std::string* sizes);
// Puts the desktop's setting back where it is not in force, and lets the
// mode go; does nothing while the game does not hold its mode.
void desktopMode_putBack();
// Around a stop (Ctrl+Z), from the signal handler.
void desktopMode_beforeStop();
void desktopMode_afterContinue();
// Takes a window off the screen before it is destroyed: the window is one
// being destroyed, no longer among the live ones, so its X window is given.
void desktopMode_withdraw(const X11Window& window);

// ---- x11/signals.cpp ----
// A lost X connection, on any of the program's connections, ends the
// process once, with one line on stderr and exit code 1: armed before the
// program's first X call, on the thread that runs the queue.
void signals_armDisplayLoss();
// Fatal signals and a lost X display call giveDesktopBack before the process
// ends as it would have; a stop calls the other two before and after. The
// handlers only record what came, and wake the queue (below).
void signals_arm(void (*giveDesktopBack)(), void (*desktopBeforeStop)(),
                 void (*gameModeAfterContinue)());
// Readable when a signal or a lost connection waits to be acted on; <0
// before the loss is armed. The queue sleeps on it.
int signals_wakeDescriptor();
// Acts, on the queue's thread and outside any handler, on what came: a lost
// display or a fatal signal ends the process here, a stop stops it here.
void signals_actOnPending();

// ---- x11/desktop_watcher.cpp ----
// Tells the process that gives the desktop its setting back after a game
// that could not (started at the first call; said on stderr where it cannot
// start) the desktop's last setting, or "released\n" once it is back.
void desktopWatcher_tell(const char* displayName, const std::string& text);
// The same from a signal handler, to a watcher already started: only send().
void desktopWatcher_tellIfStarted(const char* text);

// ---- x11/x_connection.cpp ----
// Flushes what the connection has to send; false where events are in Xlib's
// queue already (the socket would not wake a sleep for them), else true with
// `descriptor` the connection's to sleep on (<0: no connection).
bool xConnection_readyToSleep(const X11Window& window, int* descriptor);
// Where no window manager runs, nobody answers a request for full screen:
// the window is moved over its monitor itself.
void xConnection_coverWhereUnmanaged(const X11Window& window, const NativeRect& monitor);
// The window's top left corner moved to x, y of the screen, with no wait
// for the window manager's answer: SDL learns the place from the event that
// follows, where its own move would poll for it in steps of 10 ms.
void xConnection_moveTo(const X11Window& window, int x, int y);
// The window's icon for the desktop (_NET_WM_ICON), at every size it has.
void xConnection_setIcon(const X11Window& window, const IconResource& icon);
// Why the X display of that name could not be opened: no server answers
// there, or the server has no screen of the number the name gives (`screens`
// gets how many it has), or something else (the server answers now).
enum class DisplayTrouble { NO_SERVER, NO_SUCH_SCREEN, OTHER };
DisplayTrouble xConnection_whyNoDisplay(const char* displayName, int* screens);
// Why the X display of that name opens no OpenGL window, where it is the
// display's lack of GLX; false where the display cannot be reached at all.
bool xConnection_whyNoWindow(const char* displayName, std::string* why);

// ---- x11/present_thread.cpp ----
// A scaled window's pictures put on the screen by a thread of its own, over
// an X connection of its own: scaling costs a software renderer every pixel
// of the monitor, more than the program's tick, and the program's thread
// never waits for it. The program's thread hands over its picture and the
// layer's parts as plain pixels, the next one while the thread shows the
// last. One window at a time; it refuses a window where it cannot present,
// and the next presenter is asked.
// With a GL context of the thread's own, blitting:
ScreenPresenter& presentThread_presenter();
// On the processor, into an X image put on the window, with no GL
// (x11/cpu_present.cpp): only where the program's OpenGL is a software
// renderer (and the tests' back end does not ask for GL).
ScreenPresenter& presentThread_cpuPresenter();

// ---- x11/x11_state.cpp ----
// The room back to its start, for the tests: the desktop's mode given back
// where it is still held, the mode's own X connection closed, the watcher let
// go, the visuals forgotten; the signal handlers stay armed for the process.
void x11State_reset();
