// SDL's video, started with the layer's settings.
#include "interfaces/sdl_backend.h"
#include "interfaces/upcalls.h"
#include "sdl/native_handles.h"

#include <cstdlib>
#include <cstring>

namespace {

// The screen that DISPLAY names: "host:1.1" is screen 1 of display 1.
int video_screenNamed(const char* name) {
    const char* colon = std::strrchr(name, ':');
    const char* dot = colon ? std::strchr(colon, '.') : nullptr;
    return dot ? std::atoi(dot + 1) : 0;
}

}  // namespace

bool video_init(const char* displayName, VideoDriver driver) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        return true;
    }
    // The layer knows two of SDL's drivers, X11 and Wayland, and chooses
    // between them itself, whatever the player's SDL_VIDEODRIVER asks for
    // other SDL programs.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER,
                            driver == VideoDriver::WAYLAND ? "wayland" : "x11", SDL_HINT_OVERRIDE);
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
    if (video_screenNamed(displayName) > 0) {
        SDL_SetHint(SDL_HINT_VIDEO_X11_XRANDR, "0");
    }
    // Mesa's software rasteriser starts one thread per core and wakes them all
    // for every frame; for a 640x480 frame the waking costs more than it
    // shares out (the figures are in docs/performance.md). The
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
    // (xkbcommon, under SDL's Wayland driver, refuses that file aloud.)
    if (driver == VideoDriver::X11) {
        setenv("XCOMPOSEFILE", "/dev/null", 0);
    }
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

VideoDriver video_driver() {
    const char* name = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
    return name && std::strcmp(name, "wayland") == 0 ? VideoDriver::WAYLAND : VideoDriver::X11;
}

const char* video_error() { return SDL_GetError(); }

bool video_isStarted() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

void video_quit() {
    if (video_driver() == VideoDriver::WAYLAND) {
        // The windows and the connection go with the process: the compositor
        // takes back every object of a client whose connection closes, and
        // SDL's teardown of them would wait for its answers.
        SDL_QuitSubSystem(SDL_WasInit(SDL_INIT_EVERYTHING) & ~(SDL_INIT_VIDEO | SDL_INIT_EVENTS));
        return;
    }
    SDL_Quit();
}
