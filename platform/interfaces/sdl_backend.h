// What the Win32 rules ask of SDL (sdl/): its video, its events, native
// windows, OpenGL contexts on them, the offscreen framebuffer of a scaled
// window, SDL's own message box and the game controllers. In the layer's
// terms only: a native window and a context are opaque handles (handles.h),
// and SDL's events come up as the calls of upcalls.h.
#pragma once

#include "handles.h"
#include "platform/xinput.h"

#include <chrono>
#include <cstdint>
#include <vector>

// ---- sdl/video.cpp ----
// SDL's video drivers the layer runs on.
enum class VideoDriver { X11, WAYLAND };
// SDL's video, once, with the layer's hints, on that driver: on X11 the X
// display of that name (as DISPLAY names it), on Wayland the compositor
// WAYLAND_DISPLAY names; false where it cannot start (video_error says why).
bool video_init(const char* displayName, VideoDriver driver);
VideoDriver video_driver();  // the one started; X11 before any
const char* video_error();   // why SDL's last call failed
bool video_isStarted();      // whether video_init started SDL's video
// SDL let go of at the process's exit: whole on X11; on Wayland all but its
// windows and its connection, which the compositor takes back as the
// connection closes (SDL's own teardown waits for the compositor's answers).
void video_quit();

// ---- sdl/events.cpp ----
// SDL's events, each turned into a call of upcalls.h.
void events_pump();
// Sleeps until an event can have arrived, `descriptor` or `alsoWake` (other
// inputs to wake for; <0 none) is readable, or the deadline; returns at once
// when something is already waiting.
void events_waitUntil(std::chrono::steady_clock::time_point deadline, int descriptor,
                      int alsoWake = -1);
// Whether Shift and Caps Lock, as they are now, make letters upper case.
bool events_lettersUpperCase();
// Whether the player's Shift is held now.
bool events_shiftHeld();
// Empties SDL's queue, a pending quit included.
void events_discard();

// ---- sdl/keymap.cpp ----
// The virtual-key code of an SDL key (SDL's scancode and keycode, as plain
// numbers) with Num Lock on or off, as SDL's events get it; 0 for a key the
// layer ignores. For the tests (platform_testing::virtualKeyFor), which name
// no SDL type.
UINT keymap_virtualKeyFor(int sdlScancode, int sdlKeycode, bool numLock);

// ---- sdl/sdl_context.cpp ----
// A legacy (compatibility) context on the window's visual, which SDL makes
// current as it creates it; null where SDL cannot create one.
NativeContext sdlContext_create(NativeWindow window);
// The context current on the window; both null: none current. False where
// SDL refuses.
bool sdlContext_makeCurrent(NativeWindow window, NativeContext context);
// No waiting for the vertical retrace in the current context's swaps.
void sdlContext_dontWaitForRetrace();
void sdlContext_delete(NativeContext context);
void sdlContext_swap(NativeWindow window);  // the back buffer to the screen
// The current context's state at the end of a frame, the next one's start.
void sdlContext_keepFrameStart(FrameStart* start);
// The current frame's state set aside (its attributes on OpenGL's own
// stacks, its matrix in `aside`), and the kept start put in its place.
void sdlContext_setFrameAside(const FrameStart& start, FrameAside* aside);
// The frame set aside given its state back; its viewport and projection
// stay as the frames meanwhile left them, for the window's size now.
void sdlContext_resumeFrame(const FrameAside& aside);

// ---- sdl/offscreen.cpp ----
// The room also replaces glDrawBuffer and glReadBuffer for the whole process,
// with no call of its own: while a framebuffer made by offscreen_make is bound
// in SDL's current context, GL_BACK, GL_FRONT and the other names of a
// window's colour buffers mean that framebuffer's one colour buffer; else
// they go on to OpenGL unchanged. A program of OpenGL 1.1 binds no
// framebuffer itself, and draws and reads a scaled window as its own.
// Whether the current context can draw into framebuffer objects (OpenGL
// 3.0, GL_ARB_framebuffer_object or GL_EXT_framebuffer_object, with
// textures of any size).
bool offscreen_offered();
// Makes the framebuffer in the current context, with the colour, depth and
// stencil bits of the pixel format; false (and nothing made) where OpenGL
// cannot make it whole.
bool offscreen_make(Offscreen* offscreen, int width, int height,
                    const PIXELFORMATDESCRIPTOR& format);
// Draws into it from now on, in the current context; null: into the window's.
void offscreen_bind(const Offscreen* offscreen);
void offscreen_delete(Offscreen* offscreen);  // in the current context
// The picture onto the window's framebuffer (bound from then on), black
// around it, with the current context's state as it was; where `bands`
// is more than one, only the window's rows of band `band` (0 at the top).
// With `asDrawn`, the colour buffer as it is, else the picture taken last.
void offscreen_present(const Offscreen& offscreen, const ScreenPlacement& placement, bool nearest,
                       bool asDrawn, int band = 0, int bands = 1);
