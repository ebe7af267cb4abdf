// DirectDraw's display-mode part: exclusive full screen at a given size. The
// desktop's own mode comes back when the object is released, when the window
// goes, and however the process ends (exit, early return, a fatal signal).
#include "platform/ddraw.h"
#include "platform/internal.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <unistd.h>

#include <csignal>
#include <cstdlib>

namespace {

HWND fullScreenWindow = nullptr;

// The desktop's modes as they were before the first switch, and an X
// connection of the layer's own to put them back with from a signal handler:
// SDL's connection may be locked by the very call the signal interrupted.
struct SavedCrtc {
    RRCrtc crtc;
    RRMode mode;
    int x, y;
    Rotation rotation;
    std::vector<RROutput> outputs;
};

Display* restoreDisplay = nullptr;
XRRScreenResources* restoreResources = nullptr;
std::vector<SavedCrtc> savedCrtcs;

void ddraw_recordDesktop() {
    if (restoreDisplay) {
        return;
    }
    restoreDisplay = XOpenDisplay(nullptr);
    int eventBase = 0, errorBase = 0;
    if (!restoreDisplay || !XRRQueryExtension(restoreDisplay, &eventBase, &errorBase)) {
        return;
    }
    restoreResources = XRRGetScreenResources(restoreDisplay, DefaultRootWindow(restoreDisplay));
    for (int i = 0; restoreResources && i < restoreResources->ncrtc; ++i) {
        RRCrtc crtc = restoreResources->crtcs[i];
        XRRCrtcInfo* info = XRRGetCrtcInfo(restoreDisplay, restoreResources, crtc);
        if (info && info->mode != None) {
            savedCrtcs.push_back(SavedCrtc{crtc, info->mode, info->x, info->y, info->rotation,
                                           {info->outputs, info->outputs + info->noutput}});
        }
        if (info) {
            XRRFreeCrtcInfo(info);
        }
    }
}

int ddraw_ignoreXError(Display*, XErrorEvent*) { return 0; }

void ddraw_restoreRecorded() {
    if (!restoreResources) {
        return;
    }
    XSetErrorHandler(ddraw_ignoreXError);  // Xlib's default handler would exit()
    for (SavedCrtc& saved : savedCrtcs) {
        XRRSetCrtcConfig(restoreDisplay, restoreResources, saved.crtc, CurrentTime, saved.x,
                         saved.y, saved.mode, saved.rotation, saved.outputs.data(),
                         static_cast<int>(saved.outputs.size()));
    }
    XSync(restoreDisplay, False);
}

void ddraw_restoreDesktop() {
    if (fullScreenWindow && window_isAlive(fullScreenWindow) && fullScreenWindow->sdl) {
        SDL_SetWindowFullscreen(fullScreenWindow->sdl, 0);
    }
    fullScreenWindow = nullptr;
}

void ddraw_atExit() {
    ddraw_restoreDesktop();
    SDL_Quit();  // gives every display its desktop mode back
}

constexpr int FATAL_SIGNALS[] = {SIGINT,  SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT,
                                 SIGBUS,  SIGFPE,  SIGILL, SIGPIPE, SIGALRM, SIGUSR1,
                                 SIGUSR2, SIGXCPU, SIGXFSZ};

// The modes go back through the layer's own connection, whose lock nothing
// else holds; the handler was reset on entry, so raising the signal again
// ends the process the way the signal would have.
void ddraw_onSignal(int signal) {
    if (fullScreenWindow) {
        ddraw_restoreRecorded();
    }
    std::raise(signal);
}

// When a connection to the X server breaks, Xlib ends the process with
// exit(1). Through the atexit handler SDL_Quit would then wait for replies
// on the dead connection forever, so the process ends here instead, after
// trying the layer's own connection, which may still reach the server.
int ddraw_onDisplayLost(Display*) {
    static bool lost = false;
    if (!lost) {
        lost = true;  // the own connection may be gone too: then it ends here again
        if (fullScreenWindow) {
            ddraw_restoreRecorded();
        }
    }
    _exit(1);
}

void ddraw_armRestore() {
    static bool armed = false;
    if (armed) {
        return;
    }
    armed = true;
    std::atexit(ddraw_atExit);
    XSetIOErrorHandler(ddraw_onDisplayLost);
    for (int signal : FATAL_SIGNALS) {
        struct sigaction previous;
        sigaction(signal, nullptr, &previous);
        if (previous.sa_handler != SIG_DFL) {
            continue;  // a handler or an ignore set by someone else stays
        }
        struct sigaction action {};
        action.sa_handler = ddraw_onSignal;
        action.sa_flags = SA_RESETHAND | SA_NODEFER;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
    }
}

// The mode of the window's display at the size asked, of the requested
// colour depth or more; else the deepest there is at that size.
bool ddraw_findMode(int display, int width, int height, int bitsPerPixel, SDL_DisplayMode* found) {
    bool any = false;
    int foundBits = 0;
    for (int i = 0; i < SDL_GetNumDisplayModes(display); ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(display, i, &mode) != 0 || mode.w != width || mode.h != height) {
            continue;
        }
        int bits = SDL_BITSPERPIXEL(mode.format);
        bool better = !any || (foundBits < bitsPerPixel && bits > foundBits) ||
                      (bits >= bitsPerPixel && bits < foundBits);
        if (better) {
            *found = mode;
            foundBits = bits;
            any = true;
        }
    }
    return any;
}

