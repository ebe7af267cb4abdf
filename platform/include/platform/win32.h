// The Win32, GDI and WGL names that the game uses, declared from their
// documented behaviour. The game includes this header instead of <windows.h>;
// on Windows it is the system's headers that declare them. A few the game
// never calls are here for the tests, which read the layer's state through
// them as a program would: each says "tests' alone".
#pragma once

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else  // the layer's own declarations, to the end of the file

#include <cstddef>
#include <cstdint>

// ---- Basic types ---------------------------------------------------------

typedef int BOOL;
typedef unsigned char BYTE;
typedef uint16_t WORD;
// Fixed at 32 bits, because `long` is 64 bits wide on 64-bit Linux. Records laid out with DWORD
// fields, such as PIXELFORMATDESCRIPTOR, depend on this width for their size.
typedef uint32_t DWORD;
typedef unsigned int UINT;
typedef int32_t LONG;
typedef uint32_t ULONG;
// Signed, so a failure code, which has its top bit set, reads as negative: 0x80004005 is below 0
// and DD_OK is not.
typedef int32_t HRESULT;
typedef intptr_t INT_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t UINT_PTR;
typedef uintptr_t DWORD_PTR;
typedef UINT_PTR WPARAM;
// As wide as a pointer, since messages carry addresses in it (WM_CREATE passes a CREATESTRUCTA*).
// Keeping one in an int or a LONG would cut off its upper half on a 64-bit build.
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;
typedef uint16_t ATOM;
typedef char CHAR;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef void* LPVOID;

#define TRUE 1
#define FALSE 0

// Calling-convention markers: meaningful on 32-bit Windows only.
#ifndef WINAPI
#define WINAPI
#endif
#ifndef CALLBACK
#define CALLBACK
#endif
#ifndef APIENTRY  // GL/gl.h defines it too, to the same nothing
#define APIENTRY
#endif

// ---- Handles: distinct opaque pointer types, so they cannot be mixed up ----

struct PlatformModule;
struct PlatformWindow;
struct PlatformDeviceContext;
struct PlatformGLContext;
struct PlatformPalette;
struct PlatformMenu;
struct PlatformCursor;
struct PlatformIcon;
struct PlatformBrush;

typedef PlatformModule* HINSTANCE;
typedef HINSTANCE HMODULE;
typedef PlatformWindow* HWND;
typedef PlatformDeviceContext* HDC;
typedef PlatformGLContext* HGLRC;
typedef PlatformPalette* HPALETTE;
typedef PlatformMenu* HMENU;
typedef PlatformCursor* HCURSOR;
typedef PlatformIcon* HICON;
typedef PlatformBrush* HBRUSH;
// Untyped, so HPALETTE or HBRUSH converts to it without a cast. The compiler's protection against
// mixing handles up ends here.
typedef void* HGDIOBJ;

// ---- Small records --------------------------------------------------------

struct POINT {
    LONG x;
    LONG y;
};

// By Win32 convention right and bottom lie just outside the rectangle, so the width is right -
// left and the height bottom - top, with no 1 to add.
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
typedef MSG* LPMSG;

// What WM_CREATE carries in lParam: the arguments of CreateWindowExA.
struct CREATESTRUCTA {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    // Size and position stand in the reverse of CreateWindowExA's argument order: cy, cx, y, x. An
    // initialiser without field names has to follow this order, or width and height change places
    // unnoticed, all four being ints.
    int cy;
    int cx;
    int y;
    int x;
    // Signed here, though CreateWindowExA takes the style as a DWORD. WS_POPUP is the top bit and
    // makes it negative, so test single bits rather than compare sizes.
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};

typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef INT_PTR(CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);
typedef void(CALLBACK* TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);

struct WNDCLASSA {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    // Either a string or a number packed by MAKEINTRESOURCEA. Ask IS_INTRESOURCE before reading
    // any characters through it.
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};

// ---- Word packing and integer resource names -------------------------------

