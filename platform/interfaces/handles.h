// The objects behind the Win32 handles, which every room of the layer reads:
// the Win32 rules (win32/) make and change them, the back ends (sdl/, x11/)
// and the drawing (ui/) are handed them. Nothing here names an outside
// library: a native window and its GL contexts are the SDL room's, opaque
// everywhere else.
#pragma once

#include "platform/resource_types.h"
#include "platform/win32.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

// A window of the back end under a top-level window, and an OpenGL context
// made on one; only sdl/ knows what they are.
struct NativeWindowRecord;
using NativeWindow = NativeWindowRecord*;
struct NativeContextRecord;
using NativeContext = NativeContextRecord*;

// A rectangle of the X screen, in its pixels from its top-left corner.
struct NativeRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// An X window as Xlib knows it: its connection (a Display*) and its id;
// both null where there is none.
struct X11Window {
    void* display = nullptr;
    unsigned long id = 0;
};

// A window's surface as the Wayland client library knows it: its connection
// (a wl_display*) and its wl_surface*; both null where there is none.
struct WaylandWindow {
    void* display = nullptr;
    void* surface = nullptr;
};

// Where a scaled window's picture lands on the window, in the window's
// pixels from its top-left corner, and by what factor it is scaled.
struct ScreenPlacement {
    int x = 0, y = 0, width = 0, height = 0;
    float scale = 1;
    int windowWidth = 0, windowHeight = 0;
};

struct PlatformModule {};
struct PlatformCursor {};
// An icon of the program's resources, as LoadIconA hands it out.
struct PlatformIcon {
    const IconResource* resource = nullptr;
};

struct MenuItem {
    std::string text;
    UINT command;
    UINT state;  // MF_CHECKED or MF_UNCHECKED, and MF_GRAYED; MF_SEPARATOR for a separator's line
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
    bool byMouse = false;  // the open list was dropped by a click on its title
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
    unsigned colour = 0;                     // a texture: what the program drew
    unsigned depthStencil = 0, stencil = 0;  // renderbuffers
    int width = 0, height = 0;
    // The picture being shown by a present over several swaps: copied from
    // the colour buffer as the present starts (win32/scaled_screen.cpp
    // paces it).
    unsigned shown = 0;
};

// The OpenGL state a program's frame starts from, as its last frame left it
// at its swap: the frames drawn while a box is up over a frame the program
// was still drawing start from this, not from the middle of that one.
struct FrameStart {
    bool kept = false;
    float modelview[16] = {};
    unsigned enabled = 0;  // a bit a capability, in sdl/sdl_context.cpp's order
    float colour[4] = {};
    int textureEnvMode = 0;
};

// A frame set aside mid-way, to be taken up again where it was.
struct FrameAside {
    float modelview[16] = {};
    int matrixMode = 0;
};

struct PlatformGLContext {
    NativeContext native = nullptr;
    int pixelFormat = 0;  // a context is only made current on a DC of its format
    Offscreen offscreen;  // made once the context is current on a scaled window
    FrameStart frameStart;
};

struct Dialog {
    const DialogResource* resource = nullptr;
    DLGPROC proc = nullptr;
    HWND host = nullptr;            // the window with the native window it is drawn in
    HWND previousDialog = nullptr;  // what the host showed before this one
    std::vector<HWND> controls;     // in template order, control i from resource->controls[i]
    bool ended = false;
    INT_PTR result = 0;
    bool drawn = false;  // the frame and the screen below are known
    RECT frame{};        // both from the top-left of the owner's client area
    RECT screen{};
};

constexpr int MENU_BAR_HEIGHT = 19;  // font of 13 px and 3 px padding above and below

struct PlatformWindow {
    WNDPROC proc = nullptr;
    std::string title;
    DWORD style = 0;
    HWND owner = nullptr;
    NativeWindow native = nullptr;  // null for a dialog, which lives in its owner's window
    HMENU menu = nullptr;
    HICON icon = nullptr;       // its class's, shown by the desktop for the window
    int width = 0, height = 0;  // native (outer) size
    bool visible = false;
    bool enabled = true;
    bool minimized = false;
    bool invalid = false;  // has an update region
    bool destroying = false;
    int painting = 0;  // WM_PAINTs under way in its procedure (more than one: re-entered)
    // The window stands for a screen of its own: the program draws into an
    // offscreen framebuffer of the window's size (width, height above, which
    // the native window's own size no longer changes), shown scaled over the
    // whole monitor (win32/scaled_screen.cpp).
    bool scaled = false;
    // Scaled, yet framed on the desktop: the native window's size (in its
    // compositor's units) stays the window's, and its pixels, denser than
    // those units at a compositor's scale above 1, show the picture scaled
    // and the layer's parts at their own density.
    bool scaledInFrame = false;
    PlatformDeviceContext dc;
    Dialog* dialog = nullptr;   // set for a dialog window
    HWND openDialog = nullptr;  // the modal dialog shown over this window
};

// Whether a handle is one the service made and has not let go of yet: looked
// up among the live ones before anything of it is read, since one that is
// gone points at freed memory.
template <typename Handle>
bool handles_isLive(const std::vector<Handle>& live, Handle handle) {
    return handle && std::find(live.begin(), live.end(), handle) != live.end();
}
