/*
 * Pins the values the world starts with: the constants, the random sequence, and every kind of
 * object that initWorld sets up. The tests without the fixture set randomState themselves, while
 * the FreshWorld ones rely on it being 1 before initWorld runs. Expected positions therefore
 * depend on both the generator and the order in which objects draw from it, so an added or
 * reordered draw shifts everything after it.
 */
#include "world_fixture.h"

#include <cstring>

TEST(Constants, PiIsTheSinglePrecisionValue) {
    EXPECT_EQ(PI, static_cast<double>(3.14159265358979f));
    EXPECT_EQ(PI / 2, 1.5707963705062866);
}

TEST(Random, FirstDrawsFromStateOne) {
    randomState = 1;
    const int expected[] = {41, 18467, 6334, 26500};
    for (int value : expected) EXPECT_EQ(random15(), value);
}

TEST(Random, CoordSpansTheArena) {
    // States chosen so that the next draw is the lowest or the highest value.
    struct Case {
        uint32_t state;
        int draw;
        double coord;
    } cases[] = {
        {0xa170f641u, 0, -1000.0},
        {0xf01bf641u, 32767, 1000.0},
        {1u, 41, 41 / 32767.0 * 2000.0 - 1000.0},
    };
    for (const Case& c : cases) {
        randomState = c.state;
        EXPECT_EQ(random15(), c.draw);
        // The draw above advanced the state, so it is put back to let randomCoord consume the same
        // draw. A draw d maps to d / 32767 * 2000 - 1000.
        randomState = c.state;
        EXPECT_EQ(randomCoord(), c.coord);
    }
}

// The first draw, 41, becomes z = -997.4975 and the second, 18467, becomes x = 127.17063; the next
// two, 6334 and 26500, place the second pyramid in the same way.
TEST_F(FreshWorld, PyramidsTakeZThenX) {
    EXPECT_EQ(pyramids[0].x, 127.17063f);
    EXPECT_EQ(pyramids[0].z, -997.4975f);
    EXPECT_EQ(pyramids[1].x, 617.481f);
    EXPECT_EQ(pyramids[1].z, -613.39154f);
    for (const GameObject& p : pyramids) {
        EXPECT_EQ(p.y, 0.0f);
        EXPECT_EQ(p.active, 1);
        EXPECT_EQ(p.heading, PI / 2);
    }
}

TEST_F(FreshWorld, AsteroidsFollowThePyramidDraws) {
    EXPECT_EQ(asteroids[0].x, -6.7903686f);
    EXPECT_EQ(asteroids[0].y, 100.0f);
    EXPECT_EQ(asteroids[0].z, 645.68011f);
    EXPECT_EQ(asteroids[3].x, -1470.0309f);  // outside the arena on x, and left there
    // The x range is as wide as that of randomCoord but lies 500 lower.
    for (const GameObject& a : asteroids) {
        EXPECT_GE(a.x, -1500.0f);
        EXPECT_LE(a.x, 500.0f);
        EXPECT_EQ(a.active, 1);
        EXPECT_EQ(a.rotX, 0.0f);
        EXPECT_EQ(a.rotY, 0.0f);
    }
}

TEST_F(FreshWorld, OnlyPyramidsAndAsteroidsDraw) {
    uint32_t afterInit = randomState;
    randomState = 1;
    // Replays two draws for each pyramid and asteroid from the fixture's starting state; a draw
    // made anywhere else in initWorld would leave the two states different.
    for (int i = 0; i < 2 * (PYRAMID_COUNT + ASTEROID_COUNT); ++i) random15();
    EXPECT_EQ(randomState, afterInit);
}

TEST_F(FreshWorld, PlayerEnemyAndShotSlots) {
    struct Expected {
        const GameObject* object;
        float x, y, z;
        double speed;
        int16_t active;
        float rotX, rotY, rotZ;
        double heading;
    } cases[] = {
        {&player[0], 0, 5, 0, 15, 1, 270, 0, 180, PI / 2},
        {&enemy[0], 0, 50, -999, 5, 1, 270, 0, 180, 0},
        {&shots[0], 0, 0, 0, 0, 0, 0, 0, 0, PI / 2},
        {&shots[SHOT_COUNT - 1], 0, 0, 0, 0, 0, 0, 0, 0, PI / 2},
    };
    for (const Expected& c : cases) {
        const GameObject& o = *c.object;
        EXPECT_EQ(o.x, c.x);
        EXPECT_EQ(o.y, c.y);
        EXPECT_EQ(o.z, c.z);
        EXPECT_EQ(o.speed, c.speed);
        EXPECT_EQ(o.active, c.active);
        EXPECT_EQ(o.rotX, c.rotX);
        EXPECT_EQ(o.rotY, c.rotY);
        EXPECT_EQ(o.rotZ, c.rotZ);
        EXPECT_EQ(o.heading, c.heading);
        EXPECT_EQ(o.viewTilt, 0.7852500081062317);
    }
    // The table samples the first and last slot in full; this covers the active flag of those
    // between.
    for (const GameObject& s : shots) EXPECT_EQ(s.active, 0);
}

TEST(InitObject, WritesEveryField) {
    GameObject o;
    // All bits set makes the floating-point fields NaN, which equals nothing, and active -1, so a
    // field that initObject leaves unwritten fails its check.
    std::memset(&o, 0xff, sizeof o);
    EXPECT_TRUE(initObject(&o, 1, 2, 3, 4.5, 1, 6, 7, 8, 9.25));
    EXPECT_EQ(o.x, 1.0f);
    EXPECT_EQ(o.y, 2.0f);
    EXPECT_EQ(o.z, 3.0f);
    EXPECT_EQ(o.speed, 4.5);
    EXPECT_EQ(o.active, 1);
    EXPECT_EQ(o.rotX, 6.0f);
    EXPECT_EQ(o.rotY, 7.0f);
    EXPECT_EQ(o.rotZ, 8.0f);
    EXPECT_EQ(o.heading, 9.25);
    // No argument carries the tilt; initObject supplies it itself.
    EXPECT_EQ(o.viewTilt, 0.7852500081062317);
}
