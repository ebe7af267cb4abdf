// Device contexts and pixel formats. The formats are the display's own GL
// visuals, read once through GLX; setting one puts the still-hidden window on
// that very visual, so a description always tells what the window really got.
#include "internal.h"

#include <SDL_syswm.h>

#include <GL/glx.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

struct DisplayFormat {
    PIXELFORMATDESCRIPTOR description;
    unsigned long visualId;
};

std::vector<DisplayFormat> formats;
bool probed = false;
std::vector<HDC> describedDCs;

Display* gdi_display(SDL_Window* window, ::Window* xWindow) {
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

int gdi_shift(unsigned long mask) { return mask ? __builtin_ctzl(mask) : 0; }

bool gdi_describeVisual(Display* display, XVisualInfo* visual, PIXELFORMATDESCRIPTOR* out) {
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
    f.cRedShift = gdi_shift(visual->red_mask);
    f.cGreenShift = gdi_shift(visual->green_mask);
    f.cBlueShift = gdi_shift(visual->blue_mask);
    if (f.cAlphaBits) {
        f.cAlphaShift = std::max({f.cRedShift + f.cRedBits, f.cGreenShift + f.cGreenBits,
                                  f.cBlueShift + f.cBlueBits});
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

void gdi_probe(HWND window) {
    if (probed) {
        return;
    }
    Display* display = gdi_display(window->sdl, nullptr);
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
        if (gdi_describeVisual(display, &visuals[i], &format.description)) {
            format.visualId = visuals[i].visualid;
            formats.push_back(format);
        }
    }
    if (visuals) {
        XFree(visuals);
    }
}

// How far a format is from a request, most important difference first.
std::array<int, 9> gdi_distance(const PIXELFORMATDESCRIPTOR& have,
                                const PIXELFORMATDESCRIPTOR& want) {
    auto flagDiffers = [&](DWORD flag, DWORD dontCare) {
        return !(want.dwFlags & dontCare) && ((have.dwFlags ^ want.dwFlags) & flag) != 0;
    };
    auto missing = [](int have, int want) { return want > 0 && have == 0; };
    return {
        have.iPixelType != want.iPixelType,
        flagDiffers(PFD_DOUBLEBUFFER, PFD_DOUBLEBUFFER_DONTCARE),
        flagDiffers(PFD_STEREO, PFD_STEREO_DONTCARE),
        !(want.dwFlags & PFD_DEPTH_DONTCARE) && missing(have.cDepthBits, want.cDepthBits),
        std::abs(have.cColorBits - want.cColorBits),
        (want.dwFlags & PFD_DEPTH_DONTCARE) ? 0 : std::abs(have.cDepthBits - want.cDepthBits),
        std::abs(have.cAlphaBits - want.cAlphaBits) + std::abs(have.cStencilBits - want.cStencilBits),
        std::abs(have.cAccumBits - want.cAccumBits) + std::abs(have.cAuxBuffers - want.cAuxBuffers),
        (have.dwFlags & PFD_NEED_PALETTE) != 0,
    };
}

int gdi_formatCount(HDC dc) {
    if (dc->described) {
        return 1;
    }
    gdi_probe(dc->window);
    return static_cast<int>(formats.size());
}

}  // namespace

bool gdi_isLive(HDC dc) {
    if (handle_isLive(describedDCs, dc)) {
        return true;
    }
    const std::vector<HWND>& windows = window_all();
    return dc && std::any_of(windows.begin(), windows.end(),
                             [dc](HWND window) { return &window->dc == dc; });
}

void gdi_unselectPalette(HPALETTE palette) {
    for (HWND window : window_all()) {
        if (window->dc.palette == palette) {
            window->dc.palette = nullptr;
        }
    }
    for (HDC dc : describedDCs) {
        if (dc->palette == palette) {
            dc->palette = nullptr;
        }
    }
}

HDC gdi_createDescribedDC(const PIXELFORMATDESCRIPTOR& description) {
    auto* dc = new PlatformDeviceContext;
    dc->described = true;
    dc->description = description;
    dc->pixelFormat = 1;
    describedDCs.push_back(dc);
    return dc;
}

void gdi_deleteDescribedDC(HDC dc) {
    if (handle_isLive(describedDCs, dc)) {
        describedDCs.erase(std::find(describedDCs.begin(), describedDCs.end(), dc));
        delete dc;
    }
}

HDC WINAPI GetDC(HWND window) { return window_isAlive(window) ? &window->dc : nullptr; }

int WINAPI ReleaseDC(HWND window, HDC dc) {
    return window_isAlive(window) && dc == &window->dc ? 1 : 0;
}

int WINAPI ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* request) {
    if (!gdi_isLive(dc) || !request) {
        return 0;
    }
    if (dc->described) {
        return 1;
    }
    gdi_probe(dc->window);
    int best = 0;
    std::array<int, 9> bestDistance{};
    for (size_t i = 0; i < formats.size(); ++i) {
        std::array<int, 9> distance = gdi_distance(formats[i].description, *request);
        if (best == 0 || distance < bestDistance) {
            best = static_cast<int>(i) + 1;
            bestDistance = distance;
        }
    }
    return best;
}

BOOL WINAPI SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR*) {
    if (!gdi_isLive(dc) || format < 1 || format > gdi_formatCount(dc)) {
        return FALSE;
    }
    if (dc->pixelFormat) {
        return dc->pixelFormat == format;  // a window's format is set once
    }
    HWND window = dc->window;
    ::Window xWindow = 0;
    Display* display = gdi_display(window->sdl, &xWindow);
    XWindowAttributes attributes;
    unsigned long wanted = formats[format - 1].visualId;
    if (!display || !XGetWindowAttributes(display, xWindow, &attributes)) {
        return FALSE;
    }
    if (XVisualIDFromVisual(attributes.visual) != wanted &&
        !window_recreateOnVisual(window, wanted)) {
        return FALSE;
    }
    dc->pixelFormat = format;
    return TRUE;
}

int WINAPI GetPixelFormat(HDC dc) { return gdi_isLive(dc) ? dc->pixelFormat : 0; }

int WINAPI DescribePixelFormat(HDC dc, int format, UINT bytes,
                               PIXELFORMATDESCRIPTOR* description) {
    if (!gdi_isLive(dc)) {
        return 0;
    }
    int count = gdi_formatCount(dc);
    if (format < 1 || format > count) {
        return 0;
    }
    if (description) {
        const PIXELFORMATDESCRIPTOR& found =
            dc->described ? dc->description : formats[format - 1].description;
        SDL_memcpy(description, &found, std::min<size_t>(bytes, sizeof found));
    }
    return count;
}

void gdi_reset() {
    while (!describedDCs.empty()) {
        gdi_deleteDescribedDC(describedDCs.back());
    }
}
