// What the layer's files share among themselves: the objects behind the
// Win32 handles and the few calls one file makes into another. Each file
// keeps its own prefix: the Win32 services of win32/ (module_, window_,
// queue_, timer_, keyboard_, menu_, gdi_, wgl_, dialog_, messageBox_,
// ddraw_, xinput_, and entry_ for the layer's options), the SDL back end of
// sdl/ (video_, events_, keymap_, and sdlWindow_, sdlContext_, offscreen_,
// sdlBox_ and sdlController_ for the windows, the GL contexts, their offscreen
// framebuffers, the message boxes and the game controllers), the X11 back end
// of x11/ (visuals_, desktopMode_,
// signals_, watcher_) and the UI of ui/ (overlay_, and menu_ and dialog_ for
// the menu bar and the dialog drawn). A win32/ file holds the Win32 rules and
// asks the back ends for the rest in their own terms (an SDL_Window*, an
// SDL_DisplayMode).
#pragma once

#include "platform/resources.h"
#include "platform/win32.h"

// The UI room (ui/) is built without SDL's headers: to it the records' SDL
// handles are opaque, and the SDL room's calls are not there.
#ifndef PLATFORM_WITHOUT_SDL
#include <SDL.h>
#else
struct SDL_Window;
typedef void* SDL_GLContext;
#endif

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

struct PlatformModule {};
struct PlatformCursor {};

struct MenuItem {
    std::string text;
    UINT command;
    UINT state;  // MF_CHECKED or MF_UNCHECKED, and MF_GRAYED
};

struct MenuPopup {
    std::string text;
    std::vector<MenuItem> items;
};

struct PlatformMenu {
    std::vector<MenuPopup> popups;
};

// The window menu (Restore, Move, Size, Minimize, Maximize, Close) of a
// window with WS_SYSMENU, which the keyboard reaches left of the first title.
constexpr int WINDOW_MENU = -1;

// Where a window's menu bar is: inactive, a title highlighted with nothing
// dropped down, or a title's list open (with one item highlighted, or none).
struct MenuTracking {
    enum Mode { NONE, BAR, LIST };
    HWND window = nullptr;
    Mode mode = NONE;
    int popup = 0;         // the title highlighted or open; WINDOW_MENU: the window's own
    int item = -1;         // the list's item highlighted; -1 none
    bool looping = false;  // the menu's loop runs
};

struct PlatformPalette {
    std::vector<PALETTEENTRY> entries;
};

struct PlatformDeviceContext {
    HWND window = nullptr;  // null for a device context over a described format
    int pixelFormat = 0;    // 1-based index into the display's formats; 0 = none yet
    bool described = false;
    PIXELFORMATDESCRIPTOR description{};  // for a described device context only
    HPALETTE palette = nullptr;
};

// A framebuffer object that stands for a window's own framebuffer, in the
// context it was made in (OpenGL names; 0 where none).
struct Offscreen {
    unsigned framebuffer = 0;
    unsigned colour = 0;                     // a texture, drawn scaled onto the window at each swap
    unsigned depthStencil = 0, stencil = 0;  // renderbuffers
    int width = 0, height = 0;
    // The picture being shown: copied from the colour buffer as a present
    // starts, and drawn onto the window in bands over as many swaps as the
    // present needs (wgl.cpp paces them).
    unsigned shown = 0;
    bool inUse = false;  // bound for the program; not where the window is the picture's size
    int bands = 1, nextBand = 0;  // nextBand > 0: a present is under way
    uint64_t nextPresentDue = 0;  // nanoseconds of the steady clock
    uint64_t presentCost = 0;     // of the present under way, so far
};

struct PlatformGLContext {
    SDL_GLContext sdl = nullptr;
    int pixelFormat = 0;  // a context is only made current on a DC of its format
    Offscreen offscreen;  // made once the context is current on a scaled window
};

struct Dialog {
    const DialogResource* resource = nullptr;
    DLGPROC proc = nullptr;
    HWND host = nullptr;            // the window with the SDL window it is drawn in
    HWND previousDialog = nullptr;  // what the host showed before this one
    std::vector<HWND> controls;     // in template order, control i from resource->controls[i]
    bool ended = false;
    INT_PTR result = 0;
    bool drawn = false;  // the frame and the screen below are known
    RECT frame{};        // both from the top-left of the owner's client area
    RECT screen{};
};

