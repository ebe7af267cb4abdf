#include "render/render.h"

void drawPlayer() {}
void drawEnemy() {}
void drawSun() {}
void drawAsteroids() {}
void drawShots() {}
void drawAsteroid() {}
void drawShot() {}
