// Windows' virtual-key codes for SDL's keys.
#pragma once

#include "platform/win32.h"

#include <SDL.h>

// The virtual-key code of an SDL key with Num Lock on or off; 0 for a key
// the layer ignores.
UINT keymap_virtualKey(SDL_Scancode scancode, SDL_Keycode keycode, bool numLock);