struct PlatformWindow {
    WNDPROC proc = nullptr;
    std::string title;
    DWORD style = 0;
    HWND owner = nullptr;
    SDL_Window* sdl = nullptr;  // null for a dialog, which lives in its owner's window
    HMENU menu = nullptr;
    int width = 0, height = 0;  // native (outer) size
    bool visible = false;
    bool enabled = true;
    bool minimized = false;
    bool invalid = false;  // has an update region
    bool destroying = false;
    // The window stands for a screen of its own: the program draws into an
    // offscreen framebuffer of the window's size (width, height above, which
    // the SDL window's own size no longer changes), and each swap shows it
    // scaled over the whole monitor.
    bool scaled = false;
    PlatformDeviceContext dc;
    Dialog* dialog = nullptr;   // set for a dialog window
    HWND openDialog = nullptr;  // the modal dialog shown over this window
};

// Whether a handle is one the service made and has not let go of yet: looked
// up among the live ones before anything of it is read, since one that is
// gone points at freed memory.
template <typename Handle>
bool handle_isLive(const std::vector<Handle>& live, Handle handle) {
    return handle && std::find(live.begin(), live.end(), handle) != live.end();
}

// ---- win32/entry.cpp ----
// How the game's exclusive full screen is shown: scaled over the monitor at
// its own mode (the default), in a framed window, or in a real display mode.
enum class ScreenKind { scaled, window, modeSwitch };
struct LayerOptions {
    ScreenKind screen = ScreenKind::scaled;
    bool integerScale = false;  // whole factors only, nearest texels
    int display = -1;           // the monitor's index; <0: the one the pointer is on
};
// The options read off the command line; the tests set them directly.
LayerOptions& entry_options();

// ---- win32/module.cpp ----
HINSTANCE module_instance();
// Why a call failed, where the program cannot say it: one line on stderr,
// after the program's name.
void module_reportFailure(const char* format, ...) __attribute__((format(printf, 1, 2)));
const char* module_displayName();  // the X display asked for, as DISPLAY names it
const MenuResource* module_findMenu(HINSTANCE instance, LPCSTR name);
const DialogResource* module_findDialog(HINSTANCE instance, LPCSTR name);

#ifndef PLATFORM_WITHOUT_SDL
// ---- sdl/video.cpp ----
void video_init();  // SDL's video, once, with the layer's hints
// Says why no window could be made (stderr, and a box where the display is
// there); flags are those SDL_CreateWindow refused.
void video_reportNoWindow(const char* title, Uint32 flags);
const char* video_error();  // why SDL's last call failed
bool video_isStarted();     // whether video_init started SDL's video
void video_quit();          // SDL let go of whole, at the process's exit

// ---- sdl/events.cpp ----
void events_pump();  // SDL's events to the windows, the keyboard and the overlay
// Sleeps until an event can have arrived or the deadline; returns at once
// when something is already waiting.
void events_waitUntil(std::chrono::steady_clock::time_point deadline);

// ---- sdl/keymap.cpp ----
// The virtual-key code of an SDL key with Num Lock on or off; 0 for a key
// the layer ignores.
UINT keymap_virtualKey(SDL_Scancode scancode, SDL_Keycode keycode, bool numLock);

// ---- sdl/gl_context.cpp ----
// A legacy (compatibility) context on the window's visual, which SDL makes
// current as it creates it; null where SDL cannot create one.
SDL_GLContext sdlContext_create(SDL_Window* window);
// The context current on the window; both null: none current. False where
// SDL refuses.
bool sdlContext_makeCurrent(SDL_Window* window, SDL_GLContext context);
// No waiting for the vertical retrace in the current context's swaps.
void sdlContext_dontWaitForRetrace();
void sdlContext_delete(SDL_GLContext context);
void sdlContext_swap(SDL_Window* window);  // the back buffer to the screen

#endif  // PLATFORM_WITHOUT_SDL

