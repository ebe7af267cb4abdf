// Window classes and windows. A top-level window is a native window
// (sdl/sdl_window.cpp) holding the menu bar at its top and the client area below;
// a dialog has no native window of its own and is drawn over its owner's.
#include "win32/win32_rules.h"
#include "win32/win32_state.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>

#include <algorithm>

namespace {

WindowState& window_state() { return win32State().window; }

const WindowClass* window_findClass(LPCSTR name) {
    if (!name || IS_INTRESOURCE(name)) {
        return nullptr;
    }
    for (const WindowClass& windowClass : window_state().classes) {
        if (strcasecmp(windowClass.name.c_str(), name) == 0) {
            return &windowClass;
        }
    }
    return nullptr;
}

LPARAM window_clientSize(HWND window) {
    return MAKELPARAM(window->width, window_clientHeight(window));
}

void window_sendSize(HWND window) {
    WPARAM type = window->minimized                                           ? SIZE_MINIMIZED
                  : (window->native && sdlWindow_isMaximized(window->native)) ? SIZE_MAXIMIZED
                                                                              : SIZE_RESTORED;
    SendMessageA(window, WM_SIZE, type, window->minimized ? 0 : window_clientSize(window));
}

// Every top-level window of the program hears that the activation enters or
// leaves it: the native windows and the dialogs drawn in them.
void window_sendActivateApp(bool active) {
    std::vector<HWND> topLevel;
    for (HWND window : window_state().windows) {
        if (window->native || window->dialog) {
            topLevel.push_back(window);
        }
    }
    for (HWND window : topLevel) {
        SendMessageA(window, WM_ACTIVATEAPP, active ? TRUE : FALSE, 0);  // 0: no thread of ours
    }
}

// The desktop shows the window's icon in its task bar and its Alt+Tab, at
// the size it wants of those the icon has.
void window_showIcon(HWND window) {
    if (window->icon && window->icon->resource) {
        xConnection_setIcon(sdlWindow_x11(window->native), *window->icon->resource);
    }
}

// The monitor the player asked for, or the one the pointer is on (-1),
// where the player is looking. A number past the monitors there are is
// refused as any other bad number is: a game on another monitor than the
// one asked for would look like the option ignored.
int window_monitor() {
    int asked = entry_options().display;
    int count = sdlWindow_monitorCount();
    if (asked >= count && count > 0 && entry_options().displayKept) {
        // The last game's monitor, gone since: no fault of this command line.
        module_reportFailure(
            "there is no monitor %d, where the last game was played, any more: "
            "playing on the one the pointer is on",
            asked);
        return -1;
    }
    if (asked >= count && count > 0) {
        entry_refuseMonitor(asked, count);
    }
    return asked < count ? asked : -1;
}

// Says why no window could be made: on stderr, and in a box where the
// display is there to show one.
void window_reportNoWindow(const char* title) {
    std::string why = video_error();
    if (module_onWayland()) {
        // No X display is asked: the game is on the compositor, and SDL says why.
        const char* compositor = std::getenv("WAYLAND_DISPLAY");
        module_reportFailure("cannot open the window \"%s\" on the Wayland compositor \"%s\": %s",
                             title, compositor ? compositor : "", why.c_str());
        return;
    }
    // A display without OpenGL is the likely cause; the display tells.
    bool reachable = xConnection_whyNoWindow(module_displayName(), &why);
    if (!reachable) {
        // It answered as the start began: it went while the window was made.
        module_reportFailure("the X display \"%s\" was lost while the window \"%s\" opened",
                             module_displayName(), title);
        return;
    }
    module_reportFailure("cannot open the window \"%s\" on the X display \"%s\": %s", title,
                         module_displayName(), why.c_str());
    // On two lines: the native box does not wrap, and must fit a 640 px screen.
    char text[400];
    std::snprintf(text, sizeof text, "Cannot open the window on the X display \"%s\":\n%s.",
                  module_displayName(), why.c_str());
    MessageBoxA(nullptr, text, title, MB_OK | MB_ICONERROR);
}

}  // namespace

