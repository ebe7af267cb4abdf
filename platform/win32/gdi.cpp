// Device contexts and pixel formats. The formats are the display's own: its
// GL visuals on X11 (x11/visuals.cpp), EGL's configs on Wayland
// (wayland/egl_configs.cpp); setting one puts the still-hidden window on that
// very visual, or makes it again on a config of those very bits, so a
// description always tells what the window really got.
#include "interfaces/harness.h"
#include "win32/win32_rules.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <numeric>

namespace {

// How far a format is from a request, by one criterion; the criteria in
// order of importance, each with the parts of a description it reads.
struct FormatCriterion {
    // FORMAT_ bits that ChoosePixelFormat hands to visuals_description with the format's index. A
    // distance that comes to read another field needs that field's bit here as well.
    unsigned parts;
    // Zero is a perfect match and larger is worse. Results are compared only between formats under
    // the same criterion, so the units may differ from one to the next.
    int (*distance)(const PIXELFORMATDESCRIPTOR& have, const PIXELFORMATDESCRIPTOR& want);
};

// The XOR keeps the flag's bit only where the two sides disagree. A don't-care bit in the request
// gives every format the same 0, so the criterion then drops none.
bool gdi_flagDiffers(const PIXELFORMATDESCRIPTOR& have, const PIXELFORMATDESCRIPTOR& want,
                     DWORD flag, DWORD dontCare) {
    return !(want.dwFlags & dontCare) && ((have.dwFlags ^ want.dwFlags) & flag) != 0;
}

bool gdi_depthMatters(const PIXELFORMATDESCRIPTOR& want) {
    return !(want.dwFlags & PFD_DEPTH_DONTCARE);
}

using Description = const PIXELFORMATDESCRIPTOR&;
// Order decides before amount. Asked for 32 colour bits and 24 of depth, a format with 24 and 16
// beats one with 32 and 0 if they tie on type and buffers, because the missing depth buffer is
// judged before colour.
const FormatCriterion gdi_criteria[] = {
    {FORMAT_TYPE,
     [](Description have, Description want) -> int { return have.iPixelType != want.iPixelType; }},
    {FORMAT_BUFFERS,
     [](Description have, Description want) -> int {
         return gdi_flagDiffers(have, want, PFD_DOUBLEBUFFER, PFD_DOUBLEBUFFER_DONTCARE);
     }},
    {FORMAT_BUFFERS,
     [](Description have, Description want) -> int {
         return gdi_flagDiffers(have, want, PFD_STEREO, PFD_STEREO_DONTCARE);
     }},
    // A depth buffer asked for and missing, before any difference in size.
    {FORMAT_DEPTH,
     [](Description have, Description want) -> int {
         return gdi_depthMatters(want) && want.cDepthBits > 0 && have.cDepthBits == 0;
     }},
    {FORMAT_COLOR,
     [](Description have, Description want) -> int {
         return std::abs(have.cColorBits - want.cColorBits);
     }},
    {FORMAT_DEPTH,
     [](Description have, Description want) -> int {
         // Too many bits count as much as too few: for 24 wanted, 16 and 32 are both 8 away, and
         // later criteria settle it.
         return gdi_depthMatters(want) ? std::abs(have.cDepthBits - want.cDepthBits) : 0;
     }},
    {FORMAT_ALPHA | FORMAT_STENCIL,
     [](Description have, Description want) -> int {
         return std::abs(have.cAlphaBits - want.cAlphaBits) +
                std::abs(have.cStencilBits - want.cStencilBits);
     }},
    {FORMAT_ACCUM | FORMAT_AUX,
     [](Description have, Description want) -> int {
         return std::abs(have.cAccumBits - want.cAccumBits) +
                std::abs(have.cAuxBuffers - want.cAuxBuffers);
     }},
    {FORMAT_TYPE,
     [](Description have, Description) -> int { return (have.dwFlags & PFD_NEED_PALETTE) != 0; }},
};

int gdi_windowFormatCount(HWND window) {
    return module_onWayland() ? eglConfigs_formatCount(sdlWindow_wayland(window->native))
                              : visuals_formatCount(window);
}

int gdi_formatCount(HDC dc) {
    if (dc->described) {
        return 1;
    }
    return gdi_windowFormatCount(dc->window);
}

}  // namespace

const PIXELFORMATDESCRIPTOR& gdi_formatDescription(HWND window, int index, unsigned parts) {
    return module_onWayland() ? eglConfigs_description(sdlWindow_wayland(window->native), index)
                              : visuals_description(window, index, parts);
}

// A window's own first: it is the one every swap asks about.
bool gdi_isLive(HDC dc) {
    const std::vector<HWND>& windows = window_all();
    return dc && (std::any_of(windows.begin(), windows.end(),
                              [dc](HWND window) { return &window->dc == dc; }) ||
                  handles_isLive(harness_describedDCs(), dc));
}

void gdi_unselectPalette(HPALETTE palette) {
    for (HWND window : window_all()) {
        if (window->dc.palette == palette) {
            window->dc.palette = nullptr;
        }
    }
    for (HDC dc : harness_describedDCs()) {
        if (dc->palette == palette) {
            dc->palette = nullptr;
        }
    }
}

// The context is a member of its window, so repeated calls give the same pointer, and ReleaseDC
// has nothing to free.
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
    // The formats closest by the first criterion, of those the closest by the
    // next, and so on; of the formats left at the end, the first.
    std::vector<int> candidates(static_cast<size_t>(gdi_windowFormatCount(dc->window)));
    std::iota(candidates.begin(), candidates.end(), 0);
    for (const FormatCriterion& criterion : gdi_criteria) {
        if (candidates.size() <= 1) {
            break;
        }
        std::vector<int> distances;
        for (int index : candidates) {
            distances.push_back(criterion.distance(
                gdi_formatDescription(dc->window, index, criterion.parts), *request));
        }
        int best = *std::min_element(distances.begin(), distances.end());
        std::vector<int> closest;
        for (size_t i = 0; i < candidates.size(); ++i) {
            if (distances[i] == best) {
                closest.push_back(candidates[i]);
            }
        }
        candidates.swap(closest);
    }
    return candidates.empty() ? 0 : candidates.front() + 1;
}

BOOL WINAPI SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR*) {
    if (!gdi_isLive(dc) || format < 1 || format > gdi_formatCount(dc)) {
        return FALSE;
    }
    if (dc->pixelFormat) {
        return dc->pixelFormat == format;  // a window's format is set once
    }
    HWND window = dc->window;
    if (module_onWayland()) {
        // SDL makes a window's EGL surface as it makes the window.
        if (!window_recreateWithBits(window, gdi_formatDescription(window, format - 1))) {
            return FALSE;
        }
        dc->pixelFormat = format;
        return TRUE;
    }
    unsigned long wanted = visuals_visualId(window, format - 1);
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
            dc->described ? dc->description : gdi_formatDescription(dc->window, format - 1);
        std::memcpy(description, &found, std::min<size_t>(bytes, sizeof found));
    }
    return count;
}
