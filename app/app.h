// The application shell: entry, window procedure, pixel format, About dialog.
#pragma once

#include "platform/win32.h"

extern HINSTANCE appInstance;
extern HDC windowDC;
extern HGLRC renderContext;
extern HPALETTE windowPalette;

// Whether Shift is held, so that Left and Right move instead of turning; 0 or
// 1. The display toggles the menu flips are the renderer's (render/render.h).
extern int shiftHeld;

constexpr UINT_PTR TICK_TIMER_ID = 101;

LRESULT CALLBACK mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The main window's class, which names it too, and its style. The class is
// registered once, with appInstance set; 0 when that fails.
constexpr char MAIN_WINDOW_CLASS[] = "Quorvax";
constexpr DWORD MAIN_WINDOW_STYLE =
    WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_OVERLAPPEDWINDOW;
ATOM registerWindowClass();

int switchDisplayMode(HWND window);
void releaseDisplay();
int reportDisplayError(const char* text);

extern const PIXELFORMATDESCRIPTOR windowPixelFormat;
BOOL setupPixelFormat(HDC dc);
HPALETTE createPalette(HDC dc);

INT_PTR CALLBACK aboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
