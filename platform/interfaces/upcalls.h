// The only calls that go up from the back ends (sdl/, x11/) and the drawing
// (ui/) into the Win32 rules. Everything else goes down: the Win32 rules
// call the back ends through sdl_backend.h, x11_backend.h and ui_backend.h.
// Beside these, a room below may ask what any program of the layer may ask
// (platform/include): the offscreen framebuffer and the overlay ask
// wglGetCurrentContext which context is current.
#pragma once

#include "handles.h"

#include <string>

// ---- from sdl/events.cpp: SDL's events, in the layer's terms ----

// What happened to a native window (win32/window.cpp); OTHER: something
// else came in (the menu bar may show it), of no window or of this one.
struct WindowChange {
    enum Kind {
        EXPOSED,
        RESIZED,
        MINIMIZED,
        RESTORED,
        MAXIMIZED,
        CLOSE,
        FOCUS_GAINED,
        FOCUS_LOST,
        POINTER_LEFT,
        OTHER
    };
    Kind kind = EXPOSED;
    NativeWindow window = nullptr;
    int width = 0, height = 0;  // RESIZED: the new size
};
void window_changed(const WindowChange& change);

// The pointer over a native window (win32/window.cpp): moved to x, y of the
// window's pixels, a button pressed or released (0 the left, 1 the right, 2
// the middle one, -1 another), or the wheel turned x steps to the right and
// y away from the player.
struct PointerChange {
    enum Kind { MOVED, PRESSED, RELEASED, WHEEL };
    Kind kind = MOVED;
    NativeWindow window = nullptr;
    int x = 0, y = 0;
    int button = -1;
};
void window_pointer(const PointerChange& change);

// A key pressed or released in a native window (win32/keyboard.cpp), as its
// Windows virtual-key code: 0 for a key the layer has no code for.
struct KeyStroke {
    NativeWindow window = nullptr;
    UINT virtualKey = 0;
    bool down = false;
    bool repeat = false;  // held down: the keyboard's own repeat
    bool alt = false;     // Alt held
    bool ctrl = false;    // Ctrl held
};
void keyboard_stroke(const KeyStroke& stroke);

// ---- from x11/ ----

// The X window under a window, and its connection (win32/window.cpp).
X11Window window_x11(HWND window);

// ---- from ui/: what the menu bar, a dialog and a box show, and what the
// pointer does on them ----

// win32/menu.cpp
const MenuTracking& menu_tracking();
// Whether the window's bar alone is over its picture: it has a menu, and no
// dialog, box or list is over it, nor is the menu tracking the keyboard or
// the pointer on it.
bool menu_barAlone(HWND window);
// The list of the title highlighted or open (the window menu's included).
const MenuPopup& menu_trackedPopup();
// A text as shown, without the "&", and where its underlined letter is (-1
// for none).
std::string menu_shownText(const char* text, int* underlined = nullptr);
void menu_clickTitle(HWND window, int popup);
void menu_pointTitle(HWND window, int popup);
void menu_pointItem(HWND window, int item);  // -1: on no item
void menu_releaseOnItem(HWND window, int item);
void menu_cancel(HWND window);  // the activation left, or a click elsewhere: the menu closes

// win32/dialog.cpp
Dialog* dialog_of(HWND window);                                          // null: no live dialog
bool dialog_isButton(const DialogControlResource& control, DWORD type);  // BS_ type
void dialog_clickButton(HWND dialog, int id);  // what a click on the button does
void dialog_clickClose(HWND dialog);           // and one on the close box

// win32/message_box.cpp: a box the layer draws in its host's window.
struct MessageBoxShown {
    HWND host = nullptr;
    std::string caption;
    std::string text;
    UINT type = 0;
    bool ended = false;
    bool drawn = false;
    RECT frame{};  // where it was last drawn, in the program's pixels from the window's top-left
};
const MessageBoxShown* messageBox_shownIn(HWND host);   // the newest open there, or null
void messageBox_pressOK(HWND host);                     // what a click on its OK does
void messageBox_drawnAt(HWND host, const RECT& frame);  // the newest open there was drawn there

// ---- from x11/: why something failed where only stderr can say it ----
// One line on stderr, after the program's name (win32/module.cpp).
void module_reportFailure(const char* format, ...) __attribute__((format(printf, 1, 2)));
