// The Win32 rules' one state record, and its way back to the start.
#include "win32/win32_state.h"

Win32State& win32State() {
    static Win32State state;
    return state;
}

void win32State_reset() {
    Win32State& state = win32State();
    std::vector<HWND> windows = state.window.windows;
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (window_isAlive(*it)) {
            DestroyWindow(*it);
        }
    }
    wglMakeCurrent(nullptr, nullptr);
    while (!state.wgl.contexts.empty()) {
        wglDeleteContext(state.wgl.contexts.back());
    }
    while (!state.palette.palettes.empty()) {
        DeleteObject(state.palette.palettes.back());
    }
    events_discard();  // what SDL has not yet turned into messages, a quit included
    Win32State fresh;
    fresh.window.classes = std::move(state.window.classes);
    fresh.entry = state.entry;
    fresh.module.resources = state.module.resources;
    fresh.module.icons = std::move(state.module.icons);
    fresh.ddraw.exitArmed = state.ddraw.exitArmed;
    state = std::move(fresh);
}
