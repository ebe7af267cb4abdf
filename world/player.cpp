#include "world/world.h"

#include <cmath>

void moveForward(double distance) {
    GameObject& p = player[0];
    double dx = std::cos(p.heading) * distance;
    double dz = -(std::sin(p.heading) * distance);
    p.x = static_cast<float>(p.x + dx);
    p.z = static_cast<float>(p.z + dz);
    if (p.x > 1000) p.x = 1000;
    if (p.x < -1000) p.x = -1000;
    if (p.z > 1000) p.z = 1000;
    if (p.z < -1000) p.z = -1000;
}

// Kept: a fixed pool; claims the lowest free slot, and with every slot in play
// nothing is fired.
void fireShot(float x, float y, float z, double speed) {
    for (GameObject& s : shots) {
        if (s.active != 0) continue;
        s.x = x;
        s.y = y;
        s.z = z;
        s.active = 1;
        s.speed = speed;
        shotHeading = s.heading;
        return;
    }
}
