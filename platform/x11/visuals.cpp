// The display's GL visuals as pixel formats, listed once through GLX in the
// display's own order, described part by part as the parts are asked for,
// and the visual a window is on.
#include "interfaces/upcalls.h"
#include "interfaces/x11_backend.h"
#include "x11/x11_state.h"
#include "x11/x_connection.h"

#include <GL/glx.h>
#include <X11/Xutil.h>

#include <algorithm>

namespace {

// Each glXGetConfig looks its visual up among all of the display's, hundreds
// of them: reading every attribute of every visual is a noticeable part of
// the start, where choosing a format needs few of them.
VisualsState& visuals_state() { return x11State().visuals; }

int visuals_shift(unsigned long mask) { return mask ? __builtin_ctzl(mask) : 0; }

int visuals_read(Display* display, XVisualInfo& visual, int attribute) {
    int value = 0;
    glXGetConfig(display, &visual, attribute, &value);
    return value;
}

// Overlays and DirectColor visuals have nothing like them in a Windows format.
bool visuals_isFormat(Display* display, XVisualInfo& visual) {
    return visual.c_class != DirectColor && visuals_read(display, visual, GLX_USE_GL) &&
           visuals_read(display, visual, GLX_LEVEL) == 0;
}

// What a format's listing tells without asking GLX.
PIXELFORMATDESCRIPTOR visuals_listedDescription(const XVisualInfo& visual) {
    PIXELFORMATDESCRIPTOR f{};
    f.nSize = sizeof f;
    f.nVersion = 1;
    f.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
    // Visuals with a writable colour map draw through a palette.
    if (visual.c_class == PseudoColor || visual.c_class == GrayScale) {
        f.dwFlags |= PFD_NEED_PALETTE;
    }
    f.iLayerType = PFD_MAIN_PLANE;
    return f;
}

void visuals_fill(Display* display, VisualsFormat& format, unsigned parts) {
    unsigned missing = parts & ~format.known;
    if (missing & FORMAT_ALPHA) {
        missing |= FORMAT_COLOR;  // the alpha channel's shift lies above the colour channels
    }
    if (missing & FORMAT_COLOR) {
        missing |= FORMAT_TYPE;  // colour-index formats count their colour bits otherwise
    }
    missing &= ~format.known;
    auto get = [&](int attribute) { return visuals_read(display, format.visual, attribute); };
    PIXELFORMATDESCRIPTOR& f = format.description;
    if (missing & FORMAT_TYPE) {
        f.iPixelType = get(GLX_RGBA) ? PFD_TYPE_RGBA : PFD_TYPE_COLORINDEX;
    }
    if (missing & FORMAT_BUFFERS) {
        if (get(GLX_DOUBLEBUFFER)) {
            f.dwFlags |= PFD_DOUBLEBUFFER;
        }
        if (get(GLX_STEREO)) {
            f.dwFlags |= PFD_STEREO;
        }
    }
    if (missing & FORMAT_COLOR) {
        f.cRedBits = get(GLX_RED_SIZE);
        f.cGreenBits = get(GLX_GREEN_SIZE);
        f.cBlueBits = get(GLX_BLUE_SIZE);
        // The colour bits of an RGBA format leave out alpha.
        f.cColorBits = f.iPixelType == PFD_TYPE_RGBA ? f.cRedBits + f.cGreenBits + f.cBlueBits
                                                     : get(GLX_BUFFER_SIZE);
        f.cRedShift = visuals_shift(format.visual.red_mask);
        f.cGreenShift = visuals_shift(format.visual.green_mask);
        f.cBlueShift = visuals_shift(format.visual.blue_mask);
    }
    if (missing & FORMAT_ALPHA) {
        f.cAlphaBits = get(GLX_ALPHA_SIZE);
        if (f.cAlphaBits) {
            f.cAlphaShift = std::max({f.cRedShift + f.cRedBits, f.cGreenShift + f.cGreenBits,
                                      f.cBlueShift + f.cBlueBits});
        }
    }
    if (missing & FORMAT_DEPTH) {
        f.cDepthBits = get(GLX_DEPTH_SIZE);
    }
    if (missing & FORMAT_STENCIL) {
        f.cStencilBits = get(GLX_STENCIL_SIZE);
    }
    if (missing & FORMAT_ACCUM) {
        f.cAccumRedBits = get(GLX_ACCUM_RED_SIZE);
        f.cAccumGreenBits = get(GLX_ACCUM_GREEN_SIZE);
        f.cAccumBlueBits = get(GLX_ACCUM_BLUE_SIZE);
        f.cAccumAlphaBits = get(GLX_ACCUM_ALPHA_SIZE);
        f.cAccumBits = f.cAccumRedBits + f.cAccumGreenBits + f.cAccumBlueBits + f.cAccumAlphaBits;
    }
    if (missing & FORMAT_AUX) {
        f.cAuxBuffers = get(GLX_AUX_BUFFERS);
    }
    format.known |= missing;
}

void visuals_list(HWND window) {
    if (visuals_state().listed) {
        return;
    }
    Display* display = xConnection_of(window, nullptr);
    if (!display) {
        return;  // no X display, no formats: ChoosePixelFormat fails
    }
    visuals_state().listed = true;
    XVisualInfo pattern{};
    pattern.screen = DefaultScreen(display);
    int count = 0;
    XVisualInfo* visuals = XGetVisualInfo(display, VisualScreenMask, &pattern, &count);
    for (int i = 0; i < count; ++i) {
        if (visuals_isFormat(display, visuals[i])) {
            visuals_state().formats.push_back(
                VisualsFormat{visuals[i], visuals_listedDescription(visuals[i])});
        }
    }
    if (visuals) {
        XFree(visuals);
    }
}

}  // namespace

int visuals_formatCount(HWND window) {
    visuals_list(window);
    return static_cast<int>(visuals_state().formats.size());
}

const PIXELFORMATDESCRIPTOR& visuals_description(HWND window, int index, unsigned parts) {
    visuals_list(window);
    VisualsFormat& format = visuals_state().formats.at(static_cast<size_t>(index));
    if ((parts & ~format.known) != 0) {
        if (Display* display = xConnection_of(window, nullptr)) {
            visuals_fill(display, format, parts);
        }
    }
    return format.description;
}

unsigned long visuals_visualId(HWND window, int index) {
    visuals_list(window);
    return visuals_state().formats.at(static_cast<size_t>(index)).visual.visualid;
}

bool visuals_ofWindow(HWND window, unsigned long* visualId) {
    ::Window xWindow = 0;
    Display* display = xConnection_of(window, &xWindow);
    XWindowAttributes attributes;
    if (!display || !XGetWindowAttributes(display, xWindow, &attributes)) {
        return false;
    }
    *visualId = XVisualIDFromVisual(attributes.visual);
    return true;
}
