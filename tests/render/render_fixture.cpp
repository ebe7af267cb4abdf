// The game's headers come first: they bring the Win32 names before OpenGL's.
#include "app/app.h"
#include "image/image.h"
#include "models/models.h"
#include "platform/testing.h"
#include "render/render.h"
#include "world/world.h"

#include "tests/render/render_fixture.h"
#include "tools/generators/bmp_writer.h"

#include <GL/glu.h>

#include <cstring>
#include <vector>

int RenderTest::textureBoxes = 0;

namespace {

// Stands in for the real message box while the hook is set. Only an exact text match counts, so a
// box with another wording goes by uncounted, and each caller gets IDOK at once as if the button
// had been pressed.
int countTextureBox(HWND, LPCSTR text, LPCSTR, UINT) {
    if (std::strcmp(text, "Could not load Texture") == 0) {
        ++RenderTest::textureBoxes;
    }
    return IDOK;
}

}  // namespace

void RenderTest::SetUpTestSuite() {
    GLContextTest::SetUpTestSuite();
    // List names mean something only in the context that made them. A cached name kept from an
    // earlier suite would be called in the new context, where calling an undefined list draws
    // nothing.
    forgetShapeLists();
}

void RenderTest::SetUp() {
    GLContextTest::SetUp();
    textureBoxes = 0;
    forgetTextureReports();
    platform_testing::setMessageBoxHook(countTextureBox);
    clearWorld();
}

void RenderTest::TearDown() { platform_testing::setMessageBoxHook(nullptr); }

void forgetShapeLists() { shapeCache.clear(); }

void forgetTextureReports() { reportedTextureFiles.clear(); }

void clearWorld() {
    GameObject idle{};
    // The frame's camera looks along (cos heading, -sin heading) in x and z, so PI / 2 gives (0,
    // -1), which is -z.
    idle.heading = PI / 2;
    player[0] = idle;
    player[0].active = 1;
    player[0].rotX = 270;  // the start attitude: level, nose along the heading
    player[0].rotZ = 180;
    enemy[0] = idle;
    for (GameObject& s : shots) {
        s = idle;
    }
    for (GameObject& a : asteroids) {
        a = idle;
    }
    for (GameObject& p : pyramids) {
        p = idle;
    }
    zBuffer = cullBack = outlineBack = farView = closeView = view3d = 0;
}

void writeUniformBitmap(const std::string& fileName, std::array<unsigned char, 3> rgb) {
    std::vector<uint8_t> pixels;
    for (int i = 0; i < 4; ++i) {
        pixels.insert(pixels.end(), rgb.begin(), rgb.end());
    }
    // A failed ASSERT in a helper returns from the helper alone: the test is marked failed but its
    // body runs on without the bitmap.
    ASSERT_TRUE(writeBytes(fileName, bmpBytes(rgbBitmap(2, 2, pixels)))) << fileName;
}

std::array<double, 3> project(double x, double y, double z) {
    GLdouble modelView[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Window coordinates as OpenGL counts them: x and y in pixels from the bottom left, the third
    // value the depth, 0 at the near plane and 1 at the far one.
    std::array<double, 3> window{};
    gluProject(x, y, z, modelView, projection, viewport, &window[0], &window[1], &window[2]);
    return window;
}
