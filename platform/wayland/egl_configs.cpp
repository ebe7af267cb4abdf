// The compositor's pixel formats: EGL's configs on its connection, each
// described as Windows describes a format, listed once.
#include "interfaces/wayland_backend.h"
#include "wayland/wayland_state.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

namespace {

EglConfigsState& eglConfigs_state() { return waylandState().eglConfigs; }

int eglConfigs_read(EGLDisplay display, EGLConfig config, EGLint attribute) {
    EGLint value = 0;
    eglGetConfigAttrib(display, config, attribute, &value);
    return value;
}

// A config a window of the game can have: a window's, for desktop OpenGL,
// of RGB colour, single sampled (SDL asks EGL for no samples).
bool eglConfigs_isFormat(EGLDisplay display, EGLConfig config) {
    return (eglConfigs_read(display, config, EGL_SURFACE_TYPE) & EGL_WINDOW_BIT) &&
           (eglConfigs_read(display, config, EGL_RENDERABLE_TYPE) & EGL_OPENGL_BIT) &&
           eglConfigs_read(display, config, EGL_COLOR_BUFFER_TYPE) == EGL_RGB_BUFFER &&
           eglConfigs_read(display, config, EGL_SAMPLE_BUFFERS) == 0;
}

PIXELFORMATDESCRIPTOR eglConfigs_describe(EGLDisplay display, EGLConfig config) {
    auto get = [&](EGLint attribute) { return eglConfigs_read(display, config, attribute); };
    PIXELFORMATDESCRIPTOR f{};
    f.nSize = sizeof f;
    f.nVersion = 1;
    // A window surface of EGL always has a back buffer that its swap shows.
    f.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    f.iPixelType = PFD_TYPE_RGBA;
    f.iLayerType = PFD_MAIN_PLANE;
    f.cRedBits = static_cast<BYTE>(get(EGL_RED_SIZE));
    f.cGreenBits = static_cast<BYTE>(get(EGL_GREEN_SIZE));
    f.cBlueBits = static_cast<BYTE>(get(EGL_BLUE_SIZE));
    f.cAlphaBits = static_cast<BYTE>(get(EGL_ALPHA_SIZE));
    f.cColorBits = static_cast<BYTE>(f.cRedBits + f.cGreenBits + f.cBlueBits);
    // Wayland's formats (XRGB8888, ARGB8888, RGB565, ARGB2101010...) keep
    // blue lowest, then green, red and alpha above it.
    f.cBlueShift = 0;
    f.cGreenShift = f.cBlueBits;
    f.cRedShift = static_cast<BYTE>(f.cBlueBits + f.cGreenBits);
    if (f.cAlphaBits) {
        f.cAlphaShift = f.cColorBits;
    }
    f.cDepthBits = static_cast<BYTE>(get(EGL_DEPTH_SIZE));
    f.cStencilBits = static_cast<BYTE>(get(EGL_STENCIL_SIZE));
    return f;
}

void eglConfigs_list(const WaylandWindow& window) {
    EglConfigsState& state = eglConfigs_state();
    if (!window.display || state.display == window.display) {
        return;
    }
    state = EglConfigsState{window.display, {}};
    // The very EGL display SDL's contexts are on: EGL hands out one display
    // for one connection.
    EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_WAYLAND_KHR, window.display, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
        return;  // no formats: ChoosePixelFormat fails
    }
    EGLint count = 0;
    eglGetConfigs(display, nullptr, 0, &count);
    std::vector<EGLConfig> configs(static_cast<size_t>(count));
    eglGetConfigs(display, configs.data(), count, &count);
    configs.resize(static_cast<size_t>(count));
    for (EGLConfig config : configs) {
        if (eglConfigs_isFormat(display, config)) {
            state.formats.push_back(eglConfigs_describe(display, config));
        }
    }
}

}  // namespace

int eglConfigs_formatCount(const WaylandWindow& window) {
    eglConfigs_list(window);
    return static_cast<int>(eglConfigs_state().formats.size());
}

const PIXELFORMATDESCRIPTOR& eglConfigs_description(const WaylandWindow& window, int index) {
    eglConfigs_list(window);
    return eglConfigs_state().formats.at(static_cast<size_t>(index));
}
