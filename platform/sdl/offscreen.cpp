// Offscreen framebuffers that stand for a window's own: the program draws
// into one at the window's size, in 640x480 coordinates as ever, and each
// swap draws it scaled onto the real window, which covers the monitor at the
// monitor's own mode. A program of OpenGL 1.1 never binds a framebuffer
// itself; what it names as the window's buffers (GL_BACK, GL_FRONT) means
// this one's colour buffer while it is bound.
#include "interfaces/presenter.h"
#include "interfaces/sdl_backend.h"
#include "interfaces/upcalls.h"
#include "sdl/native_handles.h"
#include "sdl/sdl_state.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

SdlOffscreenState& offscreen_state() { return sdlState().offscreen; }

bool offscreen_hasExtension(const char* name) {
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!extensions) {
        return false;
    }
    size_t length = std::strlen(name);
    for (const char* at = std::strstr(extensions, name); at; at = std::strstr(at + 1, name)) {
        bool starts = at == extensions || at[-1] == ' ';
        bool ends = at[length] == ' ' || at[length] == '\0';
        if (starts && ends) {
            return true;
        }
    }
    return false;
}

int offscreen_majorVersion() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return version ? std::atoi(version) : 0;
}

template <typename Call>
void offscreen_load(Call* call, const char* name, const char* suffix) {
    std::string full = std::string(name) + suffix;
    *call = reinterpret_cast<Call>(SDL_GL_GetProcAddress(full.c_str()));
}

bool offscreen_loadCalls() {
    SdlOffscreenState& state = offscreen_state();
    int major = offscreen_majorVersion();
    bool core = major >= 3 || offscreen_hasExtension("GL_ARB_framebuffer_object");
    if (!core && !offscreen_hasExtension("GL_EXT_framebuffer_object")) {
        return false;
    }
    // A picture of 640x480 is no power of two.
    if (major < 2 && !offscreen_hasExtension("GL_ARB_texture_non_power_of_two")) {
        return false;
    }
    const char* suffix = core ? "" : "EXT";
    offscreen_load(&state.calls.genFramebuffers, "glGenFramebuffers", suffix);
    offscreen_load(&state.calls.deleteFramebuffers, "glDeleteFramebuffers", suffix);
    offscreen_load(&state.calls.bindFramebuffer, "glBindFramebuffer", suffix);
    offscreen_load(&state.calls.framebufferTexture2D, "glFramebufferTexture2D", suffix);
    offscreen_load(&state.calls.genRenderbuffers, "glGenRenderbuffers", suffix);
    offscreen_load(&state.calls.deleteRenderbuffers, "glDeleteRenderbuffers", suffix);
    offscreen_load(&state.calls.bindRenderbuffer, "glBindRenderbuffer", suffix);
    offscreen_load(&state.calls.renderbufferStorage, "glRenderbufferStorage", suffix);
    offscreen_load(&state.calls.framebufferRenderbuffer, "glFramebufferRenderbuffer", suffix);
    offscreen_load(&state.calls.checkFramebufferStatus, "glCheckFramebufferStatus", suffix);
    state.calls.packedDepthStencil = core || offscreen_hasExtension("GL_EXT_packed_depth_stencil");
    return state.calls.genFramebuffers && state.calls.deleteFramebuffers &&
           state.calls.bindFramebuffer && state.calls.framebufferTexture2D &&
           state.calls.genRenderbuffers && state.calls.deleteRenderbuffers &&
           state.calls.bindRenderbuffer && state.calls.renderbufferStorage &&
           state.calls.framebufferRenderbuffer && state.calls.checkFramebufferStatus;
}

GLenum offscreen_depthFormat(int bits) {
    return bits > 24   ? GL_DEPTH_COMPONENT32
           : bits > 16 ? GL_DEPTH_COMPONENT24
                       : GL_DEPTH_COMPONENT16;
}

// The framebuffer bound in the current context, where it is the layer's.
bool offscreen_isBound() {
    SdlOffscreenState& state = offscreen_state();
    HGLRC context = wglGetCurrentContext();
    if (!state.callsLoaded || !context || !context->offscreen.framebuffer ||
        SDL_GL_GetCurrentContext() != context->native) {
        return false;
    }
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    return static_cast<GLuint>(bound) == context->offscreen.framebuffer;
}

// The window's colour buffers, as a program names them, are the one colour
// buffer of the framebuffer that stands for the window. Its back buffer is
// kept whole through a swap, as Mesa keeps a window's; right after a swap
// the front buffer, the picture shown, is the same.
GLenum offscreen_buffer(GLenum mode) {
    switch (mode) {
    case GL_BACK:
    case GL_BACK_LEFT:
    case GL_FRONT:
    case GL_FRONT_LEFT:
    case GL_LEFT:
    case GL_FRONT_AND_BACK:
        return offscreen_isBound() ? GL_COLOR_ATTACHMENT0 : mode;
    default:
        return mode;
    }
}

