// Everything the Win32 rule files keep between calls, in one record: one
// member per file, each field with its value at start, so that Win32State{}
// is the rules as the process starts them. Each file reads and writes only
// its own member.
#pragma once

#include "platform/xinput.h"
#include "win32/win32_rules.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

// ---- win32/window.cpp ----
struct WindowClass {
    std::string name;
    WNDCLASSA fields;
    LPCSTR menuName;  // integer identifier; string names are not kept
};
struct WindowState {
    std::vector<WindowClass> classes;  // kept by the reset, as a process's classes are
    std::vector<HWND> windows;         // in the order they were made
    PlatformCursor arrowCursor;
    HWND activeWindow = nullptr;
    // The activation went to another program and has not come back.
    bool away = false;
    // Alt or F10 pressed in the active window, and no other key since: its
    // release makes the menu bar active.
    WPARAM menuKeyAlone = 0;
};

// ---- win32/keyboard.cpp ----
struct KeyboardState {
    UINT keyTaken = 0;      // the key that switched the screen, until it is released
    bool altTaken = false;  // Alt went with it: its release opens no menu
};

// ---- win32/timer.cpp ----
struct Timer {
    HWND window;
    UINT_PTR id;
    UINT period;
    uint64_t due;
    bool pending;
    TIMERPROC callback;
};
struct TimerState {
    std::vector<Timer> timers;
    UINT_PTR nextThreadTimerId = 1;
};

// ---- win32/palette.cpp ----
struct PaletteState {
    std::vector<HPALETTE> palettes;
};

// ---- win32/menu.cpp ----
struct MenuState {
    MenuTracking tracking;
    MenuPopup windowMenu;  // built afresh as it opens, for the window's state
};

// ---- win32/ddraw.cpp ----
struct DDrawState {
    // The window that holds the display in the game's mode, and that mode's
    // size; the window keeps the hold while it is minimised and the desktop
    // has its mode back (ddraw_restoreDesktopMode), until it is released or
    // destroyed.
    HWND holder = nullptr;
    int heldWidth = 0, heldHeight = 0;
    HWND scaledWindow = nullptr;  // the window shown scaled over its monitor
    // The window the program shows its full screen in, at the size it set;
    // Alt+Enter and F11 switch it between that and a window of the desktop.
    HWND screenWindow = nullptr;
    int screenWidth = 0, screenHeight = 0;
    bool windowed = false;      // in a window of the desktop now
    bool switchesMode = false;  // its full screen is a display mode of its own, not scaled
    bool exitArmed = false;     // kept by the reset: atexit holds it for the process
};

// ---- win32/entry.cpp ----
struct EntryState {
    LayerOptions options;  // kept by the reset: the command line is the process's
};

// ---- win32/settings.cpp ----
struct SettingsState {
    // The program started from the file, and writes it; a test that reads it
    // (and no other) writes it until the reset.
    bool kept = false;
};

// ---- win32/module.cpp ----
struct ModuleState {
    PlatformModule module;
    const ModuleResources* resources = nullptr;  // kept by the reset: the program's, for good
    std::deque<PlatformIcon> icons;  // kept by the reset: loaded icons are shared for good
    bool videoFailed = false;        // said once, however many calls need the video
};

// ---- win32/xinput.cpp ----
struct XInputUser {
    bool connected = false;
    int controller = -1;  // the back end's id of the pad
    DWORD packet = 0;
    XINPUT_GAMEPAD last{};
};
struct XInputState {
    XInputUser users[XUSER_MAX_COUNT];
};

// ---- win32/queue.cpp ----
struct QueueState {
    std::deque<MSG> posted;
    std::deque<MSG> input;
    bool quitPending = false;
    int quitCode = 0;
};

// ---- win32/message_box.cpp ----
struct MessageBoxState {
    bool showing = false;                // a native box is up
    bool closed = false;                 // one has been, closedAt
    uint64_t closedAt = 0;               // queue_now() when the last native box closed
    std::vector<MessageBoxShown*> open;  // the layer's own boxes, newest last
};

// ---- win32/wgl.cpp ----
struct WglState {
    std::vector<HGLRC> contexts;
    HGLRC currentContext = nullptr;
    HDC currentDC = nullptr;
};

// ---- win32/scaled_screen.cpp ----
// The present on the program's own thread, in bands: one a swap, the next
// at `next`; next > 0 while a present is under way.
struct ScaledScreenBands {
    int count = 1, next = 0;
    uint64_t cost = 0;  // nanoseconds of the present under way, so far
};
struct ScaledScreenState {
    // The context the scaled picture is drawn in: the parts' framebuffer is
    // made in it, and a present under way is of its picture.
    HGLRC context = nullptr;
    // The window presenting scaled, as the presenters know it; asked again
    // where the native window changes, and after every stop.
    PresentTarget target;
    // The context's offscreen framebuffer is bound for the program: not
    // where the window is the picture's size, and drawn into straight.
    bool offscreenBound = false;
    uint64_t nextPresentDue = 0;  // nanoseconds of the steady clock
    ScaledScreenBands bands;
    // The layer's parts, drawn at the window's own pixels into a framebuffer
    // of their own for a presenter that takes pixels; made in `context` at
    // its first use, none where it could not be made at that size.
    Offscreen parts;
    int partsWidth = 0, partsHeight = 0;  // the size it was made or tried at
    // The window's pixels the parts were last handed over for: the pointer
    // comes in those, and goes to the parts in theirs.
    int partsOfWidth = 0, partsOfHeight = 0;
};

struct Win32State {
    WindowState window;
    KeyboardState keyboard;
    TimerState timer;
    PaletteState palette;
    MenuState menu;
    DDrawState ddraw;
    EntryState entry;
    SettingsState settings;
    ModuleState module;
    XInputState xinput;
    QueueState queue;
    MessageBoxState messageBox;
    WglState wgl;
    ScaledScreenState scaledScreen;
};

Win32State& win32State();

// The rules back to their start for the tests (testing/testing.cpp): every
// window destroyed, newest first, through DestroyWindow so that their
// procedures see WM_DESTROY (dialogs and menus go with them), every
// rendering context deleted (nothing current after), every palette deleted,
// SDL's events still queued dropped, then a fresh record. What the process
// keeps for its whole life stays: the registered classes, the command line's
// options, the program's resources, and the exit handler registered once.
void win32State_reset();
