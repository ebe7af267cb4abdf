// The drawing's one state record, and its way back to the start.
#include "ui/ui_state.h"

#include "interfaces/ui_backend.h"

UiState& uiState() {
    static UiState state;
    return state;
}

// What the overlay made in a context goes with the context (the layer's
// contexts are all deleted before this), and ImGui's context and fonts stay
// for the process.
void uiState_reset() {
    UiState& state = uiState();
    UiState fresh;
    fresh.overlay.started = state.overlay.started;
    fresh.overlay.fontBuilder = std::move(state.overlay.fontBuilder);
    fresh.overlay.fontScale = state.overlay.fontScale;  // the fonts' size, made at it
    state = std::move(fresh);
}