class DirectDraw final : public IDirectDraw {
public:
    ULONG AddRef() override { return ++references; }

    ULONG Release() override {
        ULONG left = --references;
        if (left == 0) {
            if (modeSet && fullScreenWindow == window) {
                ddraw_restoreDesktop();
            }
            delete this;
        }
        return left;
    }

    HRESULT SetCooperativeLevel(HWND target, DWORD flags) override {
        bool exclusive = (flags & DDSCL_EXCLUSIVE) != 0;
        bool fullScreen = (flags & DDSCL_FULLSCREEN) != 0;
        if (exclusive != fullScreen || (exclusive && !window_isAlive(target))) {
            return DDERR_INVALIDPARAMS;  // exclusive and full screen go together, with a window
        }
        window = target;
        level = flags;
        return DD_OK;
    }

    HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel) override {
        if (!(level & DDSCL_EXCLUSIVE)) {
            return DDERR_NOEXCLUSIVEMODE;
        }
        if (!window_isAlive(window) || !window->sdl) {
            return DDERR_GENERIC;
        }
        SDL_Window* sdl = window->sdl;
        int display = SDL_GetWindowDisplayIndex(sdl);
        SDL_DisplayMode mode;
        if (display < 0 || !ddraw_findMode(display, static_cast<int>(width),
                                           static_cast<int>(height),
                                           static_cast<int>(bitsPerPixel), &mode)) {
            return DDERR_INVALIDMODE;
        }
        ddraw_armRestore();
        ddraw_recordDesktop();
        window_dropFrame(window);
        if (SDL_SetWindowDisplayMode(sdl, &mode) != 0 ||
            SDL_SetWindowFullscreen(sdl, SDL_WINDOW_FULLSCREEN) != 0) {
            return DDERR_GENERIC;
        }
        SDL_DisplayMode current;
        if (SDL_GetCurrentDisplayMode(display, &current) != 0 || current.w != mode.w ||
            current.h != mode.h) {
            SDL_SetWindowFullscreen(sdl, 0);
            return DDERR_INVALIDMODE;
        }
        fullScreenWindow = window;
        modeSet = true;
        return DD_OK;
    }

private:
    ULONG references = 1;
    HWND window = nullptr;
    DWORD level = 0;
    bool modeSet = false;
};

}  // namespace

void ddraw_windowGone(HWND window) {
    if (fullScreenWindow == window) {
        ddraw_restoreDesktop();
    }
}

HRESULT WINAPI DirectDrawCreate(GUID* driver, LPDIRECTDRAW* directDraw, IUnknown* outer) {
    if (!directDraw || outer || driver) {
        return DDERR_INVALIDPARAMS;  // the default display's driver only, not aggregated
    }
    module_initVideo();
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        *directDraw = nullptr;
        return DDERR_GENERIC;
    }
    *directDraw = new DirectDraw;
    return DD_OK;
}
