// What the layer asks of the X connection itself: its windows' X windows,
// the sleep on its socket, a window moved, or covering its monitor where no
// manager would, its icon, and why a display opens no OpenGL window.
#include "x11/x_connection.h"

#include "interfaces/upcalls.h"
#include "interfaces/x11_backend.h"

#include <X11/Xatom.h>

#include <cstdlib>
#include <string>
#include <vector>

Display* xConnection_of(HWND window, ::Window* xWindow) {
    X11Window native = window ? window_x11(window) : X11Window{};
    if (xWindow) {
        *xWindow = native.id;
    }
    return static_cast<Display*>(native.display);
}

bool xConnection_readyToSleep(const X11Window& window, int* descriptor) {
    auto* display = static_cast<Display*>(window.display);
    *descriptor = -1;
    if (!display) {
        return true;
    }
    XFlush(display);  // the server answers nothing it has not been sent
    // Events that a reply read along with it are in Xlib's queue already, and
    // the socket would not wake the sleep for them.
    if (XEventsQueued(display, QueuedAfterReading) > 0) {
        return false;
    }
    *descriptor = ConnectionNumber(display);
    return true;
}

void xConnection_coverWhereUnmanaged(const X11Window& window, const NativeRect& monitor) {
    auto* display = static_cast<Display*>(window.display);
    if (!display || monitor.width <= 0 || monitor.height <= 0) {
        return;
    }
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool managed =
        XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, AnyPropertyType,
                           &type, &format, &count, &after, &data) == Success &&
        count > 0;
    if (data) {
        XFree(data);
    }
    if (!managed) {
        XMoveResizeWindow(display, window.id, monitor.x, monitor.y,
                          static_cast<unsigned>(monitor.width),
                          static_cast<unsigned>(monitor.height));
        XFlush(display);
    }
}

void xConnection_moveTo(const X11Window& window, int x, int y) {
    if (auto* display = static_cast<Display*>(window.display)) {
        XMoveWindow(display, window.id, x, y);
        XFlush(display);
    }
}

void xConnection_setIcon(const X11Window& window, const IconResource& icon) {
    auto* display = static_cast<Display*>(window.display);
    if (!display || !window.id) {
        return;
    }
    // Each size as its width, its height, then its pixels as ARGB, a row at a
    // time from the top; Xlib takes 32-bit items in longs.
    std::vector<unsigned long> data;
    for (int i = 0; i < icon.imageCount; ++i) {
        const IconImageResource& image = icon.images[i];
        data.push_back(static_cast<unsigned long>(image.size));
        data.push_back(static_cast<unsigned long>(image.size));
        const unsigned char* pixel = image.rgba;
        for (int p = 0; p < image.size * image.size; ++p, pixel += 4) {
            data.push_back(static_cast<unsigned long>(pixel[3]) << 24 |
                           static_cast<unsigned long>(pixel[0]) << 16 |
                           static_cast<unsigned long>(pixel[1]) << 8 | pixel[2]);
        }
    }
    Atom property = XInternAtom(display, "_NET_WM_ICON", False);
    XChangeProperty(display, window.id, property, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(data.data()),
                    static_cast<int>(data.size()));
    XFlush(display);
}

DisplayTrouble xConnection_whyNoDisplay(const char* displayName, int* screens) {
    // "host:1.2" is screen 2 of display 1; the server is asked without the
    // screen, which it opens at its first.
    std::string name = displayName ? displayName : "";
    size_t colon = name.rfind(':');
    size_t dot = colon == std::string::npos ? std::string::npos : name.find('.', colon);
    int screen = dot == std::string::npos ? 0 : std::atoi(name.c_str() + dot + 1);
    Display* display = XOpenDisplay(name.substr(0, dot).c_str());
    if (!display) {
        return DisplayTrouble::NO_SERVER;
    }
    *screens = ScreenCount(display);
    XCloseDisplay(display);
    return screen >= *screens ? DisplayTrouble::NO_SUCH_SCREEN : DisplayTrouble::OTHER;
}

bool xConnection_whyNoWindow(const char* displayName, std::string* why) {
    Display* display = XOpenDisplay(displayName && *displayName ? displayName : nullptr);
    if (!display) {
        return false;
    }
    int opcode = 0, event = 0, error = 0;
    if (!XQueryExtension(display, "GLX", &opcode, &event, &error)) {
        Visual* visual = DefaultVisual(display, DefaultScreen(display));
        const char* kind = visual->c_class == PseudoColor   ? "PseudoColor"
                           : visual->c_class == TrueColor   ? "TrueColor"
                           : visual->c_class == DirectColor ? "DirectColor"
                                                            : "grey or static";
        *why = "it offers no OpenGL (no GLX) on its " +
               std::to_string(DefaultDepth(display, DefaultScreen(display))) + "-bit " + kind +
               " screen";
    }
    XCloseDisplay(display);
    return true;
}
