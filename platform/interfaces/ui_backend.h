// What the Win32 rules ask of the drawing with Dear ImGui (ui/): the menu
// bar, the dialogs and the message boxes drawn over a window's picture.
#pragma once

#include "handles.h"

// ---- ui/menu_bar.cpp ----
void menu_drawBar(HWND window);  // inside an ImGui frame

// ---- ui/overlay.cpp ----
void overlay_prepareFonts();  // starts building the menu font; the first frame takes it
void overlay_redrawBar();     // the menu bar's kept picture no longer shows it
// The menu bar's and the dialogs' sizes over those of 640x480: the layer's
// parts are laid out in the monitor's pixels, scaled as the picture is.
float overlay_layoutScale();
bool overlay_wantsKeyboard();
// Draws into the framebuffer bound, placed over the window as given: the
// layout of the window's own size, scaled, at the window's pixels.
void overlay_draw(HWND window, const ScreenPlacement& placement);
void overlay_forgetWindow(HWND window);
void overlay_forgetContext(HGLRC context);  // before the context is deleted

// ---- ui/dialog_view.cpp ----
void dialog_draw(HWND owner);  // inside an ImGui frame

// ---- ui/message_box_view.cpp ----
void messageBox_draw(HWND host);  // the box open in the window, inside an ImGui frame
