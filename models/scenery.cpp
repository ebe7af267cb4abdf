// The fixed scenery of the arena, recorded once into the scenery list: the
// ground grid and the four textured pyramids.
#include "models/models.h"

#include "image/image.h"
#include "models/mesh.h"
#include "world/world.h"

#include <GL/gl.h>

#include <iterator>

namespace {

constexpr int ARENA_EDGE = 1000;
constexpr int GRID_STEP = 25;  // 81 lines each way

constexpr float HALF_BASE = 100.0f;
constexpr float HEIGHT = 100.0f;

// Counter-clockwise seen from outside. The first face lists the apex last,
// the others second, so the apex takes a different texture coordinate there.
constexpr float pyramidFaces[4][3][3] = {
    {{HALF_BASE, 0, HALF_BASE}, {HALF_BASE, 0, -HALF_BASE}, {0, HEIGHT, 0}},    // +x
    {{-HALF_BASE, 0, -HALF_BASE}, {0, HEIGHT, 0}, {HALF_BASE, 0, -HALF_BASE}},  // -z
    {{-HALF_BASE, 0, HALF_BASE}, {0, HEIGHT, 0}, {-HALF_BASE, 0, -HALF_BASE}},  // -x
    {{HALF_BASE, 0, HALF_BASE}, {0, HEIGHT, 0}, {-HALF_BASE, 0, HALF_BASE}},    // +z
};

}  // namespace

void drawGrid() {
    glBegin(GL_LINES);
    glColor3ub(0, 0, 255);
    for (int k = -ARENA_EDGE; k <= ARENA_EDGE; k += GRID_STEP) {
        glVertex3f(static_cast<float>(k), 0.0f, -ARENA_EDGE);
        glVertex3f(static_cast<float>(k), 0.0f, ARENA_EDGE);
    }
    for (int k = -ARENA_EDGE; k <= ARENA_EDGE; k += GRID_STEP) {
        glVertex3f(ARENA_EDGE, 0.0f, static_cast<float>(k));
        glVertex3f(-ARENA_EDGE, 0.0f, static_cast<float>(k));
    }
    glEnd();
}

void drawPyramid() { drawTexturedTriangles(pyramidFaces, std::size(pyramidFaces)); }

void drawPyramids() {
    glEnable(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // Read once, while the scenery list is compiled; the image goes into the list.
    if (loadTexture("red.bmp") != 0) {
        reportTextureFailure("red.bmp");
    }
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
    // Only x and z are read: every pyramid stands on the ground, in play or not.
    for (const GameObject& p : pyramids) {
        glPushMatrix();
        glTranslatef(p.x, 0.0f, p.z);
        drawPyramid();
        glPopMatrix();
    }
    glDisable(GL_TEXTURE_2D);
}
