// The drawing's one state record, and its way back to the start.
#include "ui/ui_state.h"

#include "interfaces/ui_backend.h"

UiState& uiState() {
    static UiState state;
    return state;
}

void uiState_reset() { uiState() = UiState{}; }
