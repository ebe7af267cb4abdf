#include "world/world.h"

// Kept: the enemy is struck on depth alone, by a shot in play that has come within 20
// of it along -z or gone past it. One slot at most is released per call.
void shotsHitEnemy() {
    GameObject& e = enemy[0];
    if (e.active != 1) return;
    for (GameObject& s : shots) {
        if (s.active != 1) continue;
        if (static_cast<double>(s.z) - 20.0 > e.z) continue;
        e.active = 0;
        e.z = -1000;
        s.active = 0;
        return;
    }
}

// Kept: one-sided on z. A hit needs the shot within 10 of the asteroid on x and y, bounds included, and
// on z within 10 of it along -z or past it. Each shot takes the lowest-index
// asteroid it touches.
void shotsHitAsteroids() {
    for (GameObject& s : shots) {
        if (s.active != 1) continue;
        for (GameObject& a : asteroids) {
            if (a.active != 1) continue;
            if (static_cast<double>(s.z) - 10.0 > a.z) continue;
            if (static_cast<double>(a.x) + 10.0 < s.x) continue;
            if (static_cast<double>(a.x) - 10.0 > s.x) continue;
            if (static_cast<double>(a.y) + 10.0 < s.y) continue;
            if (static_cast<double>(a.y) - 10.0 > s.y) continue;
            s.active = 0;
            a.active = 0;
            break;
        }
    }
}