template <typename Call>
Call offscreen_next(const char* name) {
    return reinterpret_cast<Call>(dlsym(RTLD_NEXT, name));
}

}  // namespace

// The program's glDrawBuffer and glReadBuffer come here first, then go on to
// OpenGL's own with the buffer they mean.
void GLAPIENTRY glDrawBuffer(GLenum mode) {
    static auto next = offscreen_next<void(GLAPIENTRY*)(GLenum)>("glDrawBuffer");
    next(offscreen_buffer(mode));
}

void GLAPIENTRY glReadBuffer(GLenum mode) {
    static auto next = offscreen_next<void(GLAPIENTRY*)(GLenum)>("glReadBuffer");
    next(offscreen_buffer(mode));
}

ScreenPlacement offscreen_place(int pictureWidth, int pictureHeight, int windowWidth,
                                int windowHeight, bool wholeFactor) {
    ScreenPlacement placed;
    placed.windowWidth = windowWidth;
    placed.windowHeight = windowHeight;
    if (pictureWidth <= 0 || pictureHeight <= 0) {
        return placed;
    }
    if (wholeFactor) {
        int factor =
            std::max(1, std::min(windowWidth / pictureWidth, windowHeight / pictureHeight));
        placed.width = pictureWidth * factor;
        placed.height = pictureHeight * factor;
        placed.scale = static_cast<float>(factor);
    } else if (static_cast<long>(windowWidth) * pictureHeight >=
               static_cast<long>(windowHeight) * pictureWidth) {
        placed.height = windowHeight;  // the window is wider: bars left and right
        placed.width = static_cast<int>(
            std::lround(static_cast<double>(windowHeight) * pictureWidth / pictureHeight));
        placed.scale = static_cast<float>(windowHeight) / static_cast<float>(pictureHeight);
    } else {
        placed.width = windowWidth;  // taller: bars above and below
        placed.height = static_cast<int>(
            std::lround(static_cast<double>(windowWidth) * pictureHeight / pictureWidth));
        placed.scale = static_cast<float>(windowWidth) / static_cast<float>(pictureWidth);
    }
    placed.x = (windowWidth - placed.width) / 2;
    placed.y = (windowHeight - placed.height) / 2;
    return placed;
}

bool offscreen_offered() {
    SdlOffscreenState& state = offscreen_state();
    if (!state.callsLoaded) {
        state.callsLoaded = offscreen_loadCalls();
    }
    return state.callsLoaded;
}

bool offscreen_make(Offscreen* offscreen, int width, int height,
                    const PIXELFORMATDESCRIPTOR& format) {
    const OffscreenCalls& calls = offscreen_state().calls;
    if (!offscreen_offered()) {
        return false;
    }
    GLint previousTexture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
    Offscreen made;
    made.width = width;
    made.height = height;
    glGenTextures(1, &made.colour);
    glBindTexture(GL_TEXTURE_2D, made.colour);
    glTexImage2D(GL_TEXTURE_2D, 0, format.cAlphaBits ? GL_RGBA8 : GL_RGB8, width, height, 0,
                 GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));
    calls.genFramebuffers(1, &made.framebuffer);
    calls.bindFramebuffer(GL_FRAMEBUFFER, made.framebuffer);
    calls.framebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, made.colour, 0);
    int depth = format.cDepthBits, stencil = format.cStencilBits;
    if (stencil && calls.packedDepthStencil) {
        calls.genRenderbuffers(1, &made.depthStencil);
        calls.bindRenderbuffer(GL_RENDERBUFFER, made.depthStencil);
        calls.renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        calls.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                      made.depthStencil);
        calls.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                      made.depthStencil);
    } else {
        if (depth) {
            calls.genRenderbuffers(1, &made.depthStencil);
            calls.bindRenderbuffer(GL_RENDERBUFFER, made.depthStencil);
            calls.renderbufferStorage(GL_RENDERBUFFER, offscreen_depthFormat(depth), width, height);
            calls.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                          made.depthStencil);
        }
        if (stencil) {
            calls.genRenderbuffers(1, &made.stencil);
            calls.bindRenderbuffer(GL_RENDERBUFFER, made.stencil);
            calls.renderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width, height);
            calls.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                          made.stencil);
        }
    }
    calls.bindRenderbuffer(GL_RENDERBUFFER, 0);
    bool whole = calls.checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    calls.bindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!whole) {
        offscreen_delete(&made);
        return false;
    }
    *offscreen = made;
    return true;
}

