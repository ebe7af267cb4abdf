// What the layer's files share among themselves: the objects behind the
// Win32 handles and the few calls one file makes into another. Each file
// keeps its own prefix: the Win32 services of win32/ (module_, window_,
// queue_, timer_, keyboard_, menu_, gdi_, wgl_, dialog_, messageBox_,
// ddraw_), the SDL back end of sdl/ (video_, events_, keymap_, and
// sdlWindow_, sdlContext_ and sdlBox_ for the windows, the GL contexts and
// the message boxes), the X11 back end of x11/ (visuals_, desktopMode_,
// signals_, watcher_) and the UI of ui/ (overlay_, and menu_ and dialog_ for
// the menu bar and the dialog drawn). A win32/ file holds the Win32 rules and
// asks the back ends for the rest in their own terms (an SDL_Window*, an
// SDL_DisplayMode).
#pragma once

#include "platform/resources.h"
#include "platform/win32.h"

#include <SDL.h>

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

struct PlatformGLContext {
    SDL_GLContext sdl = nullptr;
    int pixelFormat = 0;  // a context is only made current on a DC of its format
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

// ---- win32/module.cpp ----
HINSTANCE module_instance();
// Why a call failed, where the program cannot say it: one line on stderr,
// after the program's name.
void module_reportFailure(const char* format, ...) __attribute__((format(printf, 1, 2)));
const char* module_displayName();  // the X display asked for, as DISPLAY names it
const MenuResource* module_findMenu(HINSTANCE instance, LPCSTR name);
const DialogResource* module_findDialog(HINSTANCE instance, LPCSTR name);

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

// ---- win32/window.cpp ----
// Moves the activation, as the X server's focus event does.
void window_activate(HWND window);
constexpr int MENU_BAR_HEIGHT = 19;  // font of 13 px and 3 px padding above and below
bool window_isAlive(HWND window);
HWND window_fromSDL(Uint32 windowId);
const std::vector<HWND>& window_all();
// A window without an SDL window of its own: a dialog or one of its controls.
HWND window_createDrawn(HWND owner, const std::string& title, DWORD style, WNDPROC proc);
void window_handleEvent(const SDL_WindowEvent& event);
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
void keyboard_handleEvent(const SDL_KeyboardEvent& event);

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

// ---- ui/menu_bar.cpp ----
void menu_drawBar(HWND window);  // inside an ImGui frame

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

// ---- ui/overlay.cpp ----
void overlay_prepareFonts();  // starts building the menu font; the first frame takes it
void overlay_processEvent(const SDL_Event& event);
bool overlay_wantsKeyboard();
void overlay_draw(HWND window);
void overlay_forgetWindow(SDL_Window* window);
void overlay_forgetContext(HGLRC context);  // before the context is deleted

// ---- win32/dialog.cpp ----
Dialog* dialog_of(HWND window);  // null for a window that is no live dialog
bool dialog_isButton(const DialogControlResource& control, DWORD type);  // BS_ type
bool dialog_handleKey(HWND dialog, UINT virtualKey);
void dialog_forget(HWND dialog);
HWND dialog_create(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc);
void dialog_clickButton(HWND dialog, int id);  // what a click on the button does
void dialog_clickClose(HWND dialog);           // and one on the close box
bool dialog_ended(HWND dialog, INT_PTR* result);

// ---- ui/dialog_view.cpp ----
void dialog_draw(HWND owner);  // inside an ImGui frame

// ---- ui/message_box_view.cpp ----
void messageBox_draw(HWND host);  // the box open in the window, inside an ImGui frame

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
// The desktop's screen setting: recorded once, before the game's first mode
// switch, with the signal handlers and the watcher armed to put it back.
void desktopMode_record();
// Puts it back where it is not in force; does nothing before it is recorded.
void desktopMode_putBack();
// Takes a full-screen window off the screen, so that SDL does not wait for
// it to leave full screen as it goes.
void desktopMode_withdraw(HWND window);

// ---- x11/signals.cpp ----
// Fatal signals and a lost X display call giveDesktopBack before the process
// ends as it would have.
void signals_arm(void (*giveDesktopBack)());

// ---- x11/desktop_watcher.cpp ----
struct ScreenSetting;
// Starts the process that gives the desktop its setting back after a game
// that could not; false (said on stderr) where it cannot start.
bool watcher_start(const char* displayName, const ScreenSetting& desktop);
