// Everything the SDL room keeps between calls, in one record: one member per
// file, each field with its value at start, so that SdlState{} is the room as
// the process starts it. Each file reads and writes only its own member.
// SDL's video itself is SDL's to keep (sdl/video.cpp asks it).
#pragma once

#include "gl/gl_drawing.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>
#include <sys/types.h>

#include <vector>

// ---- sdl/sdl_box.cpp ----
struct SdlBoxState {
    bool inBox = false;   // SDL_ShowMessageBox is running
    pid_t boxParent = 0;  // the process that shows the box
    // Kept by the reset: the fork handler stays registered for the process.
    bool forkHandled = false;
};

// ---- sdl/sdl_controller.cpp ----
struct SdlController {
    SDL_JoystickID id;
    SDL_GameController* sdl;
};
struct SdlControllerState {
    bool started = false;
    bool failed = false;
    std::vector<SdlController> open;  // in the order they came
    std::vector<int> ids;             // the same, by id alone
};

// ---- sdl/events.cpp ----
// Kept whole by the reset: the descriptor that wakes the queue is the
// process's, made once by the queue's thread, and the event watch stays
// with SDL's events, which the reset does not stop.
struct SdlEventsState {
    int wakeFd = -1;
    SDL_threadID queueThread = 0;
    bool watching = false;  // events_onPushed is among SDL's event watches
};

// ---- sdl/offscreen.cpp ----
// A framebuffer the room made, in the SDL context it was made in.
struct OffscreenMade {
    SDL_GLContext context;
    GLuint framebuffer;
};
struct SdlOffscreenState {
    GlFramebufferCalls calls;
    bool packedDepthStencil = false;  // GL_DEPTH24_STENCIL8 renderbuffers
    bool callsLoaded = false;         // looked up in the first context that asked
    // Every framebuffer made and not deleted, each standing for a window's
    // own: while one is bound, the program's glDrawBuffer and glReadBuffer
    // name its colour buffer for the window's (offscreen.cpp). A context's
    // go with it (offscreen_contextGone).
    std::vector<OffscreenMade> made;
};
// The framebuffers made in a context forgotten, as SDL deletes it
// (sdl_context.cpp): they go with it.
void offscreen_contextGone(SDL_GLContext context);

// ---- sdl/sdl_window.cpp ----
struct SdlWindowState {
    // Destroyed by the program on Wayland, already off the screen, their
    // teardown by SDL not yet done (sdlWindow_destroy).
    std::vector<SDL_Window*> letGo;
};

struct SdlState {
    SdlBoxState box;
    SdlWindowState windows;
    SdlControllerState controllers;
    SdlEventsState events;
    SdlOffscreenState offscreen;
};

SdlState& sdlState();
void sdlWindow_tearDownLetGo();  // SDL's teardown of the windows let go of

// sdlState_reset is declared with the room's other calls (sdl_backend.h).
