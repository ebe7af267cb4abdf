// OpenGL contexts on SDL windows: created, made current, swapped, deleted.
// Contexts are legacy (compatibility) ones on the window's own visual, so
// that the fixed-function calls of OpenGL 1.1 all work.
#include "interfaces/harness.h"
#include "interfaces/sdl_backend.h"
#include "interfaces/upcalls.h"
#include "sdl/native_handles.h"
#include "sdl/sdl_state.h"

#include <GL/gl.h>

#include <iterator>

namespace {

// The capabilities a fixed-function frame turns on and off, and in whose
// state the next frame expects to find them.
constexpr GLenum FRAME_CAPABILITIES[] = {
    GL_TEXTURE_2D,          GL_LIGHTING,      GL_LIGHT0,
    GL_COLOR_MATERIAL,      GL_NORMALIZE,     GL_DEPTH_TEST,
    GL_CULL_FACE,           GL_BLEND,         GL_FOG,
    GL_ALPHA_TEST,          GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T,
    GL_POLYGON_OFFSET_FILL, GL_SCISSOR_TEST,
};

// What a frame set aside takes back but its viewport: the window may have
// changed size meanwhile.
constexpr GLbitfield FRAME_ATTRIBUTES = GL_ALL_ATTRIB_BITS & ~GL_VIEWPORT_BIT;

}  // namespace

NativeContext sdlContext_create(NativeWindow window) {
    // Below version 3, with no profile and no flags, SDL creates the context
    // with glXCreateContext on the window's visual: the legacy kind.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, 0);
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    return nativeHandles_ofContext(SDL_GL_CreateContext(nativeHandles_window(window)));
}

bool sdlContext_makeCurrent(NativeWindow window, NativeContext context) {
    return SDL_GL_MakeCurrent(nativeHandles_window(window), nativeHandles_context(context)) == 0;
}

void sdlContext_dontWaitForRetrace() { SDL_GL_SetSwapInterval(0); }

void sdlContext_delete(NativeContext context) {
    offscreen_contextGone(nativeHandles_context(context));
    SDL_GL_DeleteContext(nativeHandles_context(context));
}

void sdlContext_swap(NativeWindow window) {
    SDL_GL_SwapWindow(nativeHandles_window(window));
    harness_presented();
}

void sdlContext_keepFrameStart(FrameStart* start) {
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    if (mode != GL_MODELVIEW) {
        return;  // not at a frame's end as fixed-function programs leave it
    }
    glGetFloatv(GL_MODELVIEW_MATRIX, start->modelview);
    start->enabled = 0;
    for (size_t i = 0; i < std::size(FRAME_CAPABILITIES); ++i) {
        if (glIsEnabled(FRAME_CAPABILITIES[i])) {
            start->enabled |= 1u << i;
        }
    }
    glGetFloatv(GL_CURRENT_COLOR, start->colour);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &start->textureEnvMode);
    start->kept = true;
}

void sdlContext_setFrameAside(const FrameStart& start, FrameAside* aside) {
    glGetIntegerv(GL_MATRIX_MODE, &aside->matrixMode);
    glMatrixMode(GL_MODELVIEW);
    glGetFloatv(GL_MODELVIEW_MATRIX, aside->modelview);
    glPushAttrib(FRAME_ATTRIBUTES);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    glLoadMatrixf(start.modelview);
    for (size_t i = 0; i < std::size(FRAME_CAPABILITIES); ++i) {
        if (start.enabled & (1u << i)) {
            glEnable(FRAME_CAPABILITIES[i]);
        } else {
            glDisable(FRAME_CAPABILITIES[i]);
        }
    }
    glColor4fv(start.colour);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, start.textureEnvMode);
}

void sdlContext_resumeFrame(const FrameAside& aside) {
    glPopClientAttrib();
    glPopAttrib();
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(aside.modelview);
    glMatrixMode(static_cast<GLenum>(aside.matrixMode));
}
