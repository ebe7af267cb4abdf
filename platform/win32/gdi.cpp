// Device contexts and pixel formats. The formats are the display's own GL
// visuals (x11/visuals.cpp); setting one puts the still-hidden window on
// that very visual, so a description always tells what the window really got.
#include "internal.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

std::vector<HDC> describedDCs;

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
        std::abs(have.cAlphaBits - want.cAlphaBits) +
            std::abs(have.cStencilBits - want.cStencilBits),
        std::abs(have.cAccumBits - want.cAccumBits) + std::abs(have.cAuxBuffers - want.cAuxBuffers),
        (have.dwFlags & PFD_NEED_PALETTE) != 0,
    };
}

int gdi_formatCount(HDC dc) {
    if (dc->described) {
        return 1;
    }
    return static_cast<int>(visuals_formats(dc->window).size());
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
    const std::vector<DisplayFormat>& formats = visuals_formats(dc->window);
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
    unsigned long wanted = visuals_formats(window)[format - 1].visualId;
    unsigned long visual = 0;
    if (!visuals_ofWindow(window, &visual)) {
        return FALSE;
    }
    if (visual != wanted && !window_recreateOnVisual(window, wanted)) {
        return FALSE;
    }
    dc->pixelFormat = format;
    return TRUE;
}

int WINAPI GetPixelFormat(HDC dc) { return gdi_isLive(dc) ? dc->pixelFormat : 0; }

int WINAPI DescribePixelFormat(HDC dc, int format, UINT bytes, PIXELFORMATDESCRIPTOR* description) {
    if (!gdi_isLive(dc)) {
        return 0;
    }
    int count = gdi_formatCount(dc);
    if (format < 1 || format > count) {
        return 0;
    }
    if (description) {
        const PIXELFORMATDESCRIPTOR& found =
            dc->described ? dc->description : visuals_formats(dc->window)[format - 1].description;
        SDL_memcpy(description, &found, std::min<size_t>(bytes, sizeof found));
    }
    return count;
}

void gdi_reset() {
    while (!describedDCs.empty()) {
        gdi_deleteDescribedDC(describedDCs.back());
    }
}
