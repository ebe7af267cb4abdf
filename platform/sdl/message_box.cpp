// SDL's native modal message box, with one OK button.
#include "internal.h"

namespace {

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

bool sdlBox_show(SDL_Window* parent, UINT type, const char* title, const char* text) {
    // Enter and Escape both dismiss the box, as its one button is OK.
    SDL_MessageBoxButtonData ok{
        SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK,
        "OK"};
    SDL_MessageBoxData box{};
    box.flags = sdlBox_icon(type);
    box.window = parent;
    box.title = title;
    box.message = text;
    box.numbuttons = 1;
    box.buttons = &ok;
    int pressed = IDOK;
    return SDL_ShowMessageBox(&box, &pressed) == 0;
}
