// Hooks for the tests of the game and of the layer; the game never calls these.
#pragma once

#include "platform/win32.h"

namespace platform_testing {

// While a hook is set, MessageBoxA calls it instead of showing a box and
// returns its result. A null hook brings the real box back.
using MessageBoxHook = int (*)(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
void setMessageBoxHook(MessageBoxHook hook);

}  // namespace platform_testing
