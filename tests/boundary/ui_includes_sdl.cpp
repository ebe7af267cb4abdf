// A file of the layer's UI that asks for SDL: it must not build, since the UI
// draws with ImGui and OpenGL and reads its input in the layer's own terms.
#include "interfaces/ui_backend.h"
#include "internal.h"
#include "ui/imgui_internals.h"

#include <SDL.h>
