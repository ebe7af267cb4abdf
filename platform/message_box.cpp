// Message boxes as SDL's native modal boxes, with one OK button.
#include "platform/internal.h"
#include "platform/testing.h"

#include <cstdio>

namespace {

platform_testing::MessageBoxHook messageBoxHook = nullptr;

Uint32 messageBox_icon(UINT type) {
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

void platform_testing::setMessageBoxHook(MessageBoxHook hook) { messageBoxHook = hook; }

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    if (messageBoxHook) {
        return messageBoxHook(owner, text, caption, type);
    }
    // Enter and Escape both dismiss the box, as its one button is OK.
    SDL_MessageBoxButtonData ok{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT |
                                    SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
                                IDOK, "OK"};
    SDL_MessageBoxData box{};
    box.flags = messageBox_icon(type);
    // Parented to the owner's window, the box stays above it, full screen or not.
    box.window = window_isAlive(owner) ? owner->sdl : nullptr;
    box.title = caption ? caption : "Error";
    box.message = text ? text : "";
    box.numbuttons = 1;
    box.buttons = &ok;
    int pressed = IDOK;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
        // With no box to show, the text must still reach the user.
        std::fprintf(stderr, "%s: %s (%s)\n", box.title, box.message, SDL_GetError());
    }
    return IDOK;
}
