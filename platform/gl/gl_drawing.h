// The OpenGL drawing that the rooms drawing with OpenGL (sdl/, x11/, ui/,
// wayland/) have in common, once: a texture laid over a rectangle, the black
// bars of a band, the version, extensions and renderer of the current
// context and the calls of framebuffer objects. Inline, in each room's own
// context; the build gives this folder to those four rooms alone, and it
// names no room's library but OpenGL.
//
// Kept apart on purpose: what each saves of the program's state around its
// drawing. The scaled present (sdl/offscreen.cpp) draws over the program's
// own state and turns off everything a program may have left on; the
// overlay (ui/overlay.cpp) leaves to ImGui's renderer what it sets itself;
// the present thread (x11/present_thread.cpp) has a context of its own and
// saves nothing.
#pragma once

#include "interfaces/presenter.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

// The texture, projection and model-view matrices kept on their stacks, the
// texture's made the identity; the model-view's is the one current after.
inline void glDrawing_pushMatrices() {
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
}

// The three back as glDrawing_pushMatrices found them.
inline void glDrawing_popMatrices() {
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
}

// Drawing in the window's pixels from its top-left corner, over the whole
// window: y grows downwards, as a ScreenPlacement is given.
inline void glDrawing_windowPixels(int width, int height) {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, width, height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// The texture bound laid over left..right, top..bottom of coordinates whose
// y grows downwards, with the texture's first row at the bottom, as OpenGL
// reads a framebuffer's rows.
inline void glDrawing_quad(float left, float top, float right, float bottom) {
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(left, bottom);
    glTexCoord2f(1, 0);
    glVertex2f(right, bottom);
    glTexCoord2f(1, 1);
    glVertex2f(right, top);
    glTexCoord2f(0, 1);
    glVertex2f(left, top);
    glEnd();
}

// Black where the picture is not, in the window's rows `top` to `bottom`
// (presenter_bandRows); the scissor is left on, on those rows. Software
// rendering pays for every pixel cleared, so the picture's own are not.
inline void glDrawing_clearBars(const ScreenPlacement& placement, int top, int bottom) {
    glEnable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    NativeRect bars[4];
    presenter_barsAround(placement, top, bottom, bars);
    for (const NativeRect& bar : bars) {
        if (bar.width > 0 && bar.height > 0) {
            glScissor(bar.x, placement.windowHeight - bar.y - bar.height, bar.width, bar.height);
            glClear(GL_COLOR_BUFFER_BIT);
        }
    }
    glScissor(0, placement.windowHeight - bottom, placement.windowWidth, bottom - top);
}

// Whether `word` stands whole in a list of names parted by spaces (OpenGL's
// or EGL's extensions).
inline bool glDrawing_hasWord(const char* list, const char* word) {
    size_t length = std::strlen(word);
    for (const char* at = list ? std::strstr(list, word) : nullptr; at;
         at = std::strstr(at + 1, word)) {
        if ((at == list || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0')) {
            return true;
        }
    }
    return false;
}

// Whether the current context has the extension `name`.
inline bool glDrawing_hasExtension(const char* name) {
    return glDrawing_hasWord(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)), name);
}

// Whether the current context is a software renderer's (Mesa's llvmpipe,
// softpipe or swrast), by what its renderer string says.
inline bool glDrawing_softwareRenderer() {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"}) {
        if (renderer && std::strstr(renderer, name)) {
            return true;
        }
    }
    return false;
}

// The major version of the current context's OpenGL; 0 where none is current.
inline int glDrawing_majorVersion() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return version ? std::atoi(version) : 0;
}

// The calls of framebuffer objects: of OpenGL 3.0 and GL_ARB_framebuffer_object
// (the same names), or of GL_EXT_framebuffer_object (the same enums, the
// names with "EXT"); blitFramebuffer is OpenGL 3.0's alone.
struct GlFramebufferCalls {
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DPROC framebufferTexture2D = nullptr;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
    PFNGLBLITFRAMEBUFFERPROC blitFramebuffer = nullptr;
};

// Each call looked up by its name and `suffix` ("" or "EXT"), through the
// room's own look-up (SDL's or GLX's); a call not found stays null.
template <typename Lookup>
void glDrawing_loadFramebufferCalls(GlFramebufferCalls* calls, const char* suffix, Lookup lookup) {
    auto load = [&](auto* call, const char* name) {
        std::string full = std::string(name) + suffix;
        *call = reinterpret_cast<std::remove_reference_t<decltype(*call)>>(lookup(full.c_str()));
    };
    load(&calls->genFramebuffers, "glGenFramebuffers");
    load(&calls->deleteFramebuffers, "glDeleteFramebuffers");
    load(&calls->bindFramebuffer, "glBindFramebuffer");
    load(&calls->framebufferTexture2D, "glFramebufferTexture2D");
    load(&calls->genRenderbuffers, "glGenRenderbuffers");
    load(&calls->deleteRenderbuffers, "glDeleteRenderbuffers");
    load(&calls->bindRenderbuffer, "glBindRenderbuffer");
    load(&calls->renderbufferStorage, "glRenderbufferStorage");
    load(&calls->framebufferRenderbuffer, "glFramebufferRenderbuffer");
    load(&calls->checkFramebufferStatus, "glCheckFramebufferStatus");
    load(&calls->blitFramebuffer, "glBlitFramebuffer");
}
