/*
 * Checks faceNormal and normalizeVector against hand-worked tables, including input with no
 * direction, which must give zeros.
 */
#include "models/models.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct NormalCase {
    const char* name;
    float triangle[9];
    float expected[3];
};

// Defined before NORMAL_CASES, which reads both roots while it is itself being initialised.
const float HALF_ROOT2 = std::sqrt(2.0f) / 2.0f;
const float ROOT65 = std::sqrt(65.0f);

// For the craft face the edges (0, 0, -10) and (-5, 40, -5) have the cross product (400, 50, 0),
// which is (8, 1, 0) / sqrt(65) at unit length. Swapping two vertices reverses the winding and so
// the sign.
const NormalCase NORMAL_CASES[] = {
    {"pyramid face", {100, 0, 100, 100, 0, -100, 0, 100, 0}, {HALF_ROOT2, HALF_ROOT2, 0}},
    {"craft face", {5, 0, 5, 5, 0, -5, 0, 40, 0}, {8 / ROOT65, 1 / ROOT65, 0}},
    {"craft face, first two swapped", {5, 0, -5, 5, 0, 5, 0, 40, 0}, {-8 / ROOT65, -1 / ROOT65, 0}},
    {"collinear", {0, 0, 0, 1, 2, 3, 2, 4, 6}, {0, 0, 0}},
    {"coincident", {7, 7, 7, 7, 7, 7, 7, 7, 7}, {0, 0, 0}},
};

TEST(FaceNormal, UnitNormalTowardsTheCounterClockwiseSide) {
    for (const NormalCase& c : NORMAL_CASES) {
        SCOPED_TRACE(c.name);
        // Filled with 9s so that an output left unwritten fails, even where zeros are expected.
        float normal[3] = {9, 9, 9};
        faceNormal(c.triangle, normal);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(normal[i], c.expected[i], 1e-6f) << "component " << i;
        }
    }
}

TEST(NormalizeVector, ScalesToUnitLengthAndKeepsZero) {
    struct Case {
        float v[3];
        float expected[3];
    } cases[] = {
        {{3, 0, 4}, {0.6f, 0, 0.8f}},
        {{0, 0, 0}, {0, 0, 0}},
        {{0, -2, 0}, {0, -1, 0}},
    };
    for (Case& c : cases) {
        normalizeVector(c.v);
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(c.v[i], c.expected[i]);
            EXPECT_FALSE(std::isnan(c.v[i]));
        }
    }
}

}  // namespace
