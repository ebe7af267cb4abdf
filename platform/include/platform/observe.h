// Observers for the tools that measure and record the running game: each
// sees what the game does without changing it. A null observer stops the
// watching. They are the layer's test harness's (platform/testing/), which
// those tools link; the game itself has nobody watching.
#pragma once

#include "platform/win32.h"

#include <cstdint>

namespace platform_observe {

// Sees every message that DispatchMessageA is handed, before it is dispatched.
using DispatchObserver = void (*)(const MSG& msg);
void setDispatchObserver(DispatchObserver observer);

// Sees every buffer swap, after it.
using SwapObserver = void (*)(HDC dc);
void setSwapObserver(SwapObserver observer);

// Sees every picture put on the screen (the native window's own buffer swap),
// after it; called on whichever thread presents.
using PresentObserver = void (*)();
void setPresentObserver(PresentObserver observer);

// Sees the compositor's word on each picture handed to it, where it gives one
// (Wayland's presentation feedback): shown on its output, which refreshes
// every `refreshNs` (0: not said), or never shown. Set it before the
// window's first picture: the compositor is asked for its word only where
// someone watched as the window's pictures began.
using ShownObserver = void (*)(bool shown, uint32_t refreshNs);
void setShownObserver(ShownObserver observer);

// Sees the way a scaled window's pictures reach the screen, where the layer
// has more than one there ("wayland-egl", "wayland-shm"), as the first
// picture goes that way; `why` says why a better way was given up, or is
// null.
using PresentWayObserver = void (*)(const char* way, const char* why);
void setPresentWayObserver(PresentWayObserver observer);

// Sees every message box the program asks for, before it is shown.
using MessageBoxObserver = void (*)(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
void setMessageBoxObserver(MessageBoxObserver observer);

// Where a dialog's frame was last drawn, and where the screen is, both in
// pixels from the top-left of its owner's client area; false before its
// first frame.
bool dialogFrame(HWND dialog, RECT* frame, RECT* screen);

// Where the newest message box shown in a window was last drawn, in pixels
// from the window's top-left; false while none is up there, or before its
// first frame.
bool messageBoxFrame(HWND window, RECT* frame);

}  // namespace platform_observe