#define LOWORD(l) ((WORD)(((DWORD_PTR)(l)) & 0xffff))
// Gives bits 16 to 31 and drops whatever lies above them in a 64-bit value: 0x12345678 gives
// 0x1234. The result is unsigned, so a packed -1 comes back as 65535 until it is cast to a signed
// 16-bit type.
#define HIWORD(l) ((WORD)((((DWORD_PTR)(l)) >> 16) & 0xffff))
// Both halves are cut to 16 bits first, so a negative low part cannot spill into the high one:
// MAKELONG(-1, 2) is 0x0002FFFF. The high half becomes a DWORD before the shift, because a WORD
// would be promoted to int and 0x8000 << 16 does not fit in one.
#define MAKELONG(low, high) ((LONG)(((WORD)(low)) | (((DWORD)((WORD)(high))) << 16)))
// The step through DWORD stops sign extension on 64-bit builds: MAKELONG(0, 0x8000) is negative,
// and would otherwise widen to 0xFFFFFFFF80000000 instead of 0x80000000.
#define MAKEWPARAM(low, high) ((WPARAM)(DWORD)MAKELONG(low, high))
#define MAKELPARAM(low, high) ((LPARAM)(DWORD)MAKELONG(low, high))
// The pointer's value is the identifier itself, not an address, so it must not be dereferenced.
// Identifiers above 65535 lose their upper bits.
#define MAKEINTRESOURCEA(i) ((LPSTR)((UINT_PTR)((WORD)(i))))
// True when nothing is set above the low 16 bits: 32512 shifted right by 16 is 0. A null pointer
// passes too, as identifier 0, so check for null first where it has its own meaning.
#define IS_INTRESOURCE(p) ((((UINT_PTR)(p)) >> 16) == 0)

// ---- Messages -------------------------------------------------------------

#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_ACTIVATEAPP 0x001C
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
#define WM_QUERYNEWPALETTE 0x030F
#define WM_PALETTECHANGED 0x0311
#define WM_USER 0x0400
#define WM_SYSCHAR 0x0106

// WM_ACTIVATE wParam, low word
#define WA_INACTIVE 0
#define WA_ACTIVE 1
// Activation by a click arrives as 2, not 1, so code asking whether the window became active
// should compare with WA_INACTIVE.
#define WA_CLICKACTIVE 2

// WM_SYSCOMMAND wParam (its low four bits are the system's own)
#define SC_SIZE 0xF000
// Mask wParam with 0xFFF0 before comparing it with these: 0xF012 & 0xFFF0 is 0xF010, which is
// SC_MOVE, while a plain comparison would miss it.
#define SC_MOVE 0xF010
#define SC_MINIMIZE 0xF020
#define SC_MAXIMIZE 0xF030
#define SC_CLOSE 0xF060
#define SC_MOUSEMENU 0xF090
#define SC_KEYMENU 0xF100
#define SC_RESTORE 0xF120

// WM_SIZE wParam
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2

// ---- Virtual-key codes ----------------------------------------------------

#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_CLEAR 0x0C
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
// The Alt key. While it is held, keys arrive as WM_SYSKEYDOWN and WM_SYSKEYUP rather than
// WM_KEYDOWN and WM_KEYUP.
#define VK_MENU 0x12
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
// The ten digits are consecutive, so digit n is VK_NUMPAD0 + n: 7 is 0x67. They stand for the
// keypad with Num Lock on; with it off, the same keys give VK_HOME, VK_LEFT and the like.
#define VK_NUMPAD0 0x60
#define VK_NUMPAD1 0x61
#define VK_NUMPAD2 0x62
#define VK_NUMPAD3 0x63
#define VK_NUMPAD4 0x64
#define VK_NUMPAD5 0x65
#define VK_NUMPAD6 0x66
#define VK_NUMPAD7 0x67
#define VK_NUMPAD8 0x68
#define VK_NUMPAD9 0x69
#define VK_MULTIPLY 0x6A
#define VK_ADD 0x6B
#define VK_SUBTRACT 0x6D
#define VK_DECIMAL 0x6E
#define VK_DIVIDE 0x6F
#define VK_F1 0x70
#define VK_F4 0x73
#define VK_F10 0x79
#define VK_F11 0x7A
#define VK_F12 0x7B
#define VK_CAPITAL 0x14
#define VK_NUMLOCK 0x90

// ---- Window class and window styles ---------------------------------------

#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
// The window keeps one device context for its whole life, so a pixel format or a palette selected
// into it is still there at the next GetDC.
#define CS_OWNDC 0x0020

#define WS_OVERLAPPED 0x00000000L
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
// Two bits, WS_BORDER | WS_DLGFRAME. To test for a caption compare (style & WS_CAPTION) with
// WS_CAPTION, since a window with a border alone also gives a nonzero result.
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
// WS_GROUP and WS_TABSTOP have the same values as WS_MINIMIZEBOX and WS_MAXIMIZEBOX. Which is
// meant depends on whether the style belongs to a control or to a top-level window.
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_OVERLAPPEDWINDOW \
    (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)

// Dialog and control styles
#define DS_ABSALIGN 0x01L
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L
#define DS_CENTER 0x0800L
#define BS_PUSHBUTTON 0x00000000L
#define BS_DEFPUSHBUTTON 0x00000001L
#define BS_GROUPBOX 0x00000007L
// The button kinds are numbers, not flags: BS_GROUPBOX (7) contains the bit of BS_DEFPUSHBUTTON
// (1). Mask the style with this, then compare for equality.
#define BS_TYPEMASK 0x0000000FL
#define BN_CLICKED 0
#define SS_LEFT 0x00000000L

