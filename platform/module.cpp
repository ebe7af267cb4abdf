// The one module of the process: its instance handle, SDL's video start-up,
// and the lookup of menu and dialog templates in the program's resources.
#include "platform/internal.h"

#include <cstdlib>

namespace {

PlatformModule theModule;

// Resources are named by integer identifiers only; no template carries a name.
bool module_nameIs(LPCSTR name, WORD id) {
    return IS_INTRESOURCE(name) && static_cast<WORD>(reinterpret_cast<UINT_PTR>(name)) == id;
}

}  // namespace

HINSTANCE module_instance() { return &theModule; }

// The process has one module: every name, and none, is the program's own.
HMODULE WINAPI GetModuleHandleA(LPCSTR) { return module_instance(); }

void module_initVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        return;
    }
    // The layer restores the display itself on signals (ddraw.cpp); SDL's own
    // handlers would turn SIGINT and SIGTERM into quit events instead.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A message box over the full-screen window takes the focus; the window
    // must stay where it is behind it.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // Mesa's software rasteriser starts one thread per core and wakes them all
    // for every frame; for a 640x480 frame the waking costs more than it
    // shares out. On 15 cores the running game took 55% of one core with
    // them, 34% with two and 29% with one, at the same frame rate and key
    // latency. The player's own setting stays; hardware drivers ignore it.
    setenv("LP_NUM_THREADS", "1", 0);
    SDL_InitSubSystem(SDL_INIT_VIDEO);
}

const MenuResource* module_findMenu(HINSTANCE instance, LPCSTR name) {
    if (instance != &theModule && instance != nullptr) {
        return nullptr;
    }
    for (int i = 0; i < moduleResources.menuCount; ++i) {
        if (module_nameIs(name, moduleResources.menus[i].id)) {
            return &moduleResources.menus[i];
        }
    }
    return nullptr;
}

const DialogResource* module_findDialog(HINSTANCE instance, LPCSTR name) {
    if (instance != &theModule && instance != nullptr) {
        return nullptr;
    }
    for (int i = 0; i < moduleResources.dialogCount; ++i) {
        if (module_nameIs(name, moduleResources.dialogs[i].id)) {
            return &moduleResources.dialogs[i];
        }
    }
    return nullptr;
}
