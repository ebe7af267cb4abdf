// Everything the Wayland room keeps between calls, in one record: one member
// per file, each field with its value at start, so that WaylandState{} is the
// room as the process starts it. Each file reads and writes only its own
// member.
#pragma once

#include "interfaces/handles.h"
#include "interfaces/presenter.h"

#include <cstddef>
#include <vector>

// ---- wayland/egl_configs.cpp ----
struct EglConfigsState {
    void* display = nullptr;  // the wl_display they were listed from
    std::vector<PIXELFORMATDESCRIPTOR> formats;
};

// ---- wayland/egl_picture.cpp ----
// The picture's own EGL window surface, on SDL's EGL display, made for one
// of the program's contexts: the same config, so that the context draws on
// it. EGL's and wayland-egl's objects are kept as void*.
struct EglPictureState {
    void* window = nullptr;   // wl_egl_window*
    void* display = nullptr;  // EGLDisplay
    void* context = nullptr;  // EGLContext it was made for
    void* surface = nullptr;  // EGLSurface
    int width = 0, height = 0;
    bool fillAlpha = false;           // its config has alpha that the compositor would blend
    bool intervalSet = false;         // its swap interval is 0
    void* blitFramebuffer = nullptr;  // the context's glBlitFramebuffer
    void* bindFramebuffer = nullptr;  // and glBindFramebuffer
};

// ---- wayland/compositor_present.cpp ----
// A buffer of shared memory the compositor reads; busy from its commit to
// the compositor's release of it.
struct ShmBuffer {
    void* buffer = nullptr;  // wl_buffer*
    void* memory = nullptr;
    size_t bytes = 0;
    int width = 0, height = 0;
    bool busy = false;
};
constexpr int PICTURE_BUFFERS = 3;
constexpr int PARTS_BUFFERS = 2;
// The Wayland objects are kept as void*: wayland-client's types stay in the
// room's .cpp files. One window at a time is presented.
struct CompositorPresentState {
    void* display = nullptr;  // wl_display*, SDL's connection
    void* parent = nullptr;   // wl_surface*, the window's own
    void* queue = nullptr;    // wl_event_queue*
    void* wrapper = nullptr;  // the display's proxy on the queue
    void* registry = nullptr;
    void* compositor = nullptr;
    void* subcompositor = nullptr;
    void* shm = nullptr;
    void* viewporter = nullptr;
    void* fractionalScales = nullptr;  // wp_fractional_scale_manager_v1*, where offered
    void *black = nullptr, *blackSub = nullptr, *blackView = nullptr;
    void *picture = nullptr, *pictureSub = nullptr, *pictureView = nullptr;
    void *parts = nullptr, *partsSub = nullptr, *partsView = nullptr;
    void* partsScale = nullptr;  // wp_fractional_scale_v1* of the parts' surface
    // The scale the compositor prefers for the parts' surface, in 120ths;
    // 0 until it tells one, or where it tells none.
    int preferredScale = 0;
    ShmBuffer blackBuffer;
    ShmBuffer pictures[PICTURE_BUFFERS];
    ShmBuffer partsBuffers[PARTS_BUFFERS];
    PresentPicture handed;  // the picture the scaled screen fills in
    bool moved = false;     // a sub-surface moved: the parent commits
    void* frame = nullptr;  // the last picture's frame callback, until the compositor shows it
    int logicalWidth = 0, logicalHeight = 0;
    NativeRect pictureAt{-1, -1, 0, 0};  // in the compositor's units
    NativeRect partsAt{-1, -1, 0, 0};
    void* refused = nullptr;  // the window whose compositor lacks what it takes
    // The picture goes to its own EGL surface (egl_picture.cpp) rather than
    // to the buffers in shared memory.
    bool direct = false;
    bool wayTold = false;           // to the harness, with the first picture shown
    void* directRefused = nullptr;  // the window where it could not, and why
    const char* directRefusal = nullptr;
};

// ---- wayland/presentation_feedback.cpp ----
struct PresentationFeedbackState {
    void* presentation = nullptr;  // wp_presentation*, on the presenter's queue; null: none asked
    std::vector<void*> awaited;    // wp_presentation_feedback*, not yet answered
};

struct WaylandState {
    EglConfigsState eglConfigs;
    EglPictureState eglPicture;
    CompositorPresentState compositorPresent;
    PresentationFeedbackState presentationFeedback;
};

WaylandState& waylandState();
