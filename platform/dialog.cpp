// Modal dialogs from templates. (Built in the next step; no dialog opens yet.)
#include "platform/internal.h"

void dialog_draw(HWND) {}
bool dialog_handleKey(HWND, UINT) { return false; }
void dialog_forget(HWND) {}

INT_PTR WINAPI DialogBoxParamA(HINSTANCE, LPCSTR, HWND, DLGPROC, LPARAM) { return -1; }
BOOL WINAPI EndDialog(HWND, INT_PTR) { return FALSE; }
HWND WINAPI GetDlgItem(HWND, int) { return nullptr; }
BOOL WINAPI SetDlgItemTextA(HWND, int, LPCSTR) { return FALSE; }
UINT WINAPI GetDlgItemTextA(HWND, int, LPSTR, int) { return 0; }
