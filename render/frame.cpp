#include "render/render.h"

void renderFrame() {}
