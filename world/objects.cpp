#include "world/world.h"

GameObject player[1];
GameObject enemy[1];
GameObject shots[SHOT_COUNT];
GameObject pyramids[PYRAMID_COUNT];
GameObject asteroids[ASTEROID_COUNT];
const double PI = 3.1415927410125732;
double shotHeading = 0.0;
uint32_t randomState = 1;

bool initObject(GameObject* object, float x, float y, float z, double speed, int16_t active,
                float rotX, float rotY, float rotZ, double heading) {
    object->x = x;
    object->y = y;
    object->z = z;
    object->speed = speed;
    object->active = active;
    object->rotX = rotX;
    object->rotY = rotY;
    object->rotZ = rotZ;
    object->heading = heading;
    object->viewTilt = 0.78525f;  // the camera's start elevation, a float constant widened
    return true;
}

// Linear congruential generator; the unsigned state wraps modulo 2^32. Kept:
// never seeded, so every run has the same layout.
int random15() {
    randomState = randomState * 214013u + 2531011u;
    return static_cast<int>((randomState >> 16) & 0x7fff);
}

double randomCoord() { return random15() / 32767.0 * 2000.0 - 1000.0; }

bool initPlayer() { return initObject(&player[0], 0, 5, 0, 15, 1, 270, 0, 180, PI / 2); }

bool initEnemy() { return initObject(&enemy[0], 0, 50, -999, 5, 1, 270, 0, 180, 0); }

bool initShots() {
    for (GameObject& shot : shots) {
        if (!initObject(&shot, 0, 0, 0, 0, 0, 0, 0, 0, PI / 2)) return false;
    }
    return true;
}

// Each object draws z first, then x, before the next object draws anything.
bool initPyramids() {
    for (GameObject& pyramid : pyramids) {
        float z = static_cast<float>(randomCoord());
        float x = static_cast<float>(randomCoord());
        if (!initObject(&pyramid, x, 0, z, 0, 1, 0, 0, 0, PI / 2)) return false;
    }
    return true;
}

// Kept: asteroids start shifted 500 towards -x, so some start outside the
// arena; the shift is applied before rounding to float.
bool initAsteroids() {
    for (GameObject& asteroid : asteroids) {
        float z = static_cast<float>(randomCoord());
        float x = static_cast<float>(randomCoord() - 500.0);
        if (!initObject(&asteroid, x, 100, z, 0, 1, 0, 0, 0, 0)) return false;
    }
    return true;
}

int initWorld() {
    return initPlayer() && initEnemy() && initShots() && initPyramids() && initAsteroids();
}
