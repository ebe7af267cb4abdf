// Offscreen framebuffers that stand for a window's own: the program draws
// into one at the window's size, in 640x480 coordinates as ever, while the
// real window covers the monitor at the monitor's own mode. What a swap then
// shows is the scaled screen's to decide (win32/scaled_screen.cpp); this
// room makes the framebuffers, reads them back for a presenter that takes
// pixels, and draws them scaled onto the window for the program's own
// present. A program of OpenGL 1.1 never binds a framebuffer itself; what it
// names as the window's buffers (GL_BACK, GL_FRONT) means this one's colour
// buffer while it is bound.
#include "gl/gl_drawing.h"
#include "interfaces/presenter.h"
#include "interfaces/sdl_backend.h"
#include "sdl/native_handles.h"
#include "sdl/sdl_state.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdio>

namespace {

// Builds a texture-backed framebuffer for a window, redirects the program's buffer names to it and
// draws its picture, scaled, onto the real window. offscreen_offered loads the framebuffer calls
// into the shared state, and offscreen_make needs that to succeed before it creates anything. From
// then on the program draws with the framebuffer bound, offscreen_takePicture may copy the result
// aside, and offscreen_present binds the window's own framebuffer and draws the texture there.
// Presenting leaves the window bound, so offscreen_bind must follow before the program draws
// offscreen again. The OpenGL work acts on the current context, which must be the one that owns
// the objects.
SdlOffscreenState& offscreen_state() { return sdlState().offscreen; }

bool offscreen_loadCalls() {
    SdlOffscreenState& state = offscreen_state();
    int major = glDrawing_majorVersion();
    bool core = major >= 3 || glDrawing_hasExtension("GL_ARB_framebuffer_object");
    if (!core && !glDrawing_hasExtension("GL_EXT_framebuffer_object")) {
        return false;
    }
    // A picture of 640x480 is no power of two.
    if (major < 2 && !glDrawing_hasExtension("GL_ARB_texture_non_power_of_two")) {
        return false;
    }
    glDrawing_loadFramebufferCalls(&state.calls, core ? "" : "EXT", SDL_GL_GetProcAddress);
    state.packedDepthStencil = core || glDrawing_hasExtension("GL_EXT_packed_depth_stencil");
    const GlFramebufferCalls& calls = state.calls;
    return calls.genFramebuffers && calls.deleteFramebuffers && calls.bindFramebuffer &&
           calls.framebufferTexture2D && calls.genRenderbuffers && calls.deleteRenderbuffers &&
           calls.bindRenderbuffer && calls.renderbufferStorage && calls.framebufferRenderbuffer &&
           calls.checkFramebufferStatus;
}

// Rounds up to the next format that holds the bits asked for: 16 gives 16, 17 to 24 give 24, and
// more gives 32.
GLenum offscreen_depthFormat(int bits) {
    return bits > 24   ? GL_DEPTH_COMPONENT32
           : bits > 16 ? GL_DEPTH_COMPONENT24
                       : GL_DEPTH_COMPONENT16;
}

// Whether the framebuffer bound in SDL's current context is one this room
// made there: each stands for a window's own.
bool offscreen_isBound() {
    SdlOffscreenState& state = offscreen_state();
    SDL_GLContext current = SDL_GL_GetCurrentContext();
    auto madeHere = [current](const OffscreenMade& made) { return made.context == current; };
    if (!state.callsLoaded || !current ||
        std::none_of(state.made.begin(), state.made.end(), madeHere)) {
        return false;
    }
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    return std::any_of(state.made.begin(), state.made.end(), [&](const OffscreenMade& made) {
        return madeHere(made) && made.framebuffer == static_cast<GLuint>(bound);
    });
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
        // A framebuffer object has no front or back buffer, and OpenGL refuses those names while
        // one is bound. With the window's framebuffer bound they go through unchanged, as do names
        // outside this list, such as GL_NONE or GL_COLOR_ATTACHMENT0.
        return offscreen_isBound() ? GL_COLOR_ATTACHMENT0 : mode;
    default:
        return mode;
    }
}

template <typename Call>
Call offscreen_next(const char* name) {
    // RTLD_NEXT searches the libraries after this one, which finds OpenGL's function. Calling it
    // by name would come back to the definition here and recurse without end.
    return reinterpret_cast<Call>(dlsym(RTLD_NEXT, name));
}

// Rows of the framebuffer bound, as RGBA with the bottom row first, with
// whatever the program set for its own reads kept.
void offscreen_readBound(int x, int y, int width, int height, unsigned char* pixels) {
    glPushAttrib(GL_PIXEL_MODE_BIT);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_PACK_SWAP_BYTES, GL_FALSE);
    glPixelStorei(GL_PACK_LSB_FIRST, GL_FALSE);
    glReadBuffer(GL_COLOR_ATTACHMENT0);  // of the layer's framebuffer
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glPopClientAttrib();
    glPopAttrib();
}

}  // namespace

// The program's glDrawBuffer and glReadBuffer, replaced for the whole
// process: the layer's own definitions come first in the program's link, and
// each goes on to OpenGL's (the next one the dynamic linker finds) with the
// buffer the program means. Whether a framebuffer of this room is bound is
// this room's to know (SdlOffscreenState::made), not the Win32 rules'.
void GLAPIENTRY glDrawBuffer(GLenum mode) {
    // Being static, the address is looked up at the first call and kept for later ones.
    static auto next = offscreen_next<void(GLAPIENTRY*)(GLenum)>("glDrawBuffer");
    next(offscreen_buffer(mode));
}

