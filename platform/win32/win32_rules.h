// What the Win32 rule files (win32/) call of one another, each under its
// file's prefix. They call the back ends down through the interfaces of
// platform/interfaces/, and are called up from them through upcalls.h alone.
#pragma once

#include "interfaces/handles.h"
#include "interfaces/presenter.h"
#include "interfaces/sdl_backend.h"
#include "interfaces/ui_backend.h"
#include "interfaces/upcalls.h"
#include "interfaces/wayland_backend.h"
#include "interfaces/x11_backend.h"

#include <cstdint>
#include <string>
#include <vector>

// ---- win32/entry.cpp ----
// How the game's exclusive full screen is shown: scaled over the monitor at
// its own mode (the default), in a framed window, or in a real display mode.
enum class ScreenKind { scaled, window, modeSwitch };
// Which of the desktop's display systems the game runs on: Wayland where
// WAYLAND_DISPLAY names a compositor that answers, else X11; or the one the
// player forces.
enum class DisplaySystem { chosen, x11, wayland };
struct LayerOptions {
    ScreenKind screen = ScreenKind::scaled;
    DisplaySystem system = DisplaySystem::chosen;
    bool integerScale = false;  // whole factors only, nearest texels
    int display = -1;           // the monitor's index; <0: the one the pointer is on
    bool displayKept = false;   // the display is the last game's, not the command line's
    NativeRect window;          // the window's place and size on the desktop; width 0: none
};
// The options the program started with (the screen's choices kept from the
// last game, then the command line's), the window's place as it goes on;
// the tests set them directly.
LayerOptions& entry_options();
// Ends the program as for a bad command line: --display asked for a monitor
// past the count the display has.
[[noreturn]] void entry_refuseMonitor(int asked, int count);

// ---- win32/settings.cpp ----
// The screen's choices kept between games, in screen.conf of the player's
// config folder ($XDG_CONFIG_HOME/quorvax, by default ~/.config/quorvax).
// A file's text read onto `options`; false with why where it is not one of
// ours, and `options` is left as it was.
bool settings_parse(const std::string& text, LayerOptions* options, std::string* why);
std::string settings_format(const LayerOptions& options);
std::string settings_path();  // empty where there is no config folder
// The choices the last game left, or the defaults where there are none or
// the file is not ours (said in one line on stderr). From then on the
// program keeps its own choices with settings_save.
LayerOptions settings_load();
// Writes the choices in one step (a temporary file put in the file's
// place); nothing where the program did not start from the file.
void settings_save(const LayerOptions& options);

// ---- win32/module.cpp ----
HINSTANCE module_instance();
const char* module_displayName();  // the X display asked for, as DISPLAY names it
bool module_onWayland();           // whether the video started is SDL's Wayland driver
const char* module_version();      // the program's version, from its resources; null: none
// SDL's video started, once, and said why where it cannot start; false then.
bool module_startVideo();
const MenuResource* module_findMenu(HINSTANCE instance, LPCSTR name);
const DialogResource* module_findDialog(HINSTANCE instance, LPCSTR name);

// ---- win32/window.cpp ----
// Moves the activation, as the X server's focus event does.
void window_activate(HWND window);
bool window_isAlive(HWND window);
HWND window_fromNative(NativeWindow native);
const std::vector<HWND>& window_all();
// A window without a native window of its own: a dialog or one of its controls.
HWND window_createDrawn(HWND owner, const std::string& title, DWORD style, WNDPROC proc);
int window_clientHeight(HWND window);
// Before the window takes the whole screen in a mode of its own: from then on
// no window manager decorates it (some would keep a title bar over the picture).
void window_dropFrame(HWND window);
// The window's size is now that, as the player or the layer made it: the
// program hears it in WM_SIZE and paints the whole window again.
void window_resized(HWND window, int width, int height);
// Replaces the still-hidden native window by one on the given X visual.
bool window_recreateOnVisual(HWND window, unsigned long visualId);
// The same, on a config of the format's bits (Wayland's EGL).
bool window_recreateWithBits(HWND window, const PIXELFORMATDESCRIPTOR& format);

// ---- win32/queue.cpp ----
uint64_t queue_now();  // milliseconds of the harness's clock (interfaces/harness.h)
void queue_postInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void queue_forgetWindow(HWND window);

// ---- win32/timer.cpp ----
bool timer_take(HWND filter, UINT filterMin, UINT filterMax, bool remove, MSG* msg);
uint64_t timer_nextDue();  // UINT64_MAX when no timer runs
// The layer held the thread from `since` (queue_now()) to now, for the
// program's sake: the timers' schedules move on by that time, so that no
// tick falls in it and none is lost.
void timer_holdSince(uint64_t since);
void timer_forgetWindow(HWND window);

