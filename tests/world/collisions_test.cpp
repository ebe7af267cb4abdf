#include "world_fixture.h"

class Collisions : public FreshWorld {
protected:
    // Leaves asteroid 0 alone in play at the given place.
    void onlyAsteroidAt(float x, float y, float z) {
        for (GameObject& a : asteroids) a.active = 0;
        asteroids[0] = GameObject{};
        initObject(&asteroids[0], x, y, z, 0, 1, 0, 0, 0, 0);
    }
};

TEST_F(Collisions, AsteroidBounds) {
    struct Case {
        float shotX, shotY, shotZ;
        float asteroidZ;
        bool hit;
    } cases[] = {
        {110.0f, 100.0f, 500.0f, 500.0f, true},  // exactly 10 apart on x counts
        {110.5f, 100.0f, 500.0f, 500.0f, false},
        {90.0f, 100.0f, 500.0f, 500.0f, true},
        {89.5f, 100.0f, 500.0f, 500.0f, false},
        {100.0f, 110.0f, 500.0f, 500.0f, true},
        {100.0f, 89.5f, 500.0f, 500.0f, false},
        {100.0f, 0.0f, 500.0f, 500.0f, false},   // the height of an unclaimed slot
        {100.0f, 100.0f, 500.0f, 490.0f, true},  // z minus 10 equals the asteroid's z
        {100.0f, 100.0f, 500.0f, 489.5f, false},
        {100.0f, 100.0f, 500.0f, 800.0f, true},  // already passed: no lower bound on z
    };
    for (const Case& c : cases) {
        SetUp();
        onlyAsteroidAt(100.0f, 100.0f, c.asteroidZ);
        fireShot(c.shotX, c.shotY, c.shotZ, 5.0);
        shotsHitAsteroids();
        const int16_t expected = c.hit ? 0 : 1;
        EXPECT_EQ(asteroids[0].active, expected) << "shot " << c.shotX << "," << c.shotY << ","
                                                 << c.shotZ << " asteroid z " << c.asteroidZ;
        EXPECT_EQ(shots[0].active, expected);
    }
}

TEST_F(Collisions, EachShotTakesTheLowestAsteroidItTouches) {
    for (GameObject& a : asteroids) a.active = 0;
    for (int j : {5, 2, 9}) initObject(&asteroids[j], 0, 100, -50, 0, 1, 0, 0, 0, 0);
    fireShot(0, 100, -50, 5.0);
    fireShot(0, 100, -50, 5.0);
    shotsHitAsteroids();
    // Slot 0 takes asteroid 2, slot 1 the next one still in play.
    EXPECT_EQ(asteroids[2].active, 0);
    EXPECT_EQ(asteroids[5].active, 0);
    EXPECT_EQ(asteroids[9].active, 1);
    EXPECT_EQ(shots[0].active, 0);
    EXPECT_EQ(shots[1].active, 0);
}

TEST_F(Collisions, RemovedAsteroidLetsAShotPass) {
    onlyAsteroidAt(0, 100, -50);
    asteroids[0].active = 0;
    fireShot(0, 100, -50, 5.0);
    shotsHitAsteroids();
    EXPECT_EQ(shots[0].active, 1);
    EXPECT_EQ(asteroids[0].active, 0);
}

TEST_F(Collisions, FreeSlotNeverHitsAnAsteroid) {
    onlyAsteroidAt(0, 100, -50);
    fireShot(0, 100, -50, 5.0);
    shots[0].active = 0;  // released where it stood, inside the asteroid's bounds
    shotsHitAsteroids();
    EXPECT_EQ(asteroids[0].active, 1);
    EXPECT_EQ(shots[0].active, 0);
}

TEST_F(Collisions, EnemyIsHitOnDepthAlone) {
    struct Case {
        float shotX, shotY, shotZ;
        bool hit;
    } cases[] = {
        {0.0f, 50.0f, -979.0f, true},  // z minus 20 equals the enemy's -999
        {0.0f, 50.0f, -978.5f, false},
        {800.0f, -300.0f, -990.0f, true},
        {0.0f, 50.0f, -1200.0f, true},
    };
    for (const Case& c : cases) {
        SetUp();
        fireShot(c.shotX, c.shotY, c.shotZ, 5.0);
        shotsHitEnemy();
        EXPECT_EQ(enemy[0].active, c.hit ? 0 : 1) << "shot z " << c.shotZ;
        EXPECT_EQ(enemy[0].z, c.hit ? -1000.0f : -999.0f);
        EXPECT_EQ(shots[0].active, c.hit ? 0 : 1);
    }
}

TEST_F(Collisions, EnemyHitReleasesOnlyTheLowestSlot) {
    shots[0].active = 1;  // claimed at the origin, far from the enemy
    fireShot(0, 50, -990, 5.0);
    fireShot(0, 50, -990, 5.0);
    shotsHitEnemy();
    EXPECT_EQ(enemy[0].active, 0);
    EXPECT_EQ(shots[0].active, 1);
    EXPECT_EQ(shots[1].active, 0);
    EXPECT_EQ(shots[2].active, 1);
}

TEST_F(Collisions, UnfiredSlotsNeverRemoveTheEnemy) {
    // Every slot lies free at z = 0; the enemy crosses it in both directions.
    for (int n = 0; n < 1000; ++n) {
        tickWorld();
        shotsHitEnemy();
        shotsHitAsteroids();
        ASSERT_EQ(enemy[0].active, 1) << "tick " << n;
    }
}

TEST_F(Collisions, RemovedEnemyReleasesNoMoreShots) {
    fireShot(0, 50, -985, 5.0);
    shotsHitEnemy();
    ASSERT_EQ(enemy[0].active, 0);
    fireShot(0, 50, -990, 5.0);
    shotsHitEnemy();
    EXPECT_EQ(shots[0].active, 1);  // past -980, but nothing is left to hit
    EXPECT_EQ(enemy[0].z, -1000.0f);
}
