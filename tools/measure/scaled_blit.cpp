/*
 * Draws a fixed picture once into a 640x480 framebuffer object and then copies it, scaled and
 * centred, to a target on each draw call. Creation first fetches the framebuffer functions through
 * SDL, so the context must already be current, and drawing relies on the pointers it leaves. Those
 * pointers are shared by all ScaledBlit values, while the OpenGL object names live in each value
 * until it is destroyed.
 */
#include "tools/measure/scaled_blit.h"

#include <SDL.h>

#include <algorithm>

namespace {

constexpr int SOURCE_WIDTH = 640, SOURCE_HEIGHT = 480;

PFNGLGENFRAMEBUFFERSPROC genFramebuffers;
PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers;
PFNGLBINDFRAMEBUFFERPROC bindFramebuffer;
PFNGLGENRENDERBUFFERSPROC genRenderbuffers;
PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers;
PFNGLBINDRENDERBUFFERPROC bindRenderbuffer;
PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage;
PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer;
PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus;
PFNGLBLITFRAMEBUFFERPROC blitFramebuffer;

template <typename Function>
bool load(Function* into, const char* name) {
    *into = reinterpret_cast<Function>(SDL_GL_GetProcAddress(name));
    return *into != nullptr;
}

bool loadFunctions() {
    return load(&genFramebuffers, "glGenFramebuffers") &&
           load(&deleteFramebuffers, "glDeleteFramebuffers") &&
           load(&bindFramebuffer, "glBindFramebuffer") &&
           load(&genRenderbuffers, "glGenRenderbuffers") &&
           load(&deleteRenderbuffers, "glDeleteRenderbuffers") &&
           load(&bindRenderbuffer, "glBindRenderbuffer") &&
           load(&renderbufferStorage, "glRenderbufferStorage") &&
           load(&framebufferRenderbuffer, "glFramebufferRenderbuffer") &&
           load(&checkFramebufferStatus, "glCheckFramebufferStatus") &&
           load(&blitFramebuffer, "glBlitFramebuffer");
}

// Both names are stored before the completeness check, so after a failure the caller still holds
// them for scaledBlit_destroy. The new framebuffer stays bound for drawing and reading.
bool colourFramebuffer(int width, int height, GLuint* framebuffer, GLuint* colour) {
    genFramebuffers(1, framebuffer);
    genRenderbuffers(1, colour);
    bindRenderbuffer(GL_RENDERBUFFER, *colour);
    renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    bindFramebuffer(GL_FRAMEBUFFER, *framebuffer);
    framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, *colour);
    return checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// Bands of colour with a diagonal: a picture whose every row and column
// differ, so that neither filter can take a short cut.
void drawPicture() {
    glViewport(0, 0, SOURCE_WIDTH, SOURCE_HEIGHT);
    glClearColor(0.1f, 0.2f, 0.4f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // With both matrices at identity, the vertices are given directly in the viewport's -1 to 1
    // range. The caller's matrices and viewport are not restored.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glBegin(GL_TRIANGLES);
    glColor3f(1, 0.5f, 0);
    glVertex2f(-1, -1);
    glColor3f(0, 1, 0.5f);
    glVertex2f(1, -0.8f);
    glColor3f(0.5f, 0, 1);
    glVertex2f(0.2f, 1);
    glEnd();
}

}  // namespace

bool scaledBlit_create(ScaledBlit* blit, int targetWidth, int targetHeight, bool offscreen) {
    if (!loadFunctions()) {
        return false;
    }
    blit->targetWidth = targetWidth;
    blit->targetHeight = targetHeight;
    if (offscreen &&
        !colourFramebuffer(targetWidth, targetHeight, &blit->target, &blit->targetColour)) {
        return false;
    }
    // Built after the target so that the source is the one left bound, which is where drawPicture
    // draws.
    if (!colourFramebuffer(SOURCE_WIDTH, SOURCE_HEIGHT, &blit->source, &blit->sourceColour)) {
        return false;
    }
    drawPicture();
    // Waits until the picture is drawn, so its cost does not fall into the first blit.
    glFinish();
    return true;
}

void scaledBlit_draw(const ScaledBlit& blit, bool linear) {
    // The largest 4:3 rectangle in the middle of the target.
    int width = std::min(blit.targetWidth, blit.targetHeight * SOURCE_WIDTH / SOURCE_HEIGHT);
    int height = width * SOURCE_HEIGHT / SOURCE_WIDTH;
    // A 1920x1080 target gives width min(1920, 1440) = 1440, height 1080, x 240 and y 0; a
    // 1080x1920 one gives 1080x810 at x 0, y 555.
    int x = (blit.targetWidth - width) / 2, y = (blit.targetHeight - height) / 2;
    bindFramebuffer(GL_DRAW_FRAMEBUFFER, blit.target);
    glViewport(0, 0, blit.targetWidth, blit.targetHeight);
    glClearColor(0, 0, 0, 1);
    // The viewport does not limit a clear, so the bars beside the picture turn black too.
    glClear(GL_COLOR_BUFFER_BIT);
    bindFramebuffer(GL_READ_FRAMEBUFFER, blit.source);
    blitFramebuffer(0, 0, SOURCE_WIDTH, SOURCE_HEIGHT, x, y, x + width, y + height,
                    GL_COLOR_BUFFER_BIT, linear ? GL_LINEAR : GL_NEAREST);
}

void scaledBlit_destroy(ScaledBlit* blit) {
    if (bindFramebuffer) {
        bindFramebuffer(GL_FRAMEBUFFER, 0);
        deleteFramebuffers(1, &blit->source);
        deleteRenderbuffers(1, &blit->sourceColour);
        // A target of 0 is the window's own framebuffer, which has no objects here to delete.
        if (blit->target) {
            deleteFramebuffers(1, &blit->target);
            deleteRenderbuffers(1, &blit->targetColour);
        }
    }
    *blit = ScaledBlit{};
}
