// The present of a scaled window on a thread of its own. The thread opens an
// X connection of its own and makes a GL context on it, current on the
// window's X window: Mesa keeps its state per context and connection, so the
// thread's drawing and swaps share nothing with the program's context (with
// a software renderer, not even the rasteriser's queue: a picture being
// scaled never holds up the program's next frame). The program's thread
// hands over plain pixels, its 640x480 picture and the layer's parts, only
// while this thread is idle, so neither waits for the other.
#include "gl/gl_drawing.h"
#include "interfaces/harness.h"
#include "interfaces/x11_backend.h"
#include "x11/cpu_present.h"
#include "x11/signals.h"
#include "x11/x11_state.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glx.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

struct PresentThread {
    X11Window window;  // as the program's connection names it
    std::string displayName;
    bool onCpu = false;  // scaled by the processor into an X image, no GL
    std::thread thread;
    std::mutex mutex;
    std::condition_variable changed;
    bool ready = false;     // the thread's context is current on the window
    bool failed = false;    // it could not be made: the program presents itself
    bool stopping = false;  // to stop drawing, and let go of the window
    bool released = false;  // off the window, every request of it done
    bool ending = false;    // to let its context and connection go, and end
    bool done = false;      // past its last X request: it can be joined
    // Two pictures: one being shown while the next is filled in.
    PresentPicture pictures[2];
    int filling = 0;                 // the one handed out to fill in
    int posted = -1;                 // handed over, not yet taken
    int presenting = -1;             // being shown
    GLXContext glContext = nullptr;  // a GL present's, let go of as the thread ends
};

namespace {

PresentThreadState& presentThread_state() { return x11State().presentThread; }

// False where the context current is older than OpenGL 3.0: GLX hands out
// an address for any name, so the version tells whether the calls are there.
bool presentThread_loadCalls(GlFramebufferCalls* calls) {
    if (glDrawing_majorVersion() < 3) {
        return false;
    }
    glDrawing_loadFramebufferCalls(calls, "", [](const char* name) {
        return glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name));
    });
    return calls->genFramebuffers && calls->bindFramebuffer && calls->framebufferTexture2D &&
           calls->blitFramebuffer;
}

// What the thread keeps in its own context between presents.
struct Shown {
    GlFramebufferCalls calls;
    GLuint picture = 0, parts = 0;  // textures
    GLuint source = 0;              // a framebuffer of the picture, to blit from
    int pictureWidth = 0, pictureHeight = 0;
    int partsTextureWidth = 0, partsTextureHeight = 0;
    NativeRect partsAt;
    std::chrono::steady_clock::duration blitTime{};  // of the last present
};

void presentThread_upload(GLuint* texture, int* textureWidth, int* textureHeight, int width,
                          int height, const unsigned char* pixels) {
    if (!*texture) {
        glGenTextures(1, texture);
    }
    glBindTexture(GL_TEXTURE_2D, *texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    if (*textureWidth != width || *textureHeight != height) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        *textureWidth = width;
        *textureHeight = height;
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    }
}

// The window's rows of one band (0 at the top) of the picture, scaled,
// black around it.
void presentThread_blitBand(Shown* shown, const ScreenPlacement& placement, bool nearest, int band,
                            int bands) {
    const GlFramebufferCalls& calls = shown->calls;
    if (!shown->source) {
        calls.genFramebuffers(1, &shown->source);
        calls.bindFramebuffer(GL_READ_FRAMEBUFFER, shown->source);
        calls.framebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                   shown->picture, 0);
    }
    int top = 0, bottom = 0;
    presenter_bandRows(placement, band, bands, &top, &bottom);
    glDrawing_clearBars(placement, top, bottom);
    calls.bindFramebuffer(GL_READ_FRAMEBUFFER, shown->source);
    // At the picture's own size the texels are the pixels, whatever filter.
    GLenum filter = nearest || placement.scale == 1 ? GL_NEAREST : GL_LINEAR;
    int lowest = placement.windowHeight - placement.y - placement.height;
    calls.blitFramebuffer(0, 0, shown->pictureWidth, shown->pictureHeight, placement.x, lowest,
                          placement.x + placement.width, lowest + placement.height,
                          GL_COLOR_BUFFER_BIT, filter);
    glDisable(GL_SCISSOR_TEST);
}

// The parts over the picture: premultiplied, so drawn with what their alpha
// leaves of the picture's pixel.
void presentThread_drawParts(const Shown& shown, const ScreenPlacement& placement) {
    const NativeRect& at = shown.partsAt;
    if (!shown.parts || at.width <= 0 || at.height <= 0) {
        return;
    }
    glDrawing_windowPixels(placement.windowWidth, placement.windowHeight);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, shown.parts);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDrawing_quad(static_cast<float>(at.x), static_cast<float>(at.y),
                   static_cast<float>(at.x + at.width), static_cast<float>(at.y + at.height));
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
}