// ShowWindow commands
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10

// PeekMessage options
#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001

// Menu item flags
#define MF_BYCOMMAND 0x00000000L
#define MF_UNCHECKED 0x00000000L
#define MF_GRAYED 0x00000001L
#define MF_CHECKED 0x00000008L
#define MF_POPUP 0x00000010L
#define MF_BYPOSITION 0x00000400L
#define MF_SEPARATOR 0x00000800L

// Message box types and results
#define MB_OK 0x00000000L
#define MB_ICONERROR 0x00000010L
// The icon is a number within the type, not a flag: 0x30 includes MB_ICONERROR's 0x10, so testing
// that bit alone would take a warning for an error.
#define MB_ICONWARNING 0x00000030L
#define MB_ICONINFORMATION 0x00000040L
#define IDOK 1
#define IDCANCEL 2

#define IDC_ARROW MAKEINTRESOURCEA(32512)

// ---- Windows, messages, timers, menus -------------------------------------

ATOM WINAPI RegisterClassA(const WNDCLASSA* windowClass);
// WM_CREATE reaches the window procedure before this returns, so the procedure must use the handle
// it is passed, not a variable that the caller assigns from the result.
HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                            int y, int width, int height, HWND parent, HMENU menu,
                            HINSTANCE instance, LPVOID param);
// Returns whether the window was visible before, not whether the call succeeded.
BOOL WINAPI ShowWindow(HWND window, int command);
BOOL WINAPI UpdateWindow(HWND window);
BOOL WINAPI DestroyWindow(HWND window);
BOOL WINAPI IsWindow(HWND window);  // tests' alone
BOOL WINAPI IsWindowEnabled(HWND window);
BOOL WINAPI EnableWindow(HWND window, BOOL enable);
HWND WINAPI GetActiveWindow();
HWND WINAPI GetFocus();  // tests' alone
HWND WINAPI GetLastActivePopup(HWND window);  // tests' alone
BOOL WINAPI GetClientRect(HWND window, RECT* rect);  // tests' alone
int WINAPI GetWindowTextA(HWND window, LPSTR text, int maxCount);
LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR cursorName);
HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR iconName);
HMODULE WINAPI GetModuleHandleA(LPCSTR moduleName);  // tests' alone

// Does not wait: false means that no message matched. WM_QUIT comes out like any other message
// with a true result, so a loop built on this has to look for it itself.
BOOL WINAPI PeekMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags);
// Waits for a message. The result has three cases despite its type: 0 for WM_QUIT, -1 for an
// error, and otherwise nonzero.
BOOL WINAPI GetMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax);
// Call it before DispatchMessageA: it leaves the key message as it is and posts the WM_CHAR made
// from it, without which no typed characters arrive.
BOOL WINAPI TranslateMessage(const MSG* msg);
LRESULT WINAPI DispatchMessageA(const MSG* msg);
// Returns before the message is handled, so anything lParam points to must live until then.
// SendMessageA returns only after the procedure has run.
BOOL WINAPI PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT WINAPI SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void WINAPI PostQuitMessage(int exitCode);
BOOL WINAPI InvalidateRect(HWND window, const RECT* rect, BOOL erase);
// Takes the area out of the update region. A WM_PAINT handler that leaves the region in place is
// sent WM_PAINT again and again. A null rect means the whole client area.
BOOL WINAPI ValidateRect(HWND window, const RECT* rect);

// Setting a timer again with the same window and id replaces the old one. With a null callback the
// timer arrives as WM_TIMER, its id in wParam.
UINT_PTR WINAPI SetTimer(HWND window, UINT_PTR id, UINT elapseMs, TIMERPROC callback);
BOOL WINAPI KillTimer(HWND window, UINT_PTR id);

HMENU WINAPI GetMenu(HWND window);
DWORD WINAPI CheckMenuItem(HMENU menu, UINT item, UINT check);
UINT WINAPI GetMenuState(HMENU menu, UINT item, UINT flags);  // tests' alone

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// ---- Dialogs --------------------------------------------------------------

INT_PTR WINAPI DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner,
                               DLGPROC dialogProc, LPARAM initParam);
// Only marks the dialog as ended: the dialog procedure runs on to its return, and then
// DialogBoxParamA returns this result.
BOOL WINAPI EndDialog(HWND dialog, INT_PTR result);
HWND WINAPI GetDlgItem(HWND dialog, int id);  // tests' alone
BOOL WINAPI SetDlgItemTextA(HWND dialog, int id, LPCSTR text);
UINT WINAPI GetDlgItemTextA(HWND dialog, int id, LPSTR text, int maxCount);  // tests' alone