// Moves the activation, and the focus with it, in Windows' order: the window
// left hears it first, then the program (when the activation enters or leaves
// it), then the window that takes it; the focus follows. A null window is one
// of another program.
void window_activate(HWND window) {
    WindowState& state = window_state();
    if (state.activeWindow == window) {
        return;
    }
    HWND previous = window_isAlive(state.activeWindow) ? state.activeWindow : nullptr;
    state.activeWindow = window;
    state.away = !window && (previous || state.away);
    // An Alt that ends in another window (Alt+Tab) does not open this menu,
    // and a menu open here closes, as the activation leaves.
    state.menuKeyAlone = 0;
    if (previous) {
        menu_cancel(previous);
        SendMessageA(previous, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, previous->minimized),
                     reinterpret_cast<LPARAM>(window));
    }
    if (!previous || !window) {
        window_sendActivateApp(window != nullptr);
    }
    if (window) {
        SendMessageA(window, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, window->minimized),
                     reinterpret_cast<LPARAM>(previous));
    }
    if (previous) {
        SendMessageA(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    }
    if (window) {
        SendMessageA(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    }
}

namespace {

// A window that holds the display in a mode of its own (exclusive full
// screen, not a full-screen window on the desktop's mode) gives the desktop
// back while another program is active, as Windows does: it is minimised,
// DirectDraw gives the desktop its mode and screen size back meanwhile, and
// restoring the window (the task bar, Alt+Tab) sets the window's own mode
// again.
void window_yieldDisplay(HWND window) {
    if (ddraw_holds(window) && !window->minimized) {
        sdlWindow_minimize(window->native);
    }
}

}  // namespace

bool window_isAlive(HWND window) { return handles_isLive(window_state().windows, window); }

const std::vector<HWND>& window_all() { return window_state().windows; }

HWND window_fromNative(NativeWindow native) {
    for (HWND window : window_state().windows) {
        if (native && window->native == native) {
            return window;
        }
    }
    return nullptr;
}

X11Window window_x11(HWND window) {
    return window_isAlive(window) && window->native ? sdlWindow_x11(window->native) : X11Window{};
}

int window_clientHeight(HWND window) {
    int bar = window->menu ? MENU_BAR_HEIGHT : 0;
    return std::max(0, window->height - bar);
}

HWND window_createDrawn(HWND owner, const std::string& title, DWORD style, WNDPROC proc) {
    auto* window = new PlatformWindow;
    window->title = title;
    window->owner = owner;
    window->style = style;
    window->proc = proc;
    window->dc.window = window;
    window_state().windows.push_back(window);
    return window;
}

void window_dropFrame(HWND window) {
    if (window_isAlive(window) && window->native) {
        sdlWindow_dropBorders(window->native);
    }
}

void window_resized(HWND window, int width, int height) {
    window->width = width;
    window->height = height;
    window->invalid = true;  // CS_HREDRAW | CS_VREDRAW: the whole area again
    if (!window->minimized) {
        window_sendSize(window);
    }
}

namespace {

bool window_replaceNative(HWND window, NativeWindow fresh) {
    if (!fresh) {
        return false;
    }
    scaledScreen_stop(window);
    overlay_forgetWindow(window);
    sdlWindow_destroy(window->native);
    window->native = fresh;
    window_showIcon(window);
    return true;
}

}  // namespace

bool window_recreateOnVisual(HWND window, unsigned long visualId) {
    return window_replaceNative(
        window, sdlWindow_createOnVisual(window->native, window->title.c_str(), window->width,
                                         window->height, visualId));
}

bool window_recreateWithBits(HWND window, const PIXELFORMATDESCRIPTOR& format) {
    return window_replaceNative(
        window, sdlWindow_createWithBits(window->native, window->title.c_str(), window->width,
                                         window->height, format));
}

namespace {

// The window manager's close (its close box, or Alt+F4 where it takes that
// key) of a native window. A box or a dialog drawn in the window is, to the
// player, the window in front: as Windows sends Alt+F4 to the active window,
// the close goes to the box (its OK) or to the dialog, and the game under
// them goes on.
void window_closeAsked(HWND window) {
    // The Alt of Alt+F4 was not pressed alone: its release opens no menu.
    window_state().menuKeyAlone = 0;
    if (messageBox_shownIn(window)) {
        messageBox_pressOK(window);
    } else if (HWND dialog = window_isAlive(window->openDialog) ? window->openDialog : nullptr) {
        PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    } else if (window->enabled) {
        PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
}

}  // namespace

void window_changed(const WindowChange& change) {
    HWND window = window_fromNative(change.window);
    // The menu bar and the dialogs drawn over the window hear of it first.
    switch (change.kind) {
    case WindowChange::POINTER_LEFT:
        overlay_pointerLeft(window);
        return;
    case WindowChange::FOCUS_GAINED:
    case WindowChange::FOCUS_LOST:
        overlay_focus(window, change.kind == WindowChange::FOCUS_GAINED);
        break;
    default:
        overlay_redrawBar();
        break;
    }
    if (!window) {
        return;
    }
    switch (change.kind) {
    case WindowChange::EXPOSED:
        window->invalid = true;
        break;
    case WindowChange::RESIZED:
        // A scaled window keeps its size; the native window has the monitor's.
        if ((!window->scaled || window->scaledInFrame) &&
            (change.width != window->width || change.height != window->height)) {
            window_resized(window, change.width, change.height);
        }
        break;
    case WindowChange::MINIMIZED:
        window->minimized = true;
        if (ddraw_holds(window)) {
            ddraw_restoreDesktopMode();
        }
        window_sendSize(window);
        break;
    case WindowChange::RESTORED:
    case WindowChange::MAXIMIZED:
        if (window->minimized || change.kind == WindowChange::MAXIMIZED) {
            if (window->minimized && ddraw_holds(window)) {
                ddraw_reapplyGameMode();
            }
            window->minimized = false;
            if (!window->scaled || window->scaledInFrame) {
                sdlWindow_size(window->native, &window->width, &window->height);
            }
            window->invalid = true;
            window_sendSize(window);
        }
        break;
    case WindowChange::CLOSE:
        window_closeAsked(window);
        break;
    case WindowChange::FOCUS_GAINED:
        window_activate(window);
        break;
    case WindowChange::FOCUS_LOST:
        if (window_state().activeWindow == window) {
            window_activate(nullptr);
            if (!messageBox_isShowing()) {
                window_yieldDisplay(window);  // another program took the focus
            }
        }
        break;
    case WindowChange::POINTER_LEFT:
    case WindowChange::OTHER:
        break;
    }
}

void window_pointer(const PointerChange& change) {
    HWND window = window_fromNative(change.window);
    switch (change.kind) {
    case PointerChange::MOVED: {
        int x = change.x, y = change.y;
        scaledScreen_pointerToParts(window, &x, &y);
        overlay_pointer(window, x, y);
        break;
    }
    case PointerChange::PRESSED:
    case PointerChange::RELEASED:
        overlay_button(window, change.button, change.kind == PointerChange::PRESSED);
        break;
    case PointerChange::WHEEL:
        overlay_wheel(window, change.x, change.y);
        break;
    }
}

ATOM WINAPI RegisterClassA(const WNDCLASSA* windowClass) {
    WindowState& state = window_state();
    if (!windowClass || !windowClass->lpfnWndProc || !windowClass->lpszClassName ||
        IS_INTRESOURCE(windowClass->lpszClassName) ||
        window_findClass(windowClass->lpszClassName)) {
        return 0;
    }
    WindowClass entry;
    entry.name = windowClass->lpszClassName;
    entry.fields = *windowClass;
    entry.fields.lpszClassName = nullptr;  // the caller's string need not outlive the call
    entry.menuName =
        IS_INTRESOURCE(windowClass->lpszMenuName) ? windowClass->lpszMenuName : nullptr;
    state.classes.push_back(entry);
    return static_cast<ATOM>(0xC000 + state.classes.size());  // class atoms live above 0xC000
}

HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                            int y, int width, int height, HWND parent, HMENU menu,
                            HINSTANCE instance, LPVOID param) {
    const WindowClass* windowClass = window_findClass(className);
    if (!windowClass) {
        return nullptr;
    }
    // The desktop matches the window to the program's launcher by its class.
    sdlWindow_setClassName(windowClass->name.c_str());
    if (!module_startVideo()) {
        return nullptr;  // said why already
    }
    // Played in a window, the picture is the client area's: 640x480 under
    // the menu bar, where the game's full screen has the bar over its top.
    // A window the player sized and placed in the last game comes back so.
    bool playedInWindow =
        entry_options().screen == ScreenKind::window && !parent && (menu || windowClass->menuName);
    const NativeRect& kept = entry_options().window;
    bool placeKept = playedInWindow && kept.width > 0 && kept.height > 0;
    if (placeKept) {
        width = kept.width;
        height = kept.height;
    } else if (playedInWindow) {
        height += MENU_BAR_HEIGHT;
    }
    const char* title = windowName ? windowName : "";
    // Windows' screen coordinates start at the primary monitor's top left,
    // wherever that monitor stands on the X screen.
    int originX = 0, originY = 0;
    if (!module_onWayland()) {
        desktopMode_primaryOrigin(&originX, &originY);
    }
    // The menus and the full screen's picture are drawn at the output's own
    // pixels, where the compositor would otherwise enlarge the window's; a
    // framed window stays at the size its client area says, in the
    // compositor's units (ddraw_frameScaled).
    bool pixelSized = module_onWayland();
    NativeWindow native = sdlWindow_create(title, window_monitor(), x + originX, y + originY, width,
                                           height, (style & WS_THICKFRAME) != 0, pixelSized);
    if (!native) {
        window_reportNoWindow(title);
        return nullptr;
    }
    if (placeKept) {
        sdlWindow_frame(native, kept);
    }
    auto* window = new PlatformWindow;
    window->icon = windowClass->fields.hIcon;
    window->proc = windowClass->fields.lpfnWndProc;
    window->title = title;
    window->style = style;
    window->owner = parent;
    window->native = native;
    window_showIcon(window);
    window->width = width;
    window->height = height;
    window->dc.window = window;
    window->menu = menu;
    if (!menu && windowClass->menuName) {
        window->menu = menu_fromResource(
            module_findMenu(windowClass->fields.hInstance, windowClass->menuName));
    }
    window_state().windows.push_back(window);

    CREATESTRUCTA create{
        param,      instance,  window->menu, parent, height, width, y, x, static_cast<LONG>(style),
        windowName, className, exStyle};
    if (SendMessageA(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(window);
        return nullptr;
    }
    if (window_isAlive(window)) {
        SendMessageA(window, WM_SIZE, SIZE_RESTORED, window_clientSize(window));
    }
    return window_isAlive(window) ? window : nullptr;
}

BOOL WINAPI ShowWindow(HWND window, int command) {
    if (!window_isAlive(window) || !window->native) {
        return FALSE;
    }
    BOOL wasVisible = window->visible;
    switch (command) {
    case SW_HIDE:
        sdlWindow_hide(window->native);
        window->visible = false;
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
        sdlWindow_show(window->native);
        sdlWindow_minimize(window->native);
        window->visible = true;
        break;
    case SW_SHOWMAXIMIZED:
        sdlWindow_show(window->native);
        sdlWindow_maximize(window->native);
        window->visible = true;
        break;
    default:
        sdlWindow_show(window->native);
        if (command == SW_RESTORE) {
            sdlWindow_restore(window->native);
        }
        window->visible = true;
        break;
    }
    if (window->visible && !wasVisible) {
        window->invalid = true;  // a window that appears has everything to paint
        window_activate(window);
    }
    return wasVisible;
}

BOOL WINAPI UpdateWindow(HWND window) {
    if (!window_isAlive(window)) {
        return FALSE;
    }
    if (window->invalid && window->visible) {
        SendMessageA(window, WM_PAINT, 0, 0);
    }
    return TRUE;
}

BOOL WINAPI DestroyWindow(HWND window) {
    WindowState& state = window_state();
    if (!window_isAlive(window) || window->destroying) {
        return FALSE;
    }
    window->destroying = true;
    scaledScreen_windowEnding(window);  // while the program lets go of what it drew with
    ddraw_windowEnding(window);
    if (window->openDialog) {
        DestroyWindow(window->openDialog);  // owned windows go first
    }
    SendMessageA(window, WM_DESTROY, 0, 0);
    if (state.activeWindow == window) {
        state.activeWindow = nullptr;
    }
    state.windows.erase(std::find(state.windows.begin(), state.windows.end(), window));
    queue_forgetWindow(window);
    timer_forgetWindow(window);
    wgl_windowGone(window);
    ddraw_windowGone(window);
    if (window->dialog) {
        dialog_forget(window);
    }
    if (window->dc.palette) {
        window->dc.palette = nullptr;
    }
    if (window->native) {
        overlay_forgetWindow(window);
        if (module_onWayland()) {  // off the screen now; SDL's teardown comes later
            waylandConnection_unmap(sdlWindow_wayland(window->native));
        }
        sdlWindow_destroy(window->native);
    }
    menu_destroy(window->menu);
    delete window;
    return TRUE;
}

BOOL WINAPI IsWindow(HWND window) { return window_isAlive(window); }

BOOL WINAPI IsWindowEnabled(HWND window) { return window_isAlive(window) && window->enabled; }

BOOL WINAPI EnableWindow(HWND window, BOOL enable) {
    if (!window_isAlive(window)) {
        return FALSE;
    }
    BOOL wasDisabled = !window->enabled;
    if (window->enabled != (enable != FALSE)) {
        window->enabled = enable != FALSE;
        SendMessageA(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
    }
    return wasDisabled;
}

HWND WINAPI GetActiveWindow() { return window_state().activeWindow; }

// The focus is in the active window, or in the modal dialog shown over it.
HWND WINAPI GetFocus() {
    WindowState& state = window_state();
    if (state.activeWindow && state.activeWindow->openDialog) {
        return state.activeWindow->openDialog;
    }
    return state.activeWindow;
}

// The modal dialog open over the window, which is the only pop-up a window
// owns here; the window itself when none is open.
HWND WINAPI GetLastActivePopup(HWND window) {
    if (!window_isAlive(window)) {
        return nullptr;
    }
    return window_isAlive(window->openDialog) ? window->openDialog : window;
}

BOOL WINAPI GetClientRect(HWND window, RECT* rect) {
    if (!window_isAlive(window) || !rect) {
        return FALSE;
    }
    *rect = RECT{0, 0, window->width, window_clientHeight(window)};
    return TRUE;
}

int WINAPI GetWindowTextA(HWND window, LPSTR text, int maxCount) {
    if (!window_isAlive(window) || !text || maxCount <= 0) {
        return 0;
    }
    int length = std::min<int>(static_cast<int>(window->title.size()), maxCount - 1);
    window->title.copy(text, length);
    text[length] = '\0';
    return length;
}

LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowState& state = window_state();
    switch (message) {
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_PAINT:
        ValidateRect(window, nullptr);
        return 0;
    case WM_ERASEBKGND:
        return 0;
    case WM_SYSKEYDOWN:
        state.menuKeyAlone = wParam == VK_MENU || wParam == VK_F10 ? wParam : 0;
        if (wParam == VK_F4) {
            SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        return 0;
    case WM_SYSKEYUP:
        // Not once the activation has gone to another program: an Alt let
        // go as it went (Alt+Tab) comes from SDL letting go of the keys
        // held, and its press may have been waiting in the queue behind the
        // leaving.
        if (wParam == state.menuKeyAlone && state.menuKeyAlone != 0 && !state.away) {
            state.menuKeyAlone = 0;
            SendMessageA(window, WM_SYSCOMMAND, SC_KEYMENU, 0);
        }
        state.menuKeyAlone = 0;
        return 0;
    case WM_SYSCHAR:
        // A letter typed with Alt: the title with that access key opens;
        // Alt+Space opens the window menu.
        if (wParam >= ' ') {
            SendMessageA(window, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
        }
        return 0;
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_KEYMENU:
        case SC_MOUSEMENU:
            menu_systemCommand(window, wParam, lParam);
            break;
        case SC_CLOSE:
            SendMessageA(window, WM_CLOSE, 0, 0);
            break;
        case SC_MINIMIZE:
            ShowWindow(window, SW_MINIMIZE);
            break;
        case SC_MAXIMIZE:
            ShowWindow(window, SW_SHOWMAXIMIZED);
            break;
        case SC_RESTORE:
            ShowWindow(window, SW_RESTORE);
            break;
        default:
            break;  // moving and sizing a window from the keyboard is not kept
        }
        return 0;
    default:
        return 0;
    }
}

HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR cursorName) {
    // The system's arrow is the native windows' default cursor; no other
    // cursor is kept.
    if (instance == nullptr && cursorName == IDC_ARROW) {
        return &window_state().arrowCursor;
    }
    return nullptr;
}

BOOL WINAPI InvalidateRect(HWND window, const RECT*, BOOL) {
    if (!window_isAlive(window)) {
        return FALSE;
    }
    window->invalid = true;  // the update region is kept whole: every frame is drawn whole
    return TRUE;
}

BOOL WINAPI ValidateRect(HWND window, const RECT* rect) {
    if (!window_isAlive(window)) {
        return FALSE;
    }
    // The update region is the whole client area, so only a rectangle that
    // covers all of it makes the window valid.
    if (!rect || (rect->left <= 0 && rect->top <= 0 && rect->right >= window->width &&
                  rect->bottom >= window_clientHeight(window))) {
        window->invalid = false;
    }
    return TRUE;
}
