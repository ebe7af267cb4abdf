// SDL's windows: what the Win32 windows and DirectDraw ask of the native
// window under them.
#include "internal.h"

void sdlWindow_raise(SDL_Window* window) { SDL_RaiseWindow(window); }