void offscreen_bind(const Offscreen* offscreen) {
    SdlOffscreenState& state = offscreen_state();
    if (state.callsLoaded) {
        state.calls.bindFramebuffer(GL_FRAMEBUFFER, offscreen ? offscreen->framebuffer : 0);
    }
}

void offscreen_delete(Offscreen* offscreen) {
    SdlOffscreenState& state = offscreen_state();
    if (!state.callsLoaded) {
        return;
    }
    if (offscreen->framebuffer) {
        state.calls.deleteFramebuffers(1, &offscreen->framebuffer);
    }
    for (GLuint* buffer : {&offscreen->depthStencil, &offscreen->stencil}) {
        if (*buffer) {
            state.calls.deleteRenderbuffers(1, buffer);
        }
    }
    for (GLuint* texture : {&offscreen->colour, &offscreen->shown}) {
        if (*texture) {
            glDeleteTextures(1, texture);
        }
    }
    *offscreen = Offscreen{};
}

void offscreen_takePicture(Offscreen* offscreen) {
    GLint previousTexture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
    if (!offscreen->shown) {
        GLint format = GL_RGB8;
        glBindTexture(GL_TEXTURE_2D, offscreen->colour);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
        glGenTextures(1, &offscreen->shown);
        glBindTexture(GL_TEXTURE_2D, offscreen->shown);
        glTexImage2D(GL_TEXTURE_2D, 0, format, offscreen->width, offscreen->height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glBindTexture(GL_TEXTURE_2D, offscreen->shown);
    // From the colour buffer that the program's glReadBuffer names, which is
    // always the one colour buffer there is.
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, offscreen->width, offscreen->height);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));
}

void offscreen_finish() { glFinish(); }

void offscreen_flush() { glFlush(); }

void offscreen_read(int x, int y, int width, int height, std::vector<unsigned char>* pixels) {
    pixels->resize(static_cast<size_t>(std::max(0, width)) *
                   static_cast<size_t>(std::max(0, height)) * 4);
    if (width <= 0 || height <= 0) {
        return;
    }
    glPushAttrib(GL_PIXEL_MODE_BIT);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_PACK_SWAP_BYTES, GL_FALSE);
    glPixelStorei(GL_PACK_LSB_FIRST, GL_FALSE);
    glReadBuffer(GL_COLOR_ATTACHMENT0);  // of the layer's framebuffer bound
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels->data());
    glPopClientAttrib();
    glPopAttrib();
}

void offscreen_present(const Offscreen& offscreen, const ScreenPlacement& placement, bool nearest,
                       bool asDrawn, int band, int bands) {
    // Bound first: the draw buffer that the attributes keep is the window's.
    offscreen_state().calls.bindFramebuffer(GL_FRAMEBUFFER, 0);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, placement.windowWidth, placement.windowHeight, 0, -1, 1);  // y down, as placed
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glViewport(0, 0, placement.windowWidth, placement.windowHeight);
    for (GLenum capability :
         {GL_SCISSOR_TEST,    GL_DEPTH_TEST,  GL_STENCIL_TEST,  GL_ALPHA_TEST,    GL_BLEND,
          GL_LIGHTING,        GL_CULL_FACE,   GL_FOG,           GL_DITHER,        GL_COLOR_LOGIC_OP,
          GL_POLYGON_STIPPLE, GL_TEXTURE_1D,  GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R,
          GL_TEXTURE_GEN_Q,   GL_CLIP_PLANE0, GL_CLIP_PLANE1,   GL_CLIP_PLANE2,   GL_CLIP_PLANE3,
          GL_CLIP_PLANE4,     GL_CLIP_PLANE5}) {
        glDisable(capability);
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Black where the picture is not, in the band's rows: software rendering
    // pays for every pixel cleared, so the picture's own are not.
    int top = 0, bottom = 0;
    presenter_bandRows(placement, band, bands, &top, &bottom);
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
    int pictureBottom = placement.y + placement.height;
    int pictureRight = placement.x + placement.width;
    glScissor(0, placement.windowHeight - bottom, placement.windowWidth, bottom - top);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, asDrawn ? offscreen.colour : offscreen.shown);
    // At the picture's own size the texels are the pixels, whatever filter.
    GLint filter = nearest || placement.scale == 1 ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    auto left = static_cast<GLfloat>(placement.x), right = static_cast<GLfloat>(pictureRight);
    auto upper = static_cast<GLfloat>(placement.y), lower = static_cast<GLfloat>(pictureBottom);
    glBegin(GL_QUADS);  // the texture's first row is the picture's bottom
    glTexCoord2f(0, 0);
    glVertex2f(left, lower);
    glTexCoord2f(1, 0);
    glVertex2f(right, lower);
    glTexCoord2f(1, 1);
    glVertex2f(right, upper);
    glTexCoord2f(0, 1);
    glVertex2f(left, upper);
    glEnd();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glPopAttrib();
}
