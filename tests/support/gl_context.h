// A real OpenGL context for tests: a 640x480 window of the test's own with
// a legacy (fixed-function) context current on the calling thread. Needs an
// X display; `make test` provides a virtual one.
#pragma once

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>
#include <string>

class GLContextTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    // The colour of one pixel of the back buffer, origin at the bottom left.
    static std::array<unsigned char, 3> pixelAt(int x, int y);

    static constexpr int WIDTH = 640;
    static constexpr int HEIGHT = 480;

private:
    static bool opened;
};

// A fresh temporary directory made the working directory for the life of
// the object, so that files the game opens by bare name can be staged.
class ScopedWorkingDirectory {
public:
    ScopedWorkingDirectory();
    ~ScopedWorkingDirectory();
    const std::string& path() const { return path_; }

private:
    std::string previous_;
    std::string path_;
};
