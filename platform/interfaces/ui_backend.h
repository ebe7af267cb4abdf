// What the rest of the layer asks of the UI room (ui/): the layer's own parts
// of a window (its menu bar, a dialog, a message box) drawn over the game's
// frame, and the input they read. Everything here is in the layer's Win32
// terms: windows, virtual-key codes, window pixels from the top-left corner.
// The UI room draws with Dear ImGui and names nothing of SDL; the input comes
// from the Win32 rules, as the back end's events reach them.
#pragma once

#include "handles.h"

// ---- ui/overlay.cpp: drawing ----
void overlay_prepareFonts();  // starts building the menu font; the first frame takes it
void overlay_redrawBar();     // the menu bar's kept picture no longer shows it
// Draws into the framebuffer bound, with a context current on the window,
// placed over the window as given: the layout of the window's own size,
// scaled, at the window's pixels.
void overlay_draw(HWND window, const ScreenPlacement& placement);
// The parts of a scaled window whose pictures a thread of their own shows:
// drawn as overlay_draw draws them, but in `context`, the current one, into
// the framebuffer bound (of the window's size) over transparent black,
// premultiplied, and only where ImGui draws; *at is that place, in the
// window's pixels from its top-left. False, and nothing drawn, where they
// show just what they showed last.
bool overlay_drawParts(HWND window, HGLRC context, const ScreenPlacement& placement,
                       NativeRect* at);
// What the parts' first drawing at that scale needs, made ahead of it in the
// current context, a step a call: the menu font rasterised at that size, then
// its texture.
void overlay_prepareScale(float scale);
void overlay_forgetWindow(HWND window);  // before the window goes, or its surface changes
// Before the context is deleted: with `current`, the context is current and
// what the overlay made in it is deleted there; without, what the overlay
// made in it goes with the context.
void overlay_forgetContext(HGLRC context, bool current);

// ---- ui/ui_state.cpp ----
// The drawing back to its start, for the tests: what it keeps of the last
// frames forgotten.
void uiState_reset();

// ---- ui/overlay.cpp: input, as it comes ----
// A key pressed or released, by its virtual-key code.
void overlay_key(HWND window, UINT virtualKey, bool down);
// The pointer over the window, in the window's pixels; or gone off it.
void overlay_pointer(HWND window, int x, int y);
void overlay_pointerLeft(HWND window);
// A button pressed or released: 0 the left, 1 the right, 2 the middle one.
void overlay_button(HWND window, int button, bool down);
// The wheel turned: steps to the right and away from the user, positive.
void overlay_wheel(HWND window, int x, int y);
// The window took the keyboard's focus, or lost it.
void overlay_focus(HWND window, bool focused);