// ---- GDI: device contexts, pixel formats, palettes -------------------------

constexpr DWORD BI_RGB = 0;  // a bitmap's pixels stored uncompressed

struct PIXELFORMATDESCRIPTOR {
    WORD nSize;
    WORD nVersion;
    DWORD dwFlags;
    BYTE iPixelType;
    BYTE cColorBits;
    BYTE cRedBits;
    BYTE cRedShift;
    BYTE cGreenBits;
    BYTE cGreenShift;
    BYTE cBlueBits;
    BYTE cBlueShift;
    BYTE cAlphaBits;
    BYTE cAlphaShift;
    BYTE cAccumBits;
    BYTE cAccumRedBits;
    BYTE cAccumGreenBits;
    BYTE cAccumBlueBits;
    BYTE cAccumAlphaBits;
    BYTE cDepthBits;
    BYTE cStencilBits;
    BYTE cAuxBuffers;
    BYTE iLayerType;
    BYTE bReserved;
    DWORD dwLayerMask;
    DWORD dwVisibleMask;
    DWORD dwDamageMask;
};
// Eight bytes up to dwFlags, 20 single-byte fields and 12 bytes of masks. The masks start at
// offset 28, a multiple of 4, so no padding is added.
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40, "the record is 40 bytes");

#define PFD_DOUBLEBUFFER 0x00000001
#define PFD_STEREO 0x00000002
#define PFD_DRAW_TO_WINDOW 0x00000004
#define PFD_DRAW_TO_BITMAP 0x00000008
#define PFD_SUPPORT_GDI 0x00000010
#define PFD_SUPPORT_OPENGL 0x00000020
#define PFD_GENERIC_FORMAT 0x00000040
#define PFD_NEED_PALETTE 0x00000080
#define PFD_NEED_SYSTEM_PALETTE 0x00000100
#define PFD_DEPTH_DONTCARE 0x20000000
#define PFD_DOUBLEBUFFER_DONTCARE 0x40000000
#define PFD_STEREO_DONTCARE 0x80000000
#define PFD_TYPE_RGBA 0
#define PFD_TYPE_COLORINDEX 1
#define PFD_MAIN_PLANE 0

struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};

struct LOGPALETTE {
    WORD palVersion;
    WORD palNumEntries;
    // Allocate sizeof(LOGPALETTE) + (n - 1) * sizeof(PALETTEENTRY) for n entries, as one is
    // already counted: 256 entries take 8 + 255 * 4 = 1028 bytes.
    PALETTEENTRY palPalEntry[1];  // palNumEntries entries in the allocated record
};

HDC WINAPI GetDC(HWND window);
int WINAPI ReleaseDC(HWND window, HDC dc);
int WINAPI ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* request);
// Must come before wglCreateContext on the same device context. Win32 lets a window's format be
// set only once, so a different one needs a new window.
BOOL WINAPI SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* request);
int WINAPI GetPixelFormat(HDC dc);
int WINAPI DescribePixelFormat(HDC dc, int format, UINT bytes, PIXELFORMATDESCRIPTOR* description);
HPALETTE WINAPI CreatePalette(const LOGPALETTE* palette);
HPALETTE WINAPI SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground);
UINT WINAPI RealizePalette(HDC dc);
// tests' alone:
UINT WINAPI GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries);
BOOL WINAPI UpdateColors(HDC dc);
BOOL WINAPI DeleteObject(HGDIOBJ object);
BOOL WINAPI SwapBuffers(HDC dc);

// ---- WGL ------------------------------------------------------------------

HGLRC WINAPI wglCreateContext(HDC dc);
// The context must be of the device context's pixel format. A null context releases the calling
// thread's current one.
BOOL WINAPI wglMakeCurrent(HDC dc, HGLRC context);
BOOL WINAPI wglDeleteContext(HGLRC context);
HGLRC WINAPI wglGetCurrentContext();
HDC WINAPI wglGetCurrentDC();

// ---- Files: the program's own path, a file's attributes --------------------

#define MAX_PATH 260
// Has every bit set, so compare with it before testing an attribute: a missing file would
// otherwise appear to have FILE_ATTRIBUTE_DIRECTORY.
#define INVALID_FILE_ATTRIBUTES ((DWORD)-1)
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_DEVICE 0x00000040
#define FILE_ATTRIBUTE_NORMAL 0x00000080

DWORD WINAPI GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);
DWORD WINAPI GetFileAttributesA(LPCSTR fileName);

// ---- The program's entry point, called by the layer ------------------------

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);

#endif  // _WIN32