bool presentThread_stopping(PresentThread* self) {
    std::lock_guard<std::mutex> lock(self->mutex);
    return self->stopping;
}

// The picture onto the window. Where that takes long (a software renderer
// at 4K: longer than the program's end may wait for the thread), it is drawn
// in the layer's bands (interfaces/presenter.h), each waited for, and given
// up between two where the thread is to stop. False where given up.
bool presentThread_blit(PresentThread* self, Shown* shown, const PresentPicture& picture) {
    auto start = std::chrono::steady_clock::now();
    int bands = presenter_bands(static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(shown->blitTime).count()));
    for (int band = 0; band < bands; ++band) {
        if (band > 0) {
            glFinish();
            if (presentThread_stopping(self)) {
                return false;
            }
        }
        presentThread_blitBand(shown, picture.placement, picture.nearest, band, bands);
    }
    glFinish();
    shown->blitTime = std::chrono::steady_clock::now() - start;
    return true;
}

// A double-buffered colour-only configuration whose pictures the window
// takes as its own: of the window's depth and colour masks. The thread
// never draws with a depth or stencil buffer, which the program's pixel
// format gives the window's own visual: at 3840x2160 those would be 32 MB
// that nothing reads. Null where there is none.
GLXFBConfig presentThread_colourOnly(Display* display, const XVisualInfo& windowVisual) {
    const int wanted[] = {GLX_DRAWABLE_TYPE,
                          GLX_WINDOW_BIT,
                          GLX_RENDER_TYPE,
                          GLX_RGBA_BIT,
                          GLX_DOUBLEBUFFER,
                          True,
                          GLX_DEPTH_SIZE,
                          0,
                          GLX_STENCIL_SIZE,
                          0,
                          None};
    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(display, windowVisual.screen, wanted, &count);
    GLXFBConfig chosen = nullptr;
    for (int i = 0; configs && i < count && !chosen; ++i) {
        int depth = 0, stencil = 0;
        glXGetFBConfigAttrib(display, configs[i], GLX_DEPTH_SIZE, &depth);
        glXGetFBConfigAttrib(display, configs[i], GLX_STENCIL_SIZE, &stencil);
        XVisualInfo* visual = glXGetVisualFromFBConfig(display, configs[i]);
        if (visual && depth == 0 && stencil == 0 && visual->depth == windowVisual.depth &&
            visual->c_class == windowVisual.c_class && visual->red_mask == windowVisual.red_mask &&
            visual->green_mask == windowVisual.green_mask &&
            visual->blue_mask == windowVisual.blue_mask) {
            chosen = configs[i];
        }
        if (visual) {
            XFree(visual);
        }
    }
    if (configs) {
        XFree(configs);
    }
    return chosen;
}

// A context of the thread's own connection, current on the window: colour
// only where the display offers it, else on the window's own visual; null
// where none can be made.
GLXContext presentThread_makeContext(Display* display, ::Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) {
        return nullptr;
    }
    XVisualInfo wanted;
    wanted.visualid = XVisualIDFromVisual(attributes.visual);
    int count = 0;
    XVisualInfo* info = XGetVisualInfo(display, VisualIDMask, &wanted, &count);
    if (!info) {
        return nullptr;
    }
    // The context made, where it can be made current on the window; else null.
    auto current = [display, window](GLXContext made) -> GLXContext {
        if (made && !glXMakeCurrent(display, window, made)) {
            glXDestroyContext(display, made);
            return nullptr;
        }
        return made;
    };
    GLXContext context = nullptr;
    if (GLXFBConfig colourOnly = presentThread_colourOnly(display, *info)) {
        context = current(glXCreateNewContext(display, colourOnly, GLX_RGBA_TYPE, nullptr, True));
    }
    if (!context) {
        context = current(glXCreateContext(display, info, nullptr, True));
    }
    XFree(info);
    return context;
}

// Shows each picture handed over with `show` (false: stopped halfway, or
// it cannot show), until told to stop.
template <typename Show>
void presentThread_present(PresentThread* self, Show show) {
    while (true) {
        std::unique_lock<std::mutex> lock(self->mutex);
        self->changed.wait(lock, [self] { return self->posted >= 0 || self->stopping; });
        if (self->stopping) {
            return;
        }
        // The picture is this thread's until it is shown: the program's
        // thread fills in the other meanwhile.
        self->presenting = self->posted;
        self->posted = -1;
        lock.unlock();
        if (!show(self->pictures[self->presenting])) {
            return;
        }
        harness_presented();
        lock.lock();
        self->presenting = -1;
    }
}

