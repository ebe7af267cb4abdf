// Hooks for the tests of the game and of the layer; neither the game nor the
// layer calls these. They are the layer's test harness (platform/testing/,
// the library quorvax_platform_testing), which only the tests, the benchmarks
// and the programs that drive or measure the game link; the game has none.
#pragma once

#include "platform/win32.h"

#include <cstdint>

namespace platform_testing {

// While a hook is set, MessageBoxA calls it instead of showing a box and
// returns its result. A null hook brings the real box back.
using MessageBoxHook = int (*)(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
void setMessageBoxHook(MessageBoxHook hook);

// The clock that timers are measured by, in milliseconds. A null clock
// brings the monotonic system clock back.
using Clock = uint64_t (*)();
void setClock(Clock clock);

// The virtual-key code that the layer makes of an SDL key (SDL_Scancode and
// SDL_Keycode values) with Num Lock on or off; 0 for a key it ignores.
UINT virtualKeyFor(int sdlScancode, int sdlKeycode, bool numLock);

// What choosing a menu item in the drawn menu bar does.
void chooseMenuItem(HWND window, UINT command);
// What a click on a title of the drawn menu bar does.
void clickMenuTitle(HWND window, int popup);
// Where the window's menu bar is: mode 0 inactive, 1 a title highlighted, 2
// the title's list open; the title, and the list's highlighted item (-1: none).
struct MenuState {
    int mode;
    int popup;
    int item;
};
MenuState menuState(HWND window);

// A device context over a described pixel format, with no window: the
// palette code can be run on formats the display does not have (8 bits).
HDC createDescribedDC(const PIXELFORMATDESCRIPTOR& description);
void deleteDescribedDC(HDC dc);

// Draws the layer's parts of the window (menu bar, dialog) into the back
// buffer as SwapBuffers does, without swapping, so a test can read them back.
void drawLayerParts(HDC dc);

// What clicking a dialog's button, and its close box, does.
void clickDialogButton(HWND dialog, int id);
void clickDialogClose(HWND dialog);

// A dialog built from its template, shown over the owner, with no
// WM_INITDIALOG sent and no modal loop: its procedure can be called directly.
HWND createDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC dialogProc);
// Whether EndDialog was called on the dialog, and with what result.
bool dialogEnded(HWND dialog, INT_PTR* result);

// Makes the window the active one, as the X server's focus event would. The
// tests share one X display, so a window of another test can take the real
// focus at any moment; a test that depends on the focus sets it here.
void activateWindow(HWND window);

// A scaled window's present thread blits with GL even where OpenGL is a
// software renderer (which it otherwise scales past on the processor), from
// the next thread started, and on Wayland the picture goes to an EGL surface
// of its own there (which it otherwise reads back), from the next window;
// false: as the program chooses.
void setPresentWithGL(bool withGL);

// Destroys every window (its dialogs and menu with it), rendering context,
// described device context, palette and timer, empties the queue, and takes
// away every hook, clock and choice of this file and every observer of observe.h: the
// layer as it starts, for a test's tear-down. Window classes and the
// program's resources stay.
void resetLayer();

}  // namespace platform_testing
