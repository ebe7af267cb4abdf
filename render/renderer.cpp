#include "render/render.h"

const GLfloat lightPosition[4] = {-1000.0f, 500.0f, 150.0f, 1.0f};

void setupRenderer() {}
void resizeViewport(int, int) {}