// A picture through the thread's GL context: uploaded, blitted, the parts
// drawn over it, swapped.
bool presentThread_showWithGL(PresentThread* self, Display* display, Shown* shown,
                              PresentPicture& picture) {
    presentThread_upload(&shown->picture, &shown->pictureWidth, &shown->pictureHeight,
                         picture.width, picture.height, picture.pixels.data());
    if (picture.partsChanged) {
        shown->partsAt = picture.partsAt;
        if (picture.partsAt.width > 0 && picture.partsAt.height > 0) {
            presentThread_upload(&shown->parts, &shown->partsTextureWidth,
                                 &shown->partsTextureHeight, picture.partsAt.width,
                                 picture.partsAt.height, picture.parts.data());
        }
    }
    if (!presentThread_blit(self, shown, picture) || presentThread_stopping(self)) {
        return false;  // stopped halfway, or before the swap: the window is about to go
    }
    presentThread_drawParts(*shown, picture.placement);
    glXSwapBuffers(display, static_cast<::Window>(self->window.id));
    return true;
}

// The thread tells whether it can present, and wakes the program's thread.
void presentThread_setReady(PresentThread* self, bool ready) {
    {
        std::lock_guard<std::mutex> lock(self->mutex);
        self->ready = ready;
        self->failed = !ready;
    }
    self->changed.notify_all();
}

// Presents with a GL context of the thread's own until told to stop; the
// context is kept until the thread ends.
void presentThread_runWithGL(PresentThread* self, Display* display) {
    GLXContext context = presentThread_makeContext(display, static_cast<::Window>(self->window.id));
    Shown shown;
    if (context && !presentThread_loadCalls(&shown.calls)) {
        glXMakeCurrent(display, None, nullptr);
        glXDestroyContext(display, context);
        context = nullptr;
    }
    presentThread_setReady(self, context != nullptr);
    if (!context) {
        return;
    }
    glDisable(GL_DITHER);
    presentThread_present(self, [&](PresentPicture& picture) {
        return presentThread_showWithGL(self, display, &shown, picture);
    });
    glXMakeCurrent(display, None, nullptr);
    self->glContext = context;
}

// Presents on the processor until told to stop, or until no image of the
// window's size can be made (then the program's thread presents again).
void presentThread_runOnCpu(PresentThread* self, Display* display) {
    CpuShown shown;
    bool opened = cpuPresent_open(display, static_cast<::Window>(self->window.id), &shown);
    presentThread_setReady(self, opened);
    if (!opened) {
        return;
    }
    bool failed = false;
    presentThread_present(self, [&](PresentPicture& picture) {
        failed = !cpuPresent_show(&shown, picture);
        return !failed;
    });
    cpuPresent_close(&shown);
    if (failed) {
        presentThread_setReady(self, false);
    }
}

void presentThread_run(PresentThread* self) {
    Display* display = XOpenDisplay(self->displayName.c_str());
    if (!display) {
        presentThread_setReady(self, false);
    } else if (self->onCpu) {
        presentThread_runOnCpu(self, display);
    } else {
        presentThread_runWithGL(self, display);
    }
    if (display) {
        XSync(display, False);  // nothing of the window's left to arrive after it went
    }
    {
        std::unique_lock<std::mutex> lock(self->mutex);
        self->released = true;
        self->changed.notify_all();
        self->changed.wait(lock, [self] { return self->ending; });
    }
    if (self->glContext) {
        glXDestroyContext(display, self->glContext);
    }
    if (display) {
        XCloseDisplay(display);
    }
    {
        std::lock_guard<std::mutex> lock(self->mutex);
        self->done = true;
    }
    self->changed.notify_all();
}

// The program's thread waits for the thread presenting; should that thread's
// connection be lost meanwhile, it stops where it is (x11/signals.cpp) and
// never answers, and the wait ends the process for the lost display instead.
template <typename Answered>
void presentThread_waitFor(PresentThread* presenter, std::unique_lock<std::mutex>& lock,
                           Answered answered) {
    constexpr auto LOOK_FOR_LOSS = std::chrono::milliseconds(10);
    while (!presenter->changed.wait_for(lock, LOOK_FOR_LOSS, answered)) {
        if (signals_displayLost()) {
            lock.unlock();
            signals_endForLostDisplay();
        }
    }
}

// The thread presenting stops and lets go of its window; it waits to end.
void presentThread_stopRunning() {
    PresentThreadState& state = presentThread_state();
    PresentThread* running = state.running;
    if (!running) {
        return;
    }
    std::unique_lock<std::mutex> lock(running->mutex);
    running->stopping = true;
    running->changed.notify_all();
    presentThread_waitFor(running, lock, [running] { return running->released; });
    lock.unlock();
    state.released.push_back(running);
    state.running = nullptr;
}

