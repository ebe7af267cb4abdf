// Placeholder bodies for the layer's calls, until each service has its own file.
#include "platform/ddraw.h"
#include "platform/testing.h"
#include "platform/win32.h"

namespace {
// Answers the window, message, menu, dialog, drawing and OpenGL calls with fixed values and does
// none of their work, so callers link and take their failure or nothing-there paths. No handle is
// ever produced and arguments are ignored, so calls do not affect one another. The exception is
// MessageBoxA, which reads the one piece of shared state, the hook pointer stored by
// setMessageBoxHook.
platform_testing::MessageBoxHook messageBoxHook = nullptr;
}

void platform_testing::setMessageBoxHook(MessageBoxHook hook) { messageBoxHook = hook; }

ATOM WINAPI RegisterClassA(const WNDCLASSA*) { return 0; }
HWND WINAPI CreateWindowExA(DWORD, LPCSTR, LPCSTR, DWORD, int, int, int, int, HWND, HMENU, HINSTANCE, LPVOID) { return nullptr; }
BOOL WINAPI ShowWindow(HWND, int) { return FALSE; }
BOOL WINAPI UpdateWindow(HWND) { return FALSE; }
BOOL WINAPI DestroyWindow(HWND) { return FALSE; }
BOOL WINAPI IsWindow(HWND) { return FALSE; }
BOOL WINAPI IsWindowEnabled(HWND) { return FALSE; }
BOOL WINAPI EnableWindow(HWND, BOOL) { return FALSE; }
HWND WINAPI GetActiveWindow() { return nullptr; }
HWND WINAPI GetFocus() { return nullptr; }
BOOL WINAPI GetClientRect(HWND, RECT*) { return FALSE; }
// The buffer is left untouched, without even a terminator, so a caller must go by the returned
// length of 0.
int WINAPI GetWindowTextA(HWND, LPSTR, int) { return 0; }
LRESULT WINAPI DefWindowProcA(HWND, UINT, WPARAM, LPARAM) { return 0; }
HCURSOR WINAPI LoadCursorA(HINSTANCE, LPCSTR) { return nullptr; }
BOOL WINAPI PeekMessageA(LPMSG, HWND, UINT, UINT, UINT) { return FALSE; }
// FALSE is also what WM_QUIT gives, so a loop that runs while this is nonzero ends before its
// first dispatch.
BOOL WINAPI GetMessageA(LPMSG, HWND, UINT, UINT) { return FALSE; }
BOOL WINAPI TranslateMessage(const MSG*) { return FALSE; }
LRESULT WINAPI DispatchMessageA(const MSG*) { return 0; }
BOOL WINAPI PostMessageA(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
LRESULT WINAPI SendMessageA(HWND, UINT, WPARAM, LPARAM) { return 0; }
void WINAPI PostQuitMessage(int) {}
BOOL WINAPI InvalidateRect(HWND, const RECT*, BOOL) { return FALSE; }
BOOL WINAPI ValidateRect(HWND, const RECT*) { return FALSE; }
UINT_PTR WINAPI SetTimer(HWND, UINT_PTR, UINT, TIMERPROC) { return 0; }
BOOL WINAPI KillTimer(HWND, UINT_PTR) { return FALSE; }
HMENU WINAPI GetMenu(HWND) { return nullptr; }
DWORD WINAPI CheckMenuItem(HMENU, UINT, UINT) { return 0; }
UINT WINAPI GetMenuState(HMENU, UINT, UINT) { return 0; }
// The hook gets the arguments unchanged and its result is returned as is. With none set the answer
// is IDOK whatever the type: for MB_YESNO that is 1, neither IDYES (6) nor IDNO (7).
int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    return messageBoxHook ? messageBoxHook(owner, text, caption, type) : IDOK;
}
// The dialog procedure is not called, so no WM_INITDIALOG arrives; -1 reports failure at once
// instead of blocking.
INT_PTR WINAPI DialogBoxParamA(HINSTANCE, LPCSTR, HWND, DLGPROC, LPARAM) { return -1; }
BOOL WINAPI EndDialog(HWND, INT_PTR) { return FALSE; }
HWND WINAPI GetDlgItem(HWND, int) { return nullptr; }
BOOL WINAPI SetDlgItemTextA(HWND, int, LPCSTR) { return FALSE; }
UINT WINAPI GetDlgItemTextA(HWND, int, LPSTR, int) { return 0; }
HDC WINAPI GetDC(HWND) { return nullptr; }
int WINAPI ReleaseDC(HWND, HDC) { return 0; }
// Pixel format indexes start at 1, so 0 means no match.
int WINAPI ChoosePixelFormat(HDC, const PIXELFORMATDESCRIPTOR*) { return 0; }
BOOL WINAPI SetPixelFormat(HDC, int, const PIXELFORMATDESCRIPTOR*) { return FALSE; }
int WINAPI GetPixelFormat(HDC) { return 0; }
int WINAPI DescribePixelFormat(HDC, int, UINT, PIXELFORMATDESCRIPTOR*) { return 0; }
HPALETTE WINAPI CreatePalette(const LOGPALETTE*) { return nullptr; }
HPALETTE WINAPI SelectPalette(HDC, HPALETTE, BOOL) { return nullptr; }
UINT WINAPI RealizePalette(HDC) { return 0; }
UINT WINAPI GetPaletteEntries(HPALETTE, UINT, UINT, PALETTEENTRY*) { return 0; }
BOOL WINAPI UpdateColors(HDC) { return FALSE; }
BOOL WINAPI DeleteObject(HGDIOBJ) { return FALSE; }
BOOL WINAPI SwapBuffers(HDC) { return FALSE; }
HGLRC WINAPI wglCreateContext(HDC) { return nullptr; }
BOOL WINAPI wglMakeCurrent(HDC, HGLRC) { return FALSE; }
BOOL WINAPI wglDeleteContext(HGLRC) { return FALSE; }
HGLRC WINAPI wglGetCurrentContext() { return nullptr; }
HDC WINAPI wglGetCurrentDC() { return nullptr; }
// The out pointer is not written; callers must test the HRESULT before using it.
HRESULT WINAPI DirectDrawCreate(GUID*, LPDIRECTDRAW*, IUnknown*) { return DDERR_GENERIC; }
