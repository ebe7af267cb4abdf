#include "models/models.h"

void drawGrid() {}
void drawPyramid() {}
void drawPyramids() {}
