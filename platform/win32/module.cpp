// The one module of the process: its instance handle, SDL's video start-up,
// and the lookup of menu and dialog templates in the program's resources.
#include "internal.h"
#include "platform/program.h"

#include <X11/Xlib.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

PlatformModule theModule;
const ModuleResources* programResources = nullptr;  // as the program handed them over

// Resources are named by integer identifiers only; no template carries a name.
bool module_nameIs(LPCSTR name, WORD id) {
    return IS_INTRESOURCE(name) && static_cast<WORD>(reinterpret_cast<UINT_PTR>(name)) == id;
}

}  // namespace

HINSTANCE module_instance() { return &theModule; }

void platform_setResources(const ModuleResources& resources) { programResources = &resources; }

// The process has one module: every name, and none, is the program's own.
HMODULE WINAPI GetModuleHandleA(LPCSTR) { return module_instance(); }

void module_reportFailure(const char* format, ...) {
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, text);
}

const char* module_displayName() {
    const char* name = std::getenv("DISPLAY");
    return name ? name : "";
}

void module_initVideo() {
    static bool failed = false;
    if (SDL_WasInit(SDL_INIT_VIDEO) || failed) {
        return;
    }
    // The layer is built on X11 (its visuals, its display modes, their
    // restoring), whatever other back ends SDL has and whatever the player's
    // SDL_VIDEODRIVER asks for other SDL programs.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
    // The layer restores the display itself on signals (ddraw.cpp); SDL's own
    // handlers would turn SIGINT and SIGTERM into quit events instead.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The layer minimises a full-screen window itself when another program
    // takes the focus (window.cpp); a message box of the game's own takes it
    // too, and the window must stay where it is behind the box.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // Mesa's software rasteriser starts one thread per core and wakes them all
    // for every frame; for a 640x480 frame the waking costs more than it
    // shares out. On 15 cores the running game took 55% of one core with
    // them, 34% with two and 29% with one, at the same frame rate and key
    // latency. The player's own setting stays; hardware drivers ignore it.
    setenv("LP_NUM_THREADS", "1", 0);
    // SDL opens X's input method as its video starts, and the input method
    // reads the locale's whole table of compose sequences: 13 ms of every
    // start in a UTF-8 locale, for text the layer never reads (its WM_CHAR
    // comes from the virtual keys). An empty table; one the player names stays.
    setenv("XCOMPOSEFILE", "/dev/null", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        failed = true;  // said once, however many calls need the video
        if (*module_displayName() == '\0') {
            module_reportFailure("no X display to open: DISPLAY is not set (on a Wayland "
                                 "desktop the game needs XWayland)");
        } else {
            module_reportFailure("cannot open the X display \"%s\": no X server answers there, "
                                 "or it refused the connection (on a Wayland desktop the game "
                                 "needs XWayland)",
                                 module_displayName());
        }
    }
}

void module_reportNoWindow(const char* title, Uint32 flags) {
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
            const char* kind = visual->c_class == PseudoColor  ? "PseudoColor"
                               : visual->c_class == TrueColor  ? "TrueColor"
                               : visual->c_class == DirectColor ? "DirectColor"
                                                               : "grey or static";
            why = "it offers no OpenGL (no GLX) on its " +
                  std::to_string(DefaultDepth(display, DefaultScreen(display))) + "-bit " +
                  kind + " screen";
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

const MenuResource* module_findMenu(HINSTANCE instance, LPCSTR name) {
    if (!programResources || (instance != &theModule && instance != nullptr)) {
        return nullptr;
    }
    for (int i = 0; i < programResources->menuCount; ++i) {
        if (module_nameIs(name, programResources->menus[i].id)) {
            return &programResources->menus[i];
        }
    }
    return nullptr;
}

const DialogResource* module_findDialog(HINSTANCE instance, LPCSTR name) {
    if (!programResources || (instance != &theModule && instance != nullptr)) {
        return nullptr;
    }
    for (int i = 0; i < programResources->dialogCount; ++i) {
        if (module_nameIs(name, programResources->dialogs[i].id)) {
            return &programResources->dialogs[i];
        }
    }
    return nullptr;
}