// The colour buffer as it is now becomes the picture shown from now on.
void offscreen_takePicture(Offscreen* offscreen);
// The window's own framebuffer, in the current context, cleared to black and
// swapped once, at the window's size now; the context's state and the
// framebuffer bound stay as they were, and no present is counted.
void offscreen_swapWindowBlack(NativeWindow window);
// Waits until OpenGL has drawn everything asked of it.
void offscreen_finish();
// Starts OpenGL on everything asked of it so far, without waiting for it.
void offscreen_flush();
// Rows of the framebuffer, as RGBA with the bottom row first, from x, y of
// its bottom-left; whatever the program set for its own reads stays. Bound
// from then on, or `then` where one is given: the framebuffer drawn next,
// bound in the same call.
void offscreen_read(const Offscreen& from, int x, int y, int width, int height,
                    std::vector<unsigned char>* pixels, const Offscreen* then = nullptr);

// ---- sdl/sdl_window.cpp ----
// X11's class of the windows made from now on, unless the user set one.
void sdlWindow_setClassName(const char* name);
int sdlWindow_monitorCount();
// A hidden OpenGL window, at x, y of the monitor given (<0: the one the
// pointer is on); null where SDL cannot make one (video_error says why).
// With `pixelSized`, the window's drawable has the output's own pixels where
// the compositor scales windows (Wayland at a scale above 1); else it has
// the window's size and the compositor enlarges it.
NativeWindow sdlWindow_create(const char* title, int monitor, int x, int y, int width, int height,
                              bool resizable, bool pixelSized = false);
// A window where the other one is and of its kind, on the given X visual;
// null where SDL cannot make one.
NativeWindow sdlWindow_createOnVisual(NativeWindow like, const char* title, int width, int height,
                                      unsigned long visualId);
// A window where the other one is and of its kind, whose surface SDL makes
// on the EGL config with the colour, alpha, depth and stencil bits and the
// double buffer of `format` (the config SDL takes has that many of each);
// null where SDL cannot make one.
NativeWindow sdlWindow_createWithBits(NativeWindow like, const char* title, int width, int height,
                                      const PIXELFORMATDESCRIPTOR& format);
// On Wayland the caller takes the window off the screen first: SDL's
// teardown of it (taken out of full screen, then hidden, each waiting for
// the compositor's answer) waits for the next window made, or is left to
// the compositor at the process's end.
void sdlWindow_destroy(NativeWindow window);
void sdlWindow_show(NativeWindow window);
void sdlWindow_hide(NativeWindow window);
void sdlWindow_minimize(NativeWindow window);
void sdlWindow_maximize(NativeWindow window);
void sdlWindow_restore(NativeWindow window);
void sdlWindow_raise(NativeWindow window);  // above the others, with the focus
void sdlWindow_size(NativeWindow window, int* width, int* height);
bool sdlWindow_isMaximized(NativeWindow window);
// No frame from the window manager from now on.
void sdlWindow_dropBorders(NativeWindow window);
// Out of full screen; SDL gives its display the desktop's mode back.
void sdlWindow_leaveFullScreen(NativeWindow window);
// The window made the given size, raised.
void sdlWindow_cover(NativeWindow window, int width, int height);
// Full screen over its monitor at the monitor's own mode; false where SDL
// refuses. `monitor` gets the monitor's place on the screen.
bool sdlWindow_enterDesktopFullScreen(NativeWindow window, NativeRect* monitor);
// The window's place on the desktop and its size, frame not counted.
NativeRect sdlWindow_place(NativeWindow window);
// Framed again by the window manager, at the place and size given: centred
// on its monitor where the place is on none of the monitors now.
void sdlWindow_frame(NativeWindow window, const NativeRect& place);
// The size of what the window's context draws on, in pixels, and the refresh
// rate of its display's mode (0 where unknown): what a scaled window's swap
// asks of it, in one question.
void sdlWindow_drawable(NativeWindow window, int* width, int* height, int* refresh);
// The X connection and window under it; both null where SDL cannot tell.
X11Window sdlWindow_x11(NativeWindow window);
// The Wayland connection and surface under it; both null where SDL cannot
// tell or runs on X11.
WaylandWindow sdlWindow_wayland(NativeWindow window);

// ---- sdl/sdl_box.cpp ----
// SDL's modal box over the parent (or none), with the icon of the MB_ICON
// type and one OK button, which Enter and Escape press too; false where no
// box could be shown.
bool sdlBox_show(NativeWindow parent, UINT type, const char* title, const char* text);

// ---- sdl/sdl_controller.cpp ----
// The game controllers connected, by SDL's instance id, in the order they
// came: SDL's game controllers start at the first call, and every call takes
// in the pads plugged in and pulled out since the last. Empty where SDL's
// game controllers cannot start.
const std::vector<int>& sdlController_connected();
// The controls of one of them, as they are now, laid out as XInput's
// gamepad; false where it is gone.
bool sdlController_read(int id, XINPUT_GAMEPAD* pad);

// ---- sdl/sdl_state.cpp ----
// The room back to its start, for the tests: the pads closed and SDL's game
// controllers let go of, the windows destroyed on Wayland torn down; SDL's
// video stays up.
void sdlState_reset();
