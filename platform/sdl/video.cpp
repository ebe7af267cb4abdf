// SDL's video, started once with the layer's settings, and what the player
// is told when it or a window cannot start.
#include "interfaces/ui_backend.h"
#include "internal.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The screen that DISPLAY names: "host:1.1" is screen 1 of display 1.
int video_screenNamed() {
    const char* name = module_displayName();
    const char* colon = std::strrchr(name, ':');
    const char* dot = colon ? std::strchr(colon, '.') : nullptr;
    return dot ? std::atoi(dot + 1) : 0;
}

}  // namespace

void video_init() {
    static bool failed = false;
    if (SDL_WasInit(SDL_INIT_VIDEO) || failed) {
        return;
    }
    // The layer is built on X11 (its visuals, its display modes, their
    // restoring), whatever other back ends SDL has and whatever the player's
    // SDL_VIDEODRIVER asks for other SDL programs.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
    // The layer restores the display itself on signals (x11/signals.cpp); SDL's own
    // handlers would turn SIGINT and SIGTERM into quit events instead.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The layer minimises a full-screen window itself when another program
    // takes the focus (win32/window.cpp); a message box of the game's own takes it
    // too, and the window must stay where it is behind the box.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // A click that gives the window the focus still reaches the menu bar and
    // the dialogs: SDL's X11 back end drops one that comes within moments of
    // the focus otherwise.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // On a server of several X screens SDL's RandR lists the monitors of
    // every screen and opens a window on the first screen's, on a visual of
    // the screen DISPLAY names; without RandR it keeps to that screen. The
    // layer sets the display's mode through RandR itself (x11/desktop_mode.cpp).
    if (video_screenNamed() > 0) {
        SDL_SetHint(SDL_HINT_VIDEO_X11_XRANDR, "0");
    }
    // Mesa's software rasteriser starts one thread per core and wakes them all
    // for every frame; for a 640x480 frame the waking costs more than it
    // shares out (the figures are in the README's Performance section). The
    // player's own setting stays; hardware drivers ignore it.
    setenv("LP_NUM_THREADS", "1", 0);
    // The same renderer compiles a triangle-setup function for every new set
    // of drawing state with LLVM, and never keeps them between runs: three
    // before the first frame (two for the scene, one for the menu bar), each
    // in about half the time without LLVM's optimisation, which buys this
    // game's small shaders little. Shaders compiled either way are kept apart
    // in Mesa's shader cache.
    setenv("GALLIVM_PERF", "nopt", 0);
    // SDL opens X's input method as its video starts, and the input method
    // reads the locale's whole table of compose sequences, a good part of the
    // start in a UTF-8 locale, for text the layer never reads (its WM_CHAR
    // comes from the virtual keys). An empty table; one the player names stays.
    setenv("XCOMPOSEFILE", "/dev/null", 0);
    // The menu font is built meanwhile, on a thread of its own.
    overlay_prepareFonts();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        failed = true;  // said once, however many calls need the video
        if (*module_displayName() == '\0') {
            module_reportFailure(
                "no X display to open: DISPLAY is not set (on a Wayland "
                "desktop the game needs XWayland)");
        } else {
            module_reportFailure(
                "cannot open the X display \"%s\": no X server answers there, "
                "or it refused the connection (on a Wayland desktop the game "
                "needs XWayland)",
                module_displayName());
        }
    }
}

const char* video_error() { return SDL_GetError(); }

bool video_isStarted() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

void video_quit() { SDL_Quit(); }

void video_reportNoWindow(const char* title, Uint32 flags) {
    std::string why = SDL_GetError();
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        return;  // no display: said already
    }
    // A display without OpenGL is the likely cause; the display tells.
    Display* display = XOpenDisplay(nullptr);
    bool reachable = display != nullptr;
    if (display && (flags & SDL_WINDOW_OPENGL)) {
        int opcode = 0, event = 0, error = 0;
        if (!XQueryExtension(display, "GLX", &opcode, &event, &error)) {
            Visual* visual = DefaultVisual(display, DefaultScreen(display));
            const char* kind = visual->c_class == PseudoColor   ? "PseudoColor"
                               : visual->c_class == TrueColor   ? "TrueColor"
                               : visual->c_class == DirectColor ? "DirectColor"
                                                                : "grey or static";
            why = "it offers no OpenGL (no GLX) on its " +
                  std::to_string(DefaultDepth(display, DefaultScreen(display))) + "-bit " + kind +
                  " screen";
        }
    }
    if (display) {
        XCloseDisplay(display);
    }
    module_reportFailure("cannot open the window \"%s\" on the X display \"%s\": %s", title,
                         module_displayName(), why.c_str());
    // On two lines: SDL's box does not wrap, and must fit a 640 px screen.
    char text[400];
    std::snprintf(text, sizeof text, "Cannot open the window on the X display \"%s\":\n%s.",
                  module_displayName(), why.c_str());
    if (reachable) {
        MessageBoxA(nullptr, text, title, MB_OK | MB_ICONERROR);
    }
}
