#include "world/world.h"

void shotsHitEnemy() {}
void shotsHitAsteroids() {}