// ---- win32/menu.cpp ----
HMENU menu_fromResource(const MenuResource* resource);
void menu_destroy(HMENU menu);
// A text's access key from its "&", upper case; 0 for none.
char menu_accessKey(const char* text);
// WM_SYSCOMMAND's SC_KEYMENU (key 0: Alt or F10 alone; else the letter typed
// with Alt) and SC_MOUSEMENU: the bar becomes active, and the menu's loop
// runs until it is left.
void menu_systemCommand(HWND window, WPARAM command, LPARAM key);

// ---- win32/gdi.cpp ----
bool gdi_isLive(HDC dc);  // a described one, or the one of a live window
// A window's format `index` (0-based), with at least `parts` of it described.
const PIXELFORMATDESCRIPTOR& gdi_formatDescription(HWND window, int index,
                                                   unsigned parts = FORMAT_ALL);
void gdi_unselectPalette(HPALETTE palette);

// ---- win32/wgl.cpp ----
void wgl_windowGone(HWND window);
// The layer's parts of the window (menu bar, dialog) into the back buffer,
// with a context current on it; SwapBuffers draws them before it swaps.
void wgl_drawLayerParts(HDC dc);
// A box comes up over a frame the program is still drawing in the window:
// the frame is set aside, and the frames drawn while the box is up start
// where the last whole one ended. The context whose frame was set aside;
// null where none was.
HGLRC wgl_setFrameAside(HWND window, FrameAside* aside);
// The box is gone: the frame set aside goes on, where its context is still
// the one current on the window.
void wgl_resumeFrame(HWND window, HGLRC context, const FrameAside& aside);
// Whether the window can be scaled: the context current on it (or, with none
// current there, a fresh one on it) draws into framebuffer objects.
bool wgl_canScale(HWND window);
// The window scaled or shown as it is from now on, with the current
// context's offscreen framebuffer made and bound, or let go; false where it
// cannot be made, and the window is left unscaled.
bool wgl_setScaled(HWND window, bool scaled);

// ---- win32/scaled_screen.cpp ----
// The largest rectangle of the picture's shape in the window's middle; with
// wholeFactor, the largest whole multiple of the picture's size that fits
// (the picture's own size where none does).
ScreenPlacement scaledScreen_place(int pictureWidth, int pictureHeight, int windowWidth,
                                   int windowHeight, bool wholeFactor);
// What the context, current on the DC's window, draws into from now on: the
// offscreen framebuffer where the window is scaled (made at its first use),
// else the window's own; false where the framebuffer cannot be made.
bool scaledScreen_bindDrawTarget(HDC dc, HGLRC context);
// SwapBuffers of a scaled window whose offscreen framebuffer is made in the
// context current on it: the picture presented, or handed over to be.
void scaledScreen_swap(HDC dc, HGLRC context);
// The window's end has begun: whatever presents on it stops meanwhile.
void scaledScreen_windowEnding(HWND window);
// Whatever presents on the window's native window stops, before that goes
// or this thread draws on it.
void scaledScreen_stop(HWND window);
void scaledScreen_forgetContext(HGLRC context);  // before the context is deleted
// A point of the window's pixels in those of the parts handed over, where
// the presenter shows them at a density of their own; else left as it is.
void scaledScreen_pointerToParts(HWND window, int* x, int* y);

// ---- win32/context_present.cpp ----
// The program's own thread presenting, in its current context.
ScreenPresenter& contextPresent_presenter();

// ---- win32/dialog.cpp ----
void dialog_forget(HWND dialog);
HWND dialog_create(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc);

// ---- win32/message_box.cpp ----
// While a native box of the program's own is up, the focus it takes stays in
// the program: the game's window is not deactivated away from the screen.
bool messageBox_isShowing();

// ---- win32/ddraw.cpp ----
void ddraw_windowGone(HWND window);
bool ddraw_holds(HWND window);  // the window holds the display in the game's mode
// Alt+Enter or F11 in the window: the program's full screen switched to a
// window of the desktop or back, without the program's knowing but by the
// WM_SIZE of the new size. False where the window shows no full screen.
bool ddraw_switchScreen(HWND window);
// The window's end has begun: the screen's choices kept for the next game.
void ddraw_windowEnding(HWND window);

// While the game is away from the screen: the desktop's own mode back, and
// the game's mode again. Each does nothing where what it would set is in
// force already; both do nothing while no DirectDraw mode is held.
void ddraw_restoreDesktopMode();
bool ddraw_reapplyGameMode();