// ---- sdl/offscreen.cpp ----
// Where a scaled window's picture lands on the window, in the window's
// pixels from its top-left corner, and by what factor it is scaled.
struct ScreenPlacement {
    int x = 0, y = 0, width = 0, height = 0;
    float scale = 1;
    int windowWidth = 0, windowHeight = 0;
};
// The largest rectangle of the picture's shape in the window's middle; with
// wholeFactor, the largest whole multiple of the picture's size that fits
// (the picture's own size where none does).
ScreenPlacement offscreen_place(int pictureWidth, int pictureHeight, int windowWidth,
                                int windowHeight, bool wholeFactor);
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
// Waits until OpenGL has drawn everything asked of it.
void offscreen_finish();

#ifndef PLATFORM_WITHOUT_SDL
// ---- sdl/window.cpp ----
// X11's class of the windows made from now on, unless the user set one.
void sdlWindow_setClassName(const char* name);
// A hidden OpenGL window; null, and said why, where SDL cannot make one.
SDL_Window* sdlWindow_create(const char* title, int x, int y, int width, int height,
                             bool resizable);
// A window where the other one is and of its kind, on the given X visual;
// null where SDL cannot make one.
SDL_Window* sdlWindow_createOnVisual(SDL_Window* like, const char* title, int width, int height,
                                     unsigned long visualId);
void sdlWindow_destroy(SDL_Window* window);
void sdlWindow_show(SDL_Window* window);
void sdlWindow_hide(SDL_Window* window);
void sdlWindow_minimize(SDL_Window* window);
void sdlWindow_maximize(SDL_Window* window);
void sdlWindow_restore(SDL_Window* window);
void sdlWindow_raise(SDL_Window* window);  // above the others, with the focus
Uint32 sdlWindow_id(SDL_Window* window);   // the one SDL's window events carry
void sdlWindow_size(SDL_Window* window, int* width, int* height);
bool sdlWindow_isMaximized(SDL_Window* window);
// In full screen in a display mode of its own, not on the desktop's mode.
bool sdlWindow_hasModeOfItsOwn(SDL_Window* window);
// No frame from the window manager from now on.
void sdlWindow_dropBorders(SDL_Window* window);
bool sdlWindow_isFullScreen(SDL_Window* window);  // in its own mode or on the desktop's
// The window full screen in the given mode of its display; false where SDL
// refuses the mode or the full screen.
bool sdlWindow_enterFullScreen(SDL_Window* window, const SDL_DisplayMode& mode);
// Out of full screen; SDL gives its display the desktop's mode back.
void sdlWindow_leaveFullScreen(SDL_Window* window);
// The window over the given part of the screen, raised.
void sdlWindow_cover(SDL_Window* window, int x, int y, int width, int height);
// Full screen over its monitor at the monitor's own mode; false where SDL refuses.
bool sdlWindow_enterDesktopFullScreen(SDL_Window* window);
int sdlWindow_refreshRate(SDL_Window* window);  // of its display's mode; 0 where unknown
void sdlWindow_drawableSize(SDL_Window* window, int* width, int* height);
int sdlWindow_display(SDL_Window* window);  // the window's display's index; <0 where unknown
// The display's modes, in SDL's order: largest first, the deepest of a size first.
std::vector<SDL_DisplayMode> sdlWindow_modesOfDisplay(int display);
bool sdlWindow_currentModeOfDisplay(int display, SDL_DisplayMode* mode);
int sdlWindow_bitsPerPixel(const SDL_DisplayMode& mode);

// ---- sdl/message_box.cpp ----
// SDL's modal box over the parent (or none), with the icon of the MB_ICON
// type and one OK button, which Enter and Escape press too; false where no
// box could be shown.
bool sdlBox_show(SDL_Window* parent, UINT type, const char* title, const char* text);

// ---- sdl/game_controller.cpp ----
// What a game controller's controls read, in SDL's terms: a bit
// (1 << SDL_GameControllerButton) for each button held, and each axis in
// SDL_GameControllerAxis order and SDL's range (a stick's y grows downward,
// a trigger runs from 0 to 32767).
struct ControllerReading {
    uint32_t buttons;
    int16_t axes[SDL_CONTROLLER_AXIS_MAX];
};
// The game controllers connected, by SDL's instance id, in the order they
// came: SDL's game controllers start at the first call, and every call takes
// in the pads plugged in and pulled out since the last. Empty where SDL's
// game controllers cannot start.
const std::vector<SDL_JoystickID>& sdlController_connected();
// The controls of one of them, as they are now; false where it is gone.
bool sdlController_read(SDL_JoystickID id, ControllerReading* reading);
#endif  // PLATFORM_WITHOUT_SDL

