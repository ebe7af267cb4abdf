// The picture's own EGL window surface (egl_picture.h): made with the
// program's context's own config on SDL's EGL display, since EGL lets a
// context draw only on surfaces of its config; the program's framebuffer is
// blitted into its back buffer and swapped, and SDL's surfaces are made
// current again.
#include "wayland/egl_picture.h"
#include "gl/gl_drawing.h"
#include "wayland/wayland_state.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include <wayland-egl.h>

namespace {

EglPictureState& eglPicture_state() { return waylandState().eglPicture; }

// The current context's glBlitFramebuffer and glBindFramebuffer, of OpenGL
// 3.0 or GL_ARB_framebuffer_object; false where it has neither.
bool eglPicture_loadCalls(EglPictureState& state) {
    if (glDrawing_majorVersion() < 3 && !glDrawing_hasExtension("GL_ARB_framebuffer_object")) {
        return false;
    }
    state.blitFramebuffer = reinterpret_cast<void*>(eglGetProcAddress("glBlitFramebuffer"));
    state.bindFramebuffer = reinterpret_cast<void*>(eglGetProcAddress("glBindFramebuffer"));
    return state.blitFramebuffer && state.bindFramebuffer;
}

// The config the context was made with, where a window surface can have it.
bool eglPicture_configOf(EGLDisplay display, EGLContext context, EGLConfig* config) {
    EGLint id = 0, count = 0, surfaces = 0;
    if (!eglQueryContext(display, context, EGL_CONFIG_ID, &id)) {
        return false;
    }
    const EGLint byId[] = {EGL_CONFIG_ID, id, EGL_NONE};
    return eglChooseConfig(display, byId, config, 1, &count) && count == 1 &&
           eglGetConfigAttrib(display, *config, EGL_SURFACE_TYPE, &surfaces) &&
           (surfaces & EGL_WINDOW_BIT);
}

bool eglPicture_make(void* surface, int width, int height, const char** why) {
    EglPictureState& state = eglPicture_state();
    EGLDisplay display = eglGetCurrentDisplay();
    EGLContext context = eglGetCurrentContext();
    EGLConfig config = nullptr;
    if (display == EGL_NO_DISPLAY || context == EGL_NO_CONTEXT) {
        *why = "no EGL context is current";
        return false;
    }
    if (!eglPicture_configOf(display, context, &config)) {
        *why = "the context's EGL config makes no window surface";
        return false;
    }
    if (!eglPicture_loadCalls(state)) {
        *why = "the context's OpenGL cannot blit between framebuffers";
        return false;
    }
    auto* window = wl_egl_window_create(static_cast<wl_surface*>(surface), width, height);
    if (!window) {
        *why = "wayland-egl made no window";
        return false;
    }
    // A config with alpha gives the compositor a buffer it blends: opaque
    // where EGL can say so, else its alpha filled with ones at each copy.
    EGLint alpha = 0;
    eglGetConfigAttrib(display, config, EGL_ALPHA_SIZE, &alpha);
    bool sayOpaque = alpha > 0 && glDrawing_hasWord(eglQueryString(display, EGL_EXTENSIONS),
                                                    "EGL_EXT_present_opaque");
    const EGLint opaque[] = {EGL_PRESENT_OPAQUE_EXT, EGL_TRUE, EGL_NONE};
    EGLSurface made =
        eglCreateWindowSurface(display, config, reinterpret_cast<EGLNativeWindowType>(window),
                               sayOpaque ? opaque : nullptr);
    if (made == EGL_NO_SURFACE) {
        wl_egl_window_destroy(window);
        *why = "EGL made no window surface on the picture";
        return false;
    }
    state.window = window;
    state.display = display;
    state.context = context;
    state.surface = made;
    state.width = width;
    state.height = height;
    state.fillAlpha = alpha > 0 && !sayOpaque;
    return true;
}

}  // namespace

bool eglPicture_ready(void* surface, int width, int height, const char** why) {
    EglPictureState& state = eglPicture_state();
    if (state.surface && state.context == eglGetCurrentContext() && state.width == width &&
        state.height == height) {
        return true;
    }
    eglPicture_destroy();
    return eglPicture_make(surface, width, height, why);
}

bool eglPicture_show(const Offscreen& framebuffer, const char** why) {
    EglPictureState& state = eglPicture_state();
    auto display = static_cast<EGLDisplay>(state.display);
    auto surface = static_cast<EGLSurface>(state.surface);
    auto context = static_cast<EGLContext>(state.context);
    auto bind = reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(state.bindFramebuffer);
    auto blit = reinterpret_cast<PFNGLBLITFRAMEBUFFERPROC>(state.blitFramebuffer);
    if (!surface || eglGetCurrentContext() != context) {
        *why = "the picture's EGL surface is not the current context's";
        return false;
    }
    EGLSurface draw = eglGetCurrentSurface(EGL_DRAW), read = eglGetCurrentSurface(EGL_READ);
    GLint drawBound = 0, readBound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawBound);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readBound);
    if (!eglMakeCurrent(display, surface, surface, context)) {
        *why = "the picture's EGL surface cannot be made current";
        return false;
    }
    if (!state.intervalSet) {
        // Of the surface current: the compositor's frame callbacks pace it.
        state.intervalSet = eglSwapInterval(display, 0);
    }
    bool scissor = glIsEnabled(GL_SCISSOR_TEST);  // the one test a blit passes through
    glDisable(GL_SCISSOR_TEST);
    bind(GL_READ_FRAMEBUFFER, framebuffer.framebuffer);
    bind(GL_DRAW_FRAMEBUFFER, 0);
    glDrawBuffer(GL_BACK);
    blit(0, 0, framebuffer.width, framebuffer.height, 0, 0, framebuffer.width, framebuffer.height,
         GL_COLOR_BUFFER_BIT, GL_NEAREST);
    if (state.fillAlpha) {
        GLboolean mask[4];
        GLfloat clear[4];
        glGetBooleanv(GL_COLOR_WRITEMASK, mask);
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glColorMask(mask[0], mask[1], mask[2], mask[3]);
        glClearColor(clear[0], clear[1], clear[2], clear[3]);
    }
    bool swapped = eglSwapBuffers(display, surface);
    // The program's framebuffers bound again before its surfaces come back,
    // so that making them current changes nothing of what it draws into.
    bind(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawBound));
    bind(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readBound));
    if (scissor) {
        glEnable(GL_SCISSOR_TEST);
    }
    bool back = eglMakeCurrent(display, draw, read, context);
    if (!swapped || !back) {
        *why = swapped ? "SDL's EGL surface cannot be made current again"
                       : "the swap of the picture's EGL surface failed";
        return false;
    }
    return true;
}

void eglPicture_destroy() {
    EglPictureState& state = eglPicture_state();
    if (state.surface) {
        eglDestroySurface(static_cast<EGLDisplay>(state.display),
                          static_cast<EGLSurface>(state.surface));
    }
    if (state.window) {
        wl_egl_window_destroy(static_cast<wl_egl_window*>(state.window));
    }
    state = EglPictureState{};
}
