#include "world/world.h"

void moveForward(double) {}
void fireShot(float, float, float, double) {}