// ---- win32/window.cpp ----
// Moves the activation, as the X server's focus event does.
void window_activate(HWND window);
constexpr int MENU_BAR_HEIGHT = 19;  // font of 13 px and 3 px padding above and below
bool window_isAlive(HWND window);
#ifndef PLATFORM_WITHOUT_SDL
HWND window_fromSDL(Uint32 windowId);
#endif
const std::vector<HWND>& window_all();
// A window without an SDL window of its own: a dialog or one of its controls.
HWND window_createDrawn(HWND owner, const std::string& title, DWORD style, WNDPROC proc);
#ifndef PLATFORM_WITHOUT_SDL
void window_handleEvent(const SDL_WindowEvent& event);
#endif
int window_clientHeight(HWND window);
// Before the window takes the whole screen in a mode of its own: from then on
// no window manager decorates it (some would keep a title bar over the picture).
void window_dropFrame(HWND window);
// Replaces the still-hidden SDL window by one on the given X visual.
bool window_recreateOnVisual(HWND window, unsigned long visualId);

// ---- win32/queue.cpp ----
uint64_t queue_now();  // milliseconds of a monotonic clock (or the tests' clock)
using QueueClock = uint64_t (*)();
void queue_setClock(QueueClock clock);  // null: the monotonic clock again
void queue_postInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void queue_forgetWindow(HWND window);

// ---- win32/timer.cpp ----
bool timer_take(HWND filter, UINT filterMin, UINT filterMax, bool remove, MSG* msg);
uint64_t timer_nextDue();  // UINT64_MAX when no timer runs
void timer_forgetWindow(HWND window);

// ---- win32/keyboard.cpp ----
#ifndef PLATFORM_WITHOUT_SDL
void keyboard_handleEvent(const SDL_KeyboardEvent& event);
#endif

// ---- win32/menu.cpp ----
HMENU menu_fromResource(const MenuResource* resource);
void menu_destroy(HMENU menu);
void menu_choose(HWND window, UINT command);
// A text's access key from its "&", upper case; 0 for none. The text as shown,
// without the "&", and where its underlined letter is (-1 for none).
char menu_accessKey(const char* text);
std::string menu_shownText(const char* text, int* underlined = nullptr);
const MenuTracking& menu_tracking();
// The list of the title highlighted or open (the window menu's included).
const MenuPopup& menu_trackedPopup();
// WM_SYSCOMMAND's SC_KEYMENU (key 0: Alt or F10 alone; else the letter typed
// with Alt) and SC_MOUSEMENU: the bar becomes active, and the menu's loop
// runs until it is left.
void menu_systemCommand(HWND window, WPARAM command, LPARAM key);
void menu_handleKey(HWND window, UINT virtualKey);  // a key pressed while the menu is active
// What the pointer does on the bar and the open list.
void menu_clickTitle(HWND window, int popup);
void menu_pointTitle(HWND window, int popup);
void menu_pointItem(HWND window, int item);  // -1: on no item
void menu_releaseOnItem(HWND window, int item);
void menu_cancel(HWND window);  // the activation left, or a click elsewhere: the menu closes

// ---- win32/gdi.cpp ----
bool gdi_isLive(HDC dc);  // a described one, or the one of a live window
// A device context over a described pixel format, with no window.
HDC gdi_createDescribedDC(const PIXELFORMATDESCRIPTOR& description);
void gdi_deleteDescribedDC(HDC dc);
void gdi_unselectPalette(HPALETTE palette);

// ---- win32/wgl.cpp ----
void wgl_windowGone(HWND window);
// The layer's parts of the window (menu bar, dialog) into the back buffer,
// with a context current on it; SwapBuffers draws them before it swaps.
void wgl_drawLayerParts(HDC dc);
// Whether the window can be scaled: the context current on it (or, with none
// current there, a fresh one on it) draws into framebuffer objects.
bool wgl_canScale(HWND window);
// The window scaled or shown as it is from now on, with the current
// context's offscreen framebuffer made and bound, or let go; false where it
// cannot be made, and the window is left unscaled.
bool wgl_setScaled(HWND window, bool scaled);

