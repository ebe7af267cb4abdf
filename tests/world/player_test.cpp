/*
 * Checks how moveForward and fireShot change the shared world arrays. Each test starts from the
 * fixture's fresh world, overwrites the few fields it needs, calls one of the two functions
 * without ticking the world, and compares the globals exactly. Heading 0 moves along +x and
 * heading PI / 2 along -z.
 */
#include "world_fixture.h"

using Player = FreshWorld;

TEST_F(Player, ForwardFromStartDriftsOnXBecausePiIsSinglePrecision) {
    moveForward(player[0].speed);
    EXPECT_EQ(player[0].z, -15.0f);
    // 15 times the cosine of the single-precision PI / 2, about -4.37e-8, gives this drift.
    EXPECT_EQ(player[0].x, -6.5567087e-07f);
    EXPECT_EQ(player[0].y, 5.0f);
    EXPECT_EQ(player[0].heading, PI / 2);
}

TEST_F(Player, MovesClampToTheArena) {
    struct XCase {
        double heading;
        float x, z;
        double distance;
        float xAfter, zAfter;
    } xCases[] = {
        {0.0, 990.0f, 0.0f, 15.0, 1000.0f, 0.0f},
        {0.0, -990.0f, 0.0f, -15.0, -1000.0f, 0.0f},
        {0.0, 1000.0f, 0.0f, 15.0, 1000.0f, 0.0f},
    };
    for (const XCase& c : xCases) {
        player[0].heading = c.heading;
        player[0].x = c.x;
        player[0].z = c.z;
        moveForward(c.distance);
        EXPECT_EQ(player[0].x, c.xAfter) << "x " << c.x << " by " << c.distance;
        EXPECT_EQ(player[0].z, c.zAfter);
    }
    // At heading PI / 2 a positive distance lowers z, so -995 by 15 would reach -1010 and is held
    // at -1000; the negative distance tries the opposite edge.
    struct ZCase {
        float z;
        double distance;
        float zAfter;
    } zCases[] = {
        {-995.0f, 15.0, -1000.0f},
        {-1000.0f, 15.0, -1000.0f},
        {995.0f, -15.0, 1000.0f},
    };
    for (const ZCase& c : zCases) {
        player[0].heading = PI / 2;
        player[0].x = 0.0f;
        player[0].z = c.z;
        moveForward(c.distance);
        EXPECT_EQ(player[0].z, c.zAfter) << "z " << c.z << " by " << c.distance;
    }
}

TEST_F(Player, HeightIsNeverClamped) {
    player[0].y = 5000.0f;
    player[0].heading = 0.0;
    // 990 plus 15 passes the x limit, so the clamp is at work in the very move that must leave y
    // alone.
    player[0].x = 990.0f;
    moveForward(15.0);
    EXPECT_EQ(player[0].y, 5000.0f);
}

TEST_F(Player, FireClaimsTheLowestFreeSlot) {
    EXPECT_EQ(shotHeading, 0.0);
    // Slot 1 is taken beforehand, so the first shot goes to slot 0 and the second has to skip to
    // slot 2.
    shots[1].active = 1;
    fireShot(1.5f, 2.5f, -3.5f, 5.0);
    const GameObject& s = shots[0];
    EXPECT_EQ(s.active, 1);
    EXPECT_EQ(s.x, 1.5f);
    EXPECT_EQ(s.y, 2.5f);
    EXPECT_EQ(s.z, -3.5f);
    EXPECT_EQ(s.speed, 5.0);
    EXPECT_EQ(s.heading, PI / 2);
    EXPECT_EQ(shotHeading, 1.5707963705062866);
    fireShot(0, 0, 0, 5.0);
    EXPECT_EQ(shots[2].active, 1);
}

TEST_F(Player, FireWithEverySlotBusyChangesNothing) {
    for (int i = 0; i < SHOT_COUNT; ++i) fireShot(static_cast<float>(i), 0, 0, 5.0);
    shotHeading = 0.25;  // a value fireShot would overwrite if it claimed a slot
    fireShot(99, 99, 99, 7.0);
    EXPECT_EQ(shotHeading, 0.25);
    for (int i = 0; i < SHOT_COUNT; ++i) {
        EXPECT_EQ(shots[i].x, static_cast<float>(i));
        EXPECT_EQ(shots[i].speed, 5.0);
    }
    // With one slot free again the same call succeeds, which shows that the full pool was what
    // stopped it.
    shots[11].active = 0;
    fireShot(99, 99, 99, 7.0);
    EXPECT_EQ(shots[11].x, 99.0f);
    EXPECT_EQ(shots[11].active, 1);
}
