// The picture's own EGL window surface: the program's framebuffer copied
// into it on the graphics card, in the program's own context, and swapped,
// so that the picture reaches the compositor with no read-back and no copy
// on the processor. On the picture's sub-surface (compositor_present.cpp),
// whose viewport the compositor scales; each call is made in the program's
// current context, on its thread.
#pragma once

#include "interfaces/handles.h"

// A surface of width x height on the picture's wl_surface, for the current
// context: made where there is none yet, or where it was made for another
// context or size. False, with why, where it cannot be: no EGL context is
// current, its config makes no window surface, or its OpenGL cannot copy
// between framebuffers.
bool eglPicture_ready(void* surface, int width, int height, const char** why);
// The framebuffer copied 1:1 into the surface's back buffer and swapped, at
// no swap interval (the compositor's frame callbacks pace it, and Mesa's
// commit carries the one asked for last); the current surfaces, the
// framebuffers bound and the scissor test as they were. False, with why,
// where the copy or the swap failed.
bool eglPicture_show(const Offscreen& framebuffer, const char** why);
void eglPicture_destroy();  // the surface, and its wl_egl_window, let go of
