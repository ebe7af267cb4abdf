#include "render/render.h"

void solidSphere(double) {}
void solidBox(double, double, double) {}
void solidDodecahedron(double) {}
