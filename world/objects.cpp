#include "world/world.h"

GameObject player[1];
GameObject enemy[1];
GameObject shots[SHOT_COUNT];
GameObject pyramids[PYRAMID_COUNT];
GameObject asteroids[ASTEROID_COUNT];
const double PI = 3.1415927410125732;
double shotHeading = 0.0;
uint32_t randomState = 1;

// Placeholder bodies, filled in with the world's start state.
bool initObject(GameObject*, float, float, float, double, int16_t, float, float, float, double) { return true; }
int random15() { return 0; }
double randomCoord() { return 0.0; }
bool initPlayer() { return true; }
bool initEnemy() { return true; }
bool initShots() { return true; }
bool initPyramids() { return true; }
bool initAsteroids() { return true; }
int initWorld() { return 1; }
