// The game world: one record type for every object, fixed sets of them,
// and the operations that move them and test them against each other.
#pragma once

#include <cstdint>

struct GameObject {
    float x;
    float y;
    float z;
    double speed;
    int16_t active;  // 1 in play, 0 out of play (for a shot: a free slot)
    float rotX;      // degrees
    float rotY;
    float rotZ;
    double heading;   // radians from +x towards -z
    double viewTilt;  // radians; the player's camera elevation
};

constexpr int SHOT_COUNT = 25;
constexpr int PYRAMID_COUNT = 4;
constexpr int ASTEROID_COUNT = 35;

extern GameObject player[1];
extern GameObject enemy[1];
extern GameObject shots[SHOT_COUNT];
extern GameObject pyramids[PYRAMID_COUNT];
extern GameObject asteroids[ASTEROID_COUNT];

// The single-precision value of pi, widened: every angle of the world uses it.
extern const double PI;

// The heading of the last shot fired; every shot is drawn turned by it.
extern double shotHeading;

// ---- Start state ----

bool initObject(GameObject* object, float x, float y, float z, double speed, int16_t active,
                float rotX, float rotY, float rotZ, double heading);
extern uint32_t randomState;  // 1 at process start; never reseeded by the game
int random15();
double randomCoord();
bool initPlayer();
bool initEnemy();
bool initShots();
bool initPyramids();
bool initAsteroids();
int initWorld();  // nonzero when every set was filled

// ---- One timer tick ----

void tickWorld();
void advanceEnemy();
void driftAsteroids();
void advanceShots();
void expireShots();

// ---- The player's controls ----

void moveForward(double distance);
void fireShot(float x, float y, float z, double speed);

// ---- Collisions, run once per frame drawn ----

void shotsHitEnemy();
void shotsHitAsteroids();
