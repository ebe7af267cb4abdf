#include "world/world.h"

#include <gtest/gtest.h>

TEST(Constants, PiIsTheSinglePrecisionValue) {
    EXPECT_EQ(PI, static_cast<double>(3.14159265358979f));
}
