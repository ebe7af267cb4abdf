// The X connection and window under a layer window, for the x11/ files.
#pragma once

#include "interfaces/handles.h"

#include <X11/Xlib.h>

// The window's X connection, and its X window where asked; null where there
// is no window or it is not on X11.
Display* xConnection_of(HWND window, ::Window* xWindow = nullptr);
