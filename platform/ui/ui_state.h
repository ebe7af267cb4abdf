// Everything the drawing keeps between frames, in one record: one member per
// file, each field with its value at start, so that UiState{} is the room as
// the process starts it. Each file reads and writes only its own member.
#pragma once

#include <imgui.h>

#include <cfloat>
#include <vector>

// ---- ui/menu_bar.cpp ----
// Where the bar's titles and the open list were drawn last.
struct MenuBarLayout {
    std::vector<ImVec4> titles;  // min x, min y, max x, max y
    ImVec4 list{0, 0, 0, 0};     // the open list, when there is one
    bool listShown = false;
    int listPopup = 0;  // whose list it is
};
struct MenuBarState {
    MenuBarLayout layout;
    ImVec2 firstPointer{-FLT_MAX, -FLT_MAX};  // where the pointer was first seen
    ImVec2 lastPointer{-FLT_MAX, -FLT_MAX};
    bool pointerMoved = false;  // nothing lights under a pointer that has not moved
};

// ---- ui/dialog_view.cpp ----
struct DialogViewState {
    float baseX = 0;    // the dialog base unit's width, in pixels
    float baseFor = 0;  // for the font size it was measured at
};

struct UiState {
    MenuBarState menuBar;
    DialogViewState dialogView;
};

UiState& uiState();

// uiState_reset is declared with the room's other calls (ui_backend.h).
