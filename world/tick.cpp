#include "world/world.h"

void tickWorld() {
    advanceEnemy();
    driftAsteroids();
    advanceShots();
    expireShots();
}

// Kept: the wrap is tested before the step, so the enemy stands past the edge
// for one tick.
void advanceEnemy() {
    GameObject& e = enemy[0];
    if (e.active != 1) return;
    if (e.z > 1000) e.z = -1000;
    e.z = static_cast<float>(e.z + e.speed);
}

// Asteroids wrap at 1000 inclusive, unlike the enemy; 366 degrees becomes 0, not 6.
void driftAsteroids() {
    for (GameObject& a : asteroids) {
        if (a.active != 1) continue;
        if (a.z >= 1000) a.z = -1000;
        a.z += 5;
        a.rotX += 6;
        a.rotY += 6;
        if (a.rotX > 360) a.rotX = 0;
        if (a.rotY > 360) a.rotY = 0;
    }
}

// Kept: shots fly along -z at a fixed step, whatever their speed or the
// player's heading.
void advanceShots() {
    for (GameObject& s : shots) {
        if (s.active == 1) s.z -= 10;
    }
}

// Changed: a shot beyond the arena's far edge can no longer hit anything; give
// its slot back, or the pool of 25 would run dry for good.
void expireShots() {
    for (GameObject& s : shots) {
        if (s.active == 1 && s.z < -1000) s.active = 0;
    }
}
