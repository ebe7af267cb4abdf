// Shared ground for the renderer's tests: a real context, message boxes
// counted instead of shown, the world and toggles in a known state, and
// small uniform-colour bitmaps written by the test itself.
#pragma once

#include "tests/support/gl_context.h"

#include <array>
#include <string>

class RenderTest : public GLContextTest {
protected:
    // Each suite gets a fresh context, so the shape lists of an earlier one
    // are gone.
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

public:
    static int textureBoxes;  // "Could not load Texture" boxes since SetUp
};

// Forgets the solids' cached lists, so that each is recorded afresh: for when
// their rendering context is gone, or a capture must see the shape drawn.
void forgetShapeLists();
// Forgets which textures were reported, as a new run of the program starts:
// each test expects the first report.
void forgetTextureReports();

// Every object out of play at the origin, the player level at the origin
// facing -z, all toggles off.
void clearWorld();

// A 2x2 24-bit bitmap of one colour in the working directory.
void writeUniformBitmap(const std::string& fileName, std::array<unsigned char, 3> rgb);

// The window position of a world point under the current matrices.
std::array<double, 3> project(double x, double y, double z);
