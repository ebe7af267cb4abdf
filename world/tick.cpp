#include "world/world.h"

void tickWorld() {}
void advanceEnemy() {}
void driftAsteroids() {}
void advanceShots() {}
void expireShots() {}
