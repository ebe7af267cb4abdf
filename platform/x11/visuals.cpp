// The display's GL visuals as pixel formats, read once through GLX in the
// display's own order, and the visual a window is on.
#include "internal.h"

#include <SDL_syswm.h>

#include <GL/glx.h>
#include <X11/Xutil.h>

#include <algorithm>

namespace {

std::vector<DisplayFormat> formats;
bool probed = false;

Display* visuals_display(SDL_Window* window, ::Window* xWindow) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return nullptr;
    }
    if (xWindow) {
        *xWindow = info.info.x11.window;
    }
    return info.info.x11.display;
}

int visuals_shift(unsigned long mask) { return mask ? __builtin_ctzl(mask) : 0; }

bool visuals_describe(Display* display, XVisualInfo* visual, PIXELFORMATDESCRIPTOR* out) {
    auto get = [&](int attribute) {
        int value = 0;
        glXGetConfig(display, visual, attribute, &value);
        return value;
    };
    if (!get(GLX_USE_GL) || get(GLX_LEVEL) != 0 || visual->c_class == DirectColor) {
        return false;  // overlays and DirectColor have nothing like them in a Windows format
    }
    PIXELFORMATDESCRIPTOR& f = *out;
    f = PIXELFORMATDESCRIPTOR{};
    f.nSize = sizeof f;
    f.nVersion = 1;
    f.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
    if (get(GLX_DOUBLEBUFFER)) {
        f.dwFlags |= PFD_DOUBLEBUFFER;
    }
    if (get(GLX_STEREO)) {
        f.dwFlags |= PFD_STEREO;
    }
    // Visuals with a writable colour map draw through a palette.
    if (visual->c_class == PseudoColor || visual->c_class == GrayScale) {
        f.dwFlags |= PFD_NEED_PALETTE;
    }
    bool rgba = get(GLX_RGBA) != 0;
    f.iPixelType = rgba ? PFD_TYPE_RGBA : PFD_TYPE_COLORINDEX;
    f.cRedBits = get(GLX_RED_SIZE);
    f.cGreenBits = get(GLX_GREEN_SIZE);
    f.cBlueBits = get(GLX_BLUE_SIZE);
    f.cAlphaBits = get(GLX_ALPHA_SIZE);
    // The colour bits of an RGBA format leave out alpha.
    f.cColorBits = rgba ? f.cRedBits + f.cGreenBits + f.cBlueBits : get(GLX_BUFFER_SIZE);
    f.cRedShift = visuals_shift(visual->red_mask);
    f.cGreenShift = visuals_shift(visual->green_mask);
    f.cBlueShift = visuals_shift(visual->blue_mask);
    if (f.cAlphaBits) {
        f.cAlphaShift = std::max(
            {f.cRedShift + f.cRedBits, f.cGreenShift + f.cGreenBits, f.cBlueShift + f.cBlueBits});
    }
    f.cAccumRedBits = get(GLX_ACCUM_RED_SIZE);
    f.cAccumGreenBits = get(GLX_ACCUM_GREEN_SIZE);
    f.cAccumBlueBits = get(GLX_ACCUM_BLUE_SIZE);
    f.cAccumAlphaBits = get(GLX_ACCUM_ALPHA_SIZE);
    f.cAccumBits = f.cAccumRedBits + f.cAccumGreenBits + f.cAccumBlueBits + f.cAccumAlphaBits;
    f.cDepthBits = get(GLX_DEPTH_SIZE);
    f.cStencilBits = get(GLX_STENCIL_SIZE);
    f.cAuxBuffers = get(GLX_AUX_BUFFERS);
    f.iLayerType = PFD_MAIN_PLANE;
    return true;
}

void visuals_probe(HWND window) {
    if (probed) {
        return;
    }
    Display* display = visuals_display(window->sdl, nullptr);
    if (!display) {
        return;  // no X display, no formats: ChoosePixelFormat fails
    }
    probed = true;
    XVisualInfo pattern{};
    pattern.screen = DefaultScreen(display);
    int count = 0;
    XVisualInfo* visuals = XGetVisualInfo(display, VisualScreenMask, &pattern, &count);
    for (int i = 0; i < count; ++i) {
        DisplayFormat format;
        if (visuals_describe(display, &visuals[i], &format.description)) {
            format.visualId = visuals[i].visualid;
            formats.push_back(format);
        }
    }
    if (visuals) {
        XFree(visuals);
    }
}

}  // namespace

const std::vector<DisplayFormat>& visuals_formats(HWND window) {
    visuals_probe(window);
    return formats;
}

bool visuals_ofWindow(HWND window, unsigned long* visualId) {
    ::Window xWindow = 0;
    Display* display = visuals_display(window->sdl, &xWindow);
    XWindowAttributes attributes;
    if (!display || !XGetWindowAttributes(display, xWindow, &attributes)) {
        return false;
    }
    *visualId = XVisualIDFromVisual(attributes.visual);
    return true;
}
