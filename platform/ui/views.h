// What the UI room's files share among themselves: the views that the
// overlay draws inside its ImGui frame, and the scale they are laid out at.
#pragma once

#include "platform/win32.h"

// The menu bar's and the dialogs' sizes over those of 640x480: the layer's
// parts are laid out in the monitor's pixels, scaled as the picture is.
float overlay_layoutScale();

// ---- ui/menu_bar.cpp ----
void menuBar_draw(HWND window);  // inside an ImGui frame

// ---- ui/dialog_view.cpp ----
void dialogView_draw(HWND owner);  // inside an ImGui frame

// ---- ui/message_box_view.cpp ----
void messageBoxView_draw(HWND host);  // the box open in the window, inside an ImGui frame