// The threads released earlier end, their contexts and connections let go.
void presentThread_endReleased() {
    PresentThreadState& state = presentThread_state();
    for (PresentThread* done : state.released) {
        {
            std::unique_lock<std::mutex> lock(done->mutex);
            done->ending = true;
            done->changed.notify_all();
            presentThread_waitFor(done, lock, [done] { return done->done; });
        }
        done->thread.join();
        delete done;
    }
    state.released.clear();
}

// A program that ends with its window still shown stops the thread first:
// the window goes with SDL's end, and the thread must not draw on it then.
// What the threads keep goes with the process: they wait, drawing nothing.
void presentThread_atExit() {
    PresentThreadState& state = presentThread_state();
    presentThread_stopRunning();
    for (PresentThread* done : state.released) {
        done->thread.detach();
    }
    state.released.clear();
}

bool presentThread_on(const PresentThread* presenter, const X11Window& window) {
    return presenter && presenter->window.display == window.display &&
           presenter->window.id == window.id;
}

}  // namespace

namespace {

// A thread already presenting on the window answers for it, whichever way
// it presents: a present on the processor that failed is not taken over by
// a GL one on the same software renderer.
bool presentThread_start(const X11Window& window, bool onCpu, bool* fresh) {
    PresentThreadState& state = presentThread_state();
    *fresh = false;
    if (presentThread_on(state.running, window)) {
        std::lock_guard<std::mutex> lock(state.running->mutex);
        return !state.running->failed;
    }
    presentThread_endAll();
    if (!window.display || !window.id) {
        return false;
    }
    auto* made = new PresentThread;
    made->window = window;
    made->onCpu = onCpu;
    made->displayName = DisplayString(static_cast<Display*>(window.display));
    try {
        made->thread = std::thread(presentThread_run, made);
    } catch (const std::system_error&) {
        delete made;
        return false;
    }
    state.running = made;
    if (!state.exitHooked) {
        state.exitHooked = true;
        std::atexit(presentThread_atExit);
    }
    *fresh = true;
    return true;
}

PresentPicture* presentThread_idlePicture(const X11Window& window) {
    PresentThread* running = presentThread_state().running;
    if (!presentThread_on(running, window)) {
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(running->mutex);
    if (running->failed || running->posted >= 0) {
        return nullptr;  // the picture handed over last is still to be shown
    }
    running->filling = running->presenting == 0 ? 1 : 0;
    return &running->pictures[running->filling];
}

void presentThread_post(const X11Window& window) {
    PresentThread* running = presentThread_state().running;
    if (!presentThread_on(running, window)) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(running->mutex);
        running->posted = running->filling;
    }
    running->changed.notify_all();
}

void presentThread_stopSoon(const X11Window& window) {
    PresentThread* running = presentThread_state().running;
    if (presentThread_on(running, window)) {
        std::lock_guard<std::mutex> lock(running->mutex);
        running->stopping = true;
        running->changed.notify_all();
    }
}

void presentThread_stop(const X11Window& window) {
    if (presentThread_on(presentThread_state().running, window)) {
        presentThread_stopRunning();
    }
}

PresenterAbilities presentThread_abilities(bool onCpu) {
    PresenterAbilities can;
    can.takesPixels = true;
    can.inBands = !onCpu;
    return can;
}

// The thread, presenting with GL or on the processor. The one on the
// processor takes only a software renderer's windows: there a GL blit
// costs many times the processor's own loop, and with a GPU's driver far
// less.
class ThreadPresenter final : public ScreenPresenter {
public:
    explicit ThreadPresenter(bool onCpu)
        : ScreenPresenter(presentThread_abilities(onCpu)), onCpu(onCpu) {}
    // Whether a window's present goes on the processor is asked as its
    // thread starts, not at each swap: once one runs, it answers for the
    // window whichever way it presents.
    bool start(const PresentTarget& target, bool* fresh) override {
        if (onCpu && !presentThread_on(presentThread_state().running, target.x11) &&
            (harness_presentWithGL() || !glDrawing_softwareRenderer())) {
            *fresh = false;
            return false;
        }
        return presentThread_start(target.x11, onCpu, fresh);
    }
    PresentPicture* idlePicture(const PresentTarget& target) override {
        return presentThread_idlePicture(target.x11);
    }
    void post(const PresentTarget& target) override { presentThread_post(target.x11); }
    void stopSoon(const PresentTarget& target) override { presentThread_stopSoon(target.x11); }
    void stop(const PresentTarget& target) override { presentThread_stop(target.x11); }

private:
    const bool onCpu;
};

}  // namespace

// Neither keeps anything: the threads are the room's state.
ScreenPresenter& presentThread_presenter() {
    static ThreadPresenter presenter(false);
    return presenter;
}

ScreenPresenter& presentThread_cpuPresenter() {
    static ThreadPresenter presenter(true);
    return presenter;
}

void presentThread_endAll() {
    presentThread_stopRunning();
    presentThread_endReleased();
}
