/*
 * Checks what tickWorld does to the enemy, the asteroids and the shots over one or many ticks.
 * Tests place objects by writing the global arrays or calling fireShot, then tick and compare
 * exact positions. The enemy and asteroids travel towards +z and wrap round, while shots travel
 * towards -z and give up their slot at the far edge.
 */
#include "world_fixture.h"

#include <algorithm>

using Tick = FreshWorld;

TEST_F(Tick, EnemyCrossesThenCyclesEvery401Ticks) {
    for (int n = 1; n <= 400; ++n) {
        tickWorld();
        ASSERT_EQ(enemy[0].z, -999.0f + 5 * n) << "tick " << n;
    }
    EXPECT_EQ(enemy[0].z, 1001.0f);  // past the edge for one tick before wrapping
    tickWorld();
    EXPECT_EQ(enemy[0].z, -995.0f);

    // The first crossing began at -999, but wrapping restarts from -1000 plus a step of 5, so z
    // now runs through multiples of 5. It reaches exactly 1000 after 399 ticks and still goes on
    // to 1005, so the enemy wraps only from above 1000, unlike the asteroids.
    float lowest = enemy[0].z, highest = enemy[0].z;
    for (int n = 1; n <= 401; ++n) {
        tickWorld();
        lowest = std::min(lowest, enemy[0].z);
        highest = std::max(highest, enemy[0].z);
        if (n == 400) {
            EXPECT_EQ(enemy[0].z, 1005.0f);
        }
    }
    EXPECT_EQ(enemy[0].z, -995.0f);
    EXPECT_EQ(lowest, -995.0f);
    EXPECT_EQ(highest, 1005.0f);
    EXPECT_EQ(enemy[0].x, 0.0f);
    EXPECT_EQ(enemy[0].y, 50.0f);
}

TEST_F(Tick, AsteroidWrapsOnlyFromAtLeast1000) {
    struct Case {
        float z;
        float afterOne;
        float afterTwo;
    } cases[] = {
        {1000.0f, -995.0f, -990.0f},
        {999.5f, 1004.5f, -995.0f},
        {995.0f, 1000.0f, -995.0f},
    };
    for (const Case& c : cases) {
        // The wrap depends on z before the step: 1000 goes back to -1000 and then moves 5 to -995,
        // while 999.5 is still below the limit and reaches 1004.5 first.
        asteroids[5].z = c.z;
        tickWorld();
        EXPECT_EQ(asteroids[5].z, c.afterOne) << "from " << c.z;
        tickWorld();
        EXPECT_EQ(asteroids[5].z, c.afterTwo) << "from " << c.z;
    }
}

TEST_F(Tick, AsteroidTumbleWrapsPast360) {
    struct Case {
        float rot;
        float after;
    } cases[] = {
        {0.0f, 6.0f}, {354.0f, 360.0f}, {360.0f, 0.0f},  // 366 is replaced by 0, not by 6
    };
    for (const Case& c : cases) {
        asteroids[0].rotX = asteroids[0].rotY = c.rot;
        tickWorld();
        EXPECT_EQ(asteroids[0].rotX, c.after) << "from " << c.rot;
        EXPECT_EQ(asteroids[0].rotY, c.after) << "from " << c.rot;
    }
}

TEST_F(Tick, ObjectsOutOfPlayStayPut) {
    enemy[0].active = 0;
    asteroids[7].active = 0;
    // A nonzero angle lets both a further tumble and a reset to 0 show up.
    asteroids[7].rotX = asteroids[7].rotY = 120.0f;
    const float asteroidZ = asteroids[7].z;
    for (int n = 0; n < 10; ++n) tickWorld();
    EXPECT_EQ(enemy[0].z, -999.0f);
    EXPECT_EQ(asteroids[7].z, asteroidZ);
    EXPECT_EQ(asteroids[7].rotX, 120.0f);
    EXPECT_EQ(asteroids[7].rotY, 120.0f);
    for (const GameObject& s : shots) {
        EXPECT_EQ(s.z, 0.0f);
        EXPECT_EQ(s.active, 0);
    }
}

TEST_F(Tick, ShotsFlyAlongMinusZWhateverTheHeading) {
    const double headings[] = {0.0, PI / 2, PI, 1.0, 2 * PI};
    for (double heading : headings) {
        // Called by hand so that each heading gets a fresh world and its shot lands in slot 0
        // again.
        SetUp();
        player[0].heading = heading;
        player[0].x = 30.0f;
        fireShot(player[0].x, player[0].y, player[0].z, 5.0);
        for (int n = 0; n < 10; ++n) tickWorld();
        // Ten ticks cover 100 units, so a shot fired with speed 5 moves 10 a tick.
        EXPECT_EQ(shots[0].z, -100.0f) << "heading " << heading;
        EXPECT_EQ(shots[0].x, 30.0f);
        EXPECT_EQ(shots[0].y, 5.0f);
        EXPECT_EQ(shots[1].z, 0.0f);  // the free slot beside it does not move
    }
}

TEST_F(Tick, ShotPastTheFarEdgeFreesItsSlot) {
    struct Case {
        float z;
        int16_t active;
    } cases[] = {
        {-990.0f, 1},  // lands on -1000, still inside the arena
        {-990.5f, 0},
        {-1500.0f, 0},
    };
    for (const Case& c : cases) {
        // Empties the pool between cases, since the first case leaves its shot in flight in slot
        // 0.
        SetUp();
        fireShot(0, 100, c.z, 5.0);
        tickWorld();
        EXPECT_EQ(shots[0].active, c.active) << "from " << c.z;
    }
}

TEST_F(Tick, ExpiredSlotIsClaimedByTheNextShot) {
    // Only slot 3 is near the edge: one tick takes it from -995 to -1005 and frees it, while the
    // others reach -10 and stay busy.
    for (int i = 0; i < SHOT_COUNT; ++i) fireShot(0, 100, i == 3 ? -995.0f : 0.0f, 5.0);
    fireShot(7, 7, 7, 5.0);
    EXPECT_EQ(shots[3].z, -995.0f);  // the pool was full: nothing fired
    tickWorld();
    EXPECT_EQ(shots[3].active, 0);
    fireShot(7, 7, 7, 5.0);
    EXPECT_EQ(shots[3].active, 1);
    EXPECT_EQ(shots[3].z, 7.0f);
}
