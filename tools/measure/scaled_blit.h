// A 640x480 picture in a framebuffer object of its own, scaled into the
// largest 4:3 rectangle of a bigger framebuffer: what presenting a 640x480
// game on a larger screen costs, for the probe (make measure) and the
// benchmark (make bench). Needs a current OpenGL context with framebuffer
// objects (OpenGL 3.0 or GL_ARB_framebuffer_object).
#pragma once

#include <SDL_opengl.h>

struct ScaledBlit {
    GLuint source = 0;        // the 640x480 framebuffer
    GLuint sourceColour = 0;  // its colour renderbuffer
    GLuint target = 0;        // 0: the window's own; else one of the given size
    GLuint targetColour = 0;
    int targetWidth = 0, targetHeight = 0;
};

// Builds the source, filled with a picture, and a target of the given size
// (offscreen when `offscreen`, else the window's framebuffer). False when the
// context has no framebuffer objects.
bool scaledBlit_create(ScaledBlit* blit, int targetWidth, int targetHeight, bool offscreen);
// Clears the target to black and scales the source into its middle.
void scaledBlit_draw(const ScaledBlit& blit, bool linear);
void scaledBlit_destroy(ScaledBlit* blit);
