// SDL's native modal message box, with one OK button. On X11 SDL shows it
// from a child process it forks, which holds the program's X connection: the
// child is made to end with the program, so that a program killed while its
// box is up leaves neither the box nor its connection behind.
#include "interfaces/sdl_backend.h"
#include "interfaces/upcalls.h"
#include "sdl/native_handles.h"
#include "sdl/sdl_state.h"

#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

SdlBoxState& sdlBox_state() { return sdlState().box; }

// In the child of a fork made while the box is being shown: it ends when
// the program does, and at once if the program has ended already.
void sdlBox_childAfterFork() {
    if (!sdlBox_state().inBox) {
        return;
    }
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != sdlBox_state().boxParent) {
        _exit(0);
    }
}

Uint32 sdlBox_icon(UINT type) {
    switch (type & 0xF0) {
    case MB_ICONERROR:
        return SDL_MESSAGEBOX_ERROR;
    case MB_ICONWARNING:
        return SDL_MESSAGEBOX_WARNING;
    case MB_ICONINFORMATION:
        return SDL_MESSAGEBOX_INFORMATION;
    default:
        return 0;
    }
}

}  // namespace

bool sdlBox_show(NativeWindow parent, UINT type, const char* title, const char* text) {
    // Without the handler the box still shows.
    if (!sdlBox_state().forkHandled) {
        sdlBox_state().forkHandled = pthread_atfork(nullptr, nullptr, sdlBox_childAfterFork) == 0;
    }
    // Enter and Escape both dismiss the box, as its one button is OK.
    SDL_MessageBoxButtonData ok{
        SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK,
        "OK"};
    SDL_MessageBoxData box{};
    box.flags = sdlBox_icon(type);
    box.window = nativeHandles_window(parent);
    box.title = title;
    box.message = text;
    box.numbuttons = 1;
    box.buttons = &ok;
    int pressed = IDOK;
    sdlBox_state().boxParent = getpid();
    sdlBox_state().inBox = true;
    bool shown = SDL_ShowMessageBox(&box, &pressed) == 0;
    sdlBox_state().inBox = false;
    return shown;
}