// ---- win32/dialog.cpp ----
Dialog* dialog_of(HWND window);  // null for a window that is no live dialog
bool dialog_isButton(const DialogControlResource& control, DWORD type);  // BS_ type
bool dialog_handleKey(HWND dialog, UINT virtualKey);
void dialog_forget(HWND dialog);
HWND dialog_create(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc);
void dialog_clickButton(HWND dialog, int id);  // what a click on the button does
void dialog_clickClose(HWND dialog);           // and one on the close box
bool dialog_ended(HWND dialog, INT_PTR* result);

// ---- win32/message_box.cpp ----
// While a native box of the program's own is up, the focus it takes stays in
// the program: the game's window is not deactivated away from the screen.
bool messageBox_isShowing();
// A box the layer draws in its host's window.
struct MessageBoxShown {
    HWND host = nullptr;
    std::string caption;
    std::string text;
    UINT type = 0;
    bool ended = false;
};
const MessageBoxShown* messageBox_shownIn(HWND host);  // the newest open there, or null
void messageBox_pressOK(HWND host);                    // what a click on its OK does
// While a hook is set, a box asked for calls it instead of showing.
using MessageBoxHook = int (*)(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
void messageBox_setHook(MessageBoxHook hook);

// ---- win32/ddraw.cpp ----
void ddraw_windowGone(HWND window);
bool ddraw_holds(HWND window);  // the window holds the display in the game's mode

// ---- the layer back to its state at start, for the tests (testing.cpp) ----
// Each service lets go of what it holds, at the end of its own file.
void window_reset();   // destroys every window, dialogs and menus with them
void wgl_reset();      // deletes every rendering context
void gdi_reset();      // deletes every described device context
void palette_reset();  // deletes every palette
void timer_reset();    // kills every timer, the windowless ones too
void menu_reset();     // forgets a menu asked to open from the keyboard
void queue_reset();    // empties the queue, SDL's events and a pending quit included
// While the game is away from the screen: the desktop's own mode back, and
// the game's mode again. Each does nothing where what it would set is in
// force already; both do nothing while no DirectDraw mode is held.
void ddraw_restoreDesktopMode();
bool ddraw_reapplyGameMode();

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
// put back where the game lets it go, with the signal handlers and the
// watcher armed to put it back too.
enum class DesktopTake { TAKEN, NO_SUCH_MODE, HELD_ELSEWHERE, FAILED };
struct DesktopRect {
    int x = 0, y = 0, width = 0, height = 0;
};
// Whether another copy of the program holds the display's mode now.
bool desktopMode_heldElsewhere();
// Where the primary output's top left is on the X screen; false where the
// display cannot tell.
bool desktopMode_primaryOrigin(int* x, int* y);
// Sets width x height on the output under the window's middle (the primary
// output's where the window is on none); `rect` gets the output's place on
// the screen, `sizes` the sizes it has where it has no width x height mode.
DesktopTake desktopMode_take(HWND window, int width, int height, DesktopRect* rect,
                             std::string* sizes);
// Puts the desktop's setting back where it is not in force, and lets the
// mode go; does nothing while the game does not hold its mode.
void desktopMode_putBack();
// Around a stop (Ctrl+Z), from the signal handler.
void desktopMode_beforeStop();
void desktopMode_afterContinue();
// Takes a window off the screen before it is destroyed.
void desktopMode_withdraw(HWND window);

// ---- x11/signals.cpp ----
// Fatal signals and a lost X display call giveDesktopBack before the process
// ends as it would have; a stop calls the other two before and after.
void signals_arm(void (*giveDesktopBack)(), void (*desktopBeforeStop)(),
                 void (*gameModeAfterContinue)());

// ---- x11/desktop_watcher.cpp ----
// Tells the process that gives the desktop its setting back after a game
// that could not (started at the first call; said on stderr where it cannot
// start) the desktop's last setting, or "released\n" once it is back.
void watcher_tell(const char* displayName, const std::string& text);
