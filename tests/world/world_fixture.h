// Every world test starts from the state the process starts in.
#pragma once

#include "world/world.h"

#include <gtest/gtest.h>

class FreshWorld : public ::testing::Test {
protected:
    void SetUp() override {
        randomState = 1;
        shotHeading = 0.0;
        ASSERT_NE(initWorld(), 0);
    }
};
