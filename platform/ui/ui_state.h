// Everything the drawing keeps between frames, in one record: one member per
// file, each field with its value at start, so that UiState{} is the room as
// the process starts it. Each file reads and writes only its own member.
#pragma once

#include "platform/win32.h"

#include <imgui.h>

#include <cfloat>
#include <chrono>
#include <cstddef>
#include <thread>
#include <vector>

// ---- ui/overlay.cpp ----
// The menu font: read from its file and rasterised into ImGui's atlas, time
// that the first frame would wait for. It needs nothing of SDL, OpenGL or an
// ImGui context, so it is built on a thread of its own while SDL and OpenGL
// start, and the first frame takes it finished.
struct OverlayFontBuilder {
    ImFontAtlas* fonts = nullptr;
    std::thread thread;
    OverlayFontBuilder() = default;
    OverlayFontBuilder(OverlayFontBuilder&&) = default;
    OverlayFontBuilder& operator=(OverlayFontBuilder&&) = default;
    // A program that ends before its first frame still waits for the thread:
    // a thread left running at exit ends the process abnormally.
    ~OverlayFontBuilder() {
        if (thread.joinable()) {
            thread.join();
        }
    }
};
// A texture made in a context that the overlay no longer draws in: it can
// only be deleted with that context current, once its deletion comes.
struct OverlayLeftTexture {
    HGLRC context;
    unsigned texture;  // an OpenGL name
};
// The menu bar's picture, kept while nothing that it shows changes: drawing
// it with ImGui at every frame costs about as much as the game's whole scene
// (bench/frame_bench.cpp measures both). Any input event, a change of the
// menu's items or of where it is drawn, an open pop-up or a dialog, and it is
// drawn again; kept again once ImGui has had a few frames to settle after the
// last event.
struct OverlayBarPicture {
    HGLRC context = nullptr;  // the picture's texture lives in it
    unsigned texture = 0;
    int x = 0, y = 0, width = 0, height = 0;  // in the window, from its top-left
    size_t shows = 0;                         // what it shows, hashed
    bool kept = false;
};
// What overlay_drawParts drew last, and whether it still shows it.
struct OverlayPartsDrawn {
    HGLRC context = nullptr;
    size_t shows = 0;  // as the bar's picture hashes it
    bool kept = false;
    size_t drawn = 0;  // ImGui's drawing of them, hashed; 0 where unknown
};
constexpr int OVERLAY_SETTLING_FRAMES = 3;
// The pointer as it was last seen, in the pixels of the window it was over.
struct OverlayPointer {
    HWND window = nullptr;
    int x = 0, y = 0;
    bool over = false;  // false once it has gone off the window
};
// The buttons as ImGui counts them (left, right, middle).
constexpr int OVERLAY_BUTTONS = 3;
struct OverlayState {
    // Kept by the reset: ImGui's context and its fonts are made once for the
    // process, and live as long.
    bool started = false;
    OverlayFontBuilder fontBuilder;
    float fontScale = 1;  // the menu font's size, and the sizes of the layout, over 640x480's
    // The font's texture, and the context it was made in.
    HGLRC fontContext = nullptr;
    unsigned fontTexture = 0;
    std::vector<OverlayLeftTexture> leftBehind;
    OverlayBarPicture bar;
    OverlayPartsDrawn parts;
    int unsettled = OVERLAY_SETTLING_FRAMES;  // frames still to draw whole before the bar is kept
    // ImGui reads keys as states once a frame: a key pressed and released
    // between two frames would never be seen down. Such a release waits for
    // the next frame.
    std::vector<UINT> heldReleases;  // virtual-key codes
    std::vector<UINT> pressedThisFrame;
    OverlayPointer pointer;
    // Held now, and pressed since the last frame, which the frame sees down
    // even where the button was let go before it.
    bool buttonsHeld[OVERLAY_BUTTONS] = {};
    bool buttonsPressed[OVERLAY_BUTTONS] = {};
    std::chrono::steady_clock::time_point lastFrame{};  // none yet
};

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
    bool pointerMoved = false;   // nothing lights under a pointer that has not moved
    bool pressedOnMenu = false;  // the left button went down on a title or the open list
};

// ---- ui/dialog_view.cpp ----
struct DialogViewState {
    float baseX = 0;    // the dialog base unit's width, in pixels
    float baseFor = 0;  // for the font size it was measured at
};

struct UiState {
    MenuBarState menuBar;
    DialogViewState dialogView;
    OverlayState overlay;
};

UiState& uiState();

// uiState_reset is declared with the room's other calls (ui_backend.h).