void GLAPIENTRY glReadBuffer(GLenum mode) {
    static auto next = offscreen_next<void(GLAPIENTRY*)(GLenum)>("glReadBuffer");
    next(offscreen_buffer(mode));
}

// Needs a current context to ask. Success is remembered, but a failure is not, so the next call
// tries again.
bool offscreen_offered() {
    SdlOffscreenState& state = offscreen_state();
    if (!state.callsLoaded) {
        state.callsLoaded = offscreen_loadCalls();
    }
    return state.callsLoaded;
}

bool offscreen_make(Offscreen* offscreen, int width, int height,
                    const PIXELFORMATDESCRIPTOR& format) {
    const GlFramebufferCalls& calls = offscreen_state().calls;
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
    if (stencil && offscreen_state().packedDepthStencil) {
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
    offscreen_state().made.push_back({SDL_GL_GetCurrentContext(), made.framebuffer});
    if (!whole) {
        offscreen_delete(&made);
        return false;
    }
    *offscreen = made;
    return true;
}

// Null means the window's own framebuffer. Before the calls are loaded this does nothing, as no
// other framebuffer can be bound through the layer yet.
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
        SDL_GLContext current = SDL_GL_GetCurrentContext();
        GLuint framebuffer = offscreen->framebuffer;
        state.made.erase(std::remove_if(state.made.begin(), state.made.end(),
                                        [&](const OffscreenMade& made) {
                                            return made.context == current &&
                                                   made.framebuffer == framebuffer;
                                        }),
                         state.made.end());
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

// Copies the colour buffer into a second texture, so that a later present can show a finished
// picture while the program already draws the next one into the first. The offscreen framebuffer
// must be bound, as the copy reads from whichever one is.
void offscreen_takePicture(Offscreen* offscreen) {
    GLint previousTexture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
    // The second texture is made at the first copy, so an offscreen presented only as drawn does
    // not pay for it. Its filters are not set here: offscreen_present sets them before each draw.
    if (!offscreen->shown) {
        GLint format = GL_RGB8;
        glBindTexture(GL_TEXTURE_2D, offscreen->colour);
        // Asks the colour texture what it holds, so that the copy has alpha exactly when the
        // original does.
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

// Waits until the commands given so far are complete, where offscreen_flush only sends them on
// their way.
void offscreen_finish() { glFinish(); }

void offscreen_flush() { glFlush(); }

void offscreen_read(const Offscreen& from, int x, int y, int width, int height,
                    std::vector<unsigned char>* pixels, const Offscreen* then) {
    offscreen_bind(&from);
    pixels->resize(static_cast<size_t>(std::max(0, width)) *
                   static_cast<size_t>(std::max(0, height)) * 4);
    if (width > 0 && height > 0) {
        offscreen_readBound(x, y, width, height, pixels->data());
    }
    if (then) {
        offscreen_bind(then);
    }
}

void offscreen_present(const Offscreen& offscreen, const ScreenPlacement& placement, bool nearest,
                       bool asDrawn, int band, int bands) {
    // Bound first: the draw buffer that the attributes keep is the window's.
    offscreen_state().calls.bindFramebuffer(GL_FRAMEBUFFER, 0);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDrawing_pushMatrices();
    glDrawing_windowPixels(placement.windowWidth, placement.windowHeight);
    for (GLenum capability :
         {GL_SCISSOR_TEST,    GL_DEPTH_TEST,  GL_STENCIL_TEST,  GL_ALPHA_TEST,    GL_BLEND,
          GL_LIGHTING,        GL_CULL_FACE,   GL_FOG,           GL_DITHER,        GL_COLOR_LOGIC_OP,
          GL_POLYGON_STIPPLE, GL_TEXTURE_1D,  GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R,
          GL_TEXTURE_GEN_Q,   GL_CLIP_PLANE0, GL_CLIP_PLANE1,   GL_CLIP_PLANE2,   GL_CLIP_PLANE3,
          GL_CLIP_PLANE4,     GL_CLIP_PLANE5}) {
        glDisable(capability);
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    int top = 0, bottom = 0;
    presenter_bandRows(placement, band, bands, &top, &bottom);
    glDrawing_clearBars(placement, top, bottom);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, asDrawn ? offscreen.colour : offscreen.shown);
    // At the picture's own size the texels are the pixels, whatever filter.
    GLint filter = nearest || placement.scale == 1 ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glDrawing_quad(static_cast<float>(placement.x), static_cast<float>(placement.y),
                   static_cast<float>(placement.x + placement.width),
                   static_cast<float>(placement.y + placement.height));
    glDrawing_popMatrices();
    glPopAttrib();
}

void offscreen_swapWindowBlack(NativeWindow window) {
    SdlOffscreenState& state = offscreen_state();
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    // Drawn into before the swap: Mesa's software rasteriser on Wayland
    // swaps a window resized since anything was drawn into it by reading
    // the picture of its former size, past its end.
    state.calls.bindFramebuffer(GL_FRAMEBUFFER, 0);
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glPopAttrib();
    SDL_GL_SwapWindow(nativeHandles_window(window));
    state.calls.bindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
}

void offscreen_contextGone(SDL_GLContext context) {
    std::vector<OffscreenMade>& made = offscreen_state().made;
    made.erase(std::remove_if(made.begin(), made.end(),
                              [context](const OffscreenMade& one) { return one.context == context; }),
               made.end());
}
