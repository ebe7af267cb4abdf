// The game's headers come first: they bring the Win32 names before OpenGL's.
#include "app/app.h"
#include "image/image.h"
#include "models/models.h"
#include "platform/testing.h"
#include "render/render.h"
#include "world/world.h"

#include "tests/render/render_fixture.h"

#include <GL/glu.h>

#include <cstring>
#include <fstream>

int RenderTest::textureBoxes = 0;

namespace {

int countTextureBox(HWND, LPCSTR text, LPCSTR, UINT) {
    if (std::strcmp(text, "Could not load Texture") == 0) {
        ++RenderTest::textureBoxes;
    }
    return IDOK;
}

void putLittleEndian(std::ofstream& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.put(static_cast<char>((value >> (8 * i)) & 0xff));
    }
}

}  // namespace

void RenderTest::SetUpTestSuite() {
    GLContextTest::SetUpTestSuite();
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

void clearWorld() {
    GameObject idle{};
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
    std::ofstream out(fileName, std::ios::binary);
    const uint32_t rowBytes = 8;  // two pixels of three bytes, padded to four-byte words
    out.put('B');
    out.put('M');
    putLittleEndian(out, 54 + 2 * rowBytes, 4);
    putLittleEndian(out, 0, 4);
    putLittleEndian(out, 54, 4);
    putLittleEndian(out, 40, 4);  // info header size
    putLittleEndian(out, 2, 4);   // width
    putLittleEndian(out, 2, 4);   // height
    putLittleEndian(out, 1, 2);   // planes
    putLittleEndian(out, 24, 2);  // bits per pixel
    for (int i = 0; i < 6; ++i) {
        putLittleEndian(out, 0, 4);  // no compression, sizes and counts left to the reader
    }
    for (int row = 0; row < 2; ++row) {
        for (int pixel = 0; pixel < 2; ++pixel) {
            out.put(static_cast<char>(rgb[2]));  // stored blue, green, red
            out.put(static_cast<char>(rgb[1]));
            out.put(static_cast<char>(rgb[0]));
        }
        out.put(0);
        out.put(0);
    }
}

bool texturesUnavailable() {
    ScopedWorkingDirectory scratch;
    writeUniformBitmap("probe.bmp", {1, 2, 3});
    return loadTexture("probe.bmp") != 0;
}

std::array<double, 3> project(double x, double y, double z) {
    GLdouble modelView[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    std::array<double, 3> window{};
    gluProject(x, y, z, modelView, projection, viewport, &window[0], &window[1], &window[2]);
    return window;
}

