// Whole frames from the world's start state: what shows where, a hit enemy
// missing from its own frame, and textures that cannot be loaded.
#include "app/app.h"
#include "render/render.h"
#include "world/world.h"

#include "tests/render/render_fixture.h"
#include "tools/generators/bmp_writer.h"

#include <GL/glu.h>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <functional>

namespace {

using Rgb = std::array<unsigned char, 3>;

const Rgb PYRAMID_COLOUR = {200, 30, 40};
const Rgb MARBLE_COLOUR = {30, 160, 90};

// Where a world point shows under the frame's camera, as the frame places
// it from the player and the toggles.
std::array<int, 2> pixelOf(double x, double y, double z, double eyeOffset) {
    const GameObject& p = player[0];
    glPushMatrix();
    glLoadIdentity();
    gluLookAt(p.x, p.y + 50 * std::sin(p.viewTilt), p.z + eyeOffset, p.x + 50 * std::cos(p.heading),
              p.y, p.z - 50 * std::sin(p.heading), 0, 1, 0);
    auto window = project(x, y, z);
    glPopMatrix();
    return {static_cast<int>(window[0]), static_cast<int>(window[1])};
}

}  // namespace

class StartFrameTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        randomState = 1;  // the start layout is the same on every run
        initWorld();
        resizeViewport(WIDTH, HEIGHT);
    }
    void stageTextures(bool marble) {
        writeUniformBitmap("red.bmp", PYRAMID_COLOUR);
        if (marble) {
            writeUniformBitmap("marble.bmp", MARBLE_COLOUR);
        }
    }
    static Rgb colourAt(const std::array<int, 2>& at) { return pixelAt(at[0], at[1]); }
    ScopedWorkingDirectory textures;
};

bool isGridBlue(const Rgb& rgb) { return rgb[0] == 0 && rgb[1] == 0 && rgb[2] > 60; }

TEST_F(StartFrameTest, ShowsCraftGridPyramidAndEnemyWhereTheyProject) {
    stageTextures(true);
    setupRenderer();

    // From straight above the player the view takes in only the ground just
    // ahead and the front of the craft: the enemy, the pyramids and the
    // asteroids lie above the view, the sun behind the eye.
    renderFrame();
    Rgb craft = colourAt(pixelOf(0, 5, -30, 0));  // on the craft's axis, near the nose
    EXPECT_TRUE(craft[0] > 40 || craft[1] > 40) << "the craft, drawn last, covers its place";
    EXPECT_FALSE(isGridBlue(craft));
    // A grid crossing ahead and to the right: one-pixel lines, so look around it.
    auto crossing = pixelOf(25, 0, -75, 0);
    bool blue = false;
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            blue = blue || isGridBlue(pixelAt(crossing[0] + dx, crossing[1] + dy));
        }
    }
    EXPECT_TRUE(blue);

    // 150 behind the player the eye stands inside pyramid 2 and looks out
    // through its -z face; the enemy shows above the craft.
    farView = 1;
    renderFrame();
    ASSERT_NEAR(pyramids[2].x, -40.25, 0.01);
    ASSERT_NEAR(pyramids[2].z, 170.02, 0.01);
    // The -z face rises one unit per unit from its base edge at z - 100.
    double faceZ = pyramids[2].z - 100 + 20;
    EXPECT_EQ(colourAt(pixelOf(10, 20, faceZ, 150)), PYRAMID_COLOUR);
    EXPECT_EQ(colourAt(pixelOf(enemy[0].x, enemy[0].y, enemy[0].z + 15, 150)), MARBLE_COLOUR);
}

// The far view of the start, moved to x = 300 with the enemy, so that no
// pyramid stands around the eye and the enemy shows against the sky.
void shiftAside() {
    player[0].x = 300;
    enemy[0].x = 300;
    farView = 1;
}

std::array<int, 2> enemyPixel() { return pixelOf(enemy[0].x, enemy[0].y, enemy[0].z + 15, 150); }

TEST_F(StartFrameTest, AnEnemyHitIsMissingFromThatVeryFrame) {
    stageTextures(true);
    setupRenderer();
    shiftAside();
    auto at = enemyPixel();
    renderFrame();
    ASSERT_EQ(colourAt(at), MARBLE_COLOUR);

    shots[0].active = 1;  // within 20 of the enemy on z: a hit in the frame's test
    shots[0].x = 300;
    shots[0].y = 5;
    shots[0].z = enemy[0].z + 20;
    renderFrame();
    EXPECT_EQ(enemy[0].active, 0);
    EXPECT_NE(colourAt(at), MARBLE_COLOUR);
    EXPECT_EQ(textureBoxes, 0);
}

TEST_F(StartFrameTest, MissingEnemyTextureIsReportedOnceAndTheEnemyStillDrawn) {
    stageTextures(false);
    setupRenderer();
    ASSERT_EQ(textureBoxes, 0) << "the pyramid texture loaded";
    shiftAside();
    auto at = enemyPixel();
    for (int frame = 0; frame < 5; ++frame) {
        renderFrame();
        // Drawn with the image the scenery list left in the texture.
        EXPECT_EQ(colourAt(at), PYRAMID_COLOUR) << "frame " << frame;
    }
    EXPECT_EQ(textureBoxes, 1);
}

// Files that once froze or hung the game when the enemy read them in every
// frame: each is now a failed load like a missing file, and brings no box
// beyond the one the file name gets (the first, in a process of its own).
TEST_F(StartFrameTest, AHostileEnemyTextureIsReportedOnceAndTheEnemyStillDrawn) {
    BmpFields oneBit;  // announces 805 MB of texture in 63 bytes
    oneBit.width = oneBit.height = 16384;
    oneBit.bitCount = 1;
    oneBit.sizeImage = 1;
    oneBit.colourTable.assign(8, 0);
    oneBit.pixels = {0};
    BmpFields runs = oneBit;  // so does this, in 64
    runs.bitCount = 8;
    runs.compression = 1;
    runs.colourTable.clear();
    runs.pixels = {0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0, 1};
    runs.sizeImage = 10;
    const struct {
        const char* name;
        std::function<void()> stage;
    } cases[] = {
        {"1-bit 16384x16384", [&] { ASSERT_TRUE(writeBytes("marble.bmp", bmpBytes(oneBit))); }},
        {"8-bit runs 16384x16384", [&] { ASSERT_TRUE(writeBytes("marble.bmp", bmpBytes(runs))); }},
        {"a named pipe", [] { ASSERT_EQ(mkfifo("marble.bmp", 0600), 0); }},
        {"a folder", [] { ASSERT_EQ(mkdir("marble.bmp", 0700), 0); }},
    };
    stageTextures(false);
    setupRenderer();
    shiftAside();
    auto at = enemyPixel();
    renderFrame();  // marble.bmp missing
    const int boxesForTheName = textureBoxes;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.stage();
        for (int frame = 0; frame < 3; ++frame) {
            renderFrame();
            EXPECT_EQ(colourAt(at), PYRAMID_COLOUR) << "frame " << frame;
        }
        std::filesystem::remove("marble.bmp");
    }
    EXPECT_EQ(textureBoxes, boxesForTheName);
    EXPECT_LE(textureBoxes, 1);
}

TEST_F(StartFrameTest, MissingPyramidTextureIsReportedOnce) {
    // Set up twice, as a second rendering context would.
    setupRenderer();
    setupRenderer();
    EXPECT_EQ(textureBoxes, 1);
}
