// One frame: the display toggles, the camera at the player, the scenery and
// every object in a fixed order, with the collision tests between them.
#include "render/render.h"

#include "world/world.h"

#include <GL/glu.h>

#include <cmath>

int zBuffer = 0;
int cullBack = 0;
int outlineBack = 0;
int farView = 0;
int closeView = 0;
int view3d = 0;

namespace {

constexpr float LOOK_DISTANCE = 50.0f;  // also the radius of the eye's rise with viewTilt
constexpr float FAR_VIEW_OFFSET = 150.0f;
constexpr float CLOSE_VIEW_OFFSET = 50.0f;
constexpr float VIEW_3D_OFFSET = -5.0f;

// The eye's shift along world z; a later toggle overrides an earlier one.
float eyeOffset() {
    float offset = 0.0f;
    if (farView) {
        offset = FAR_VIEW_OFFSET;
    }
    if (closeView) {
        offset = CLOSE_VIEW_OFFSET;
    }
    if (view3d) {
        offset = VIEW_3D_OFFSET;
    }
    return offset;
}

void placeCamera() {
    const GameObject& p = player[0];
    double d = LOOK_DISTANCE;
    double e = eyeOffset();
    // Only the eye rises with viewTilt; the look-at point stays at the
    // player's height, so a higher eye looks down more steeply.
    gluLookAt(p.x, p.y + d * std::sin(p.viewTilt), p.z + e, p.x + d * std::cos(p.heading), p.y,
              p.z - d * std::sin(p.heading), 0.0, 1.0, 0.0);
}

}  // namespace

void renderFrame() {
    // The depth buffer is cleared also while unused, so that switching the
    // test on takes effect in the very next frame.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (cullBack) {
        glEnable(GL_CULL_FACE);
    } else {
        glDisable(GL_CULL_FACE);
    }
    if (zBuffer) {
        glEnable(GL_DEPTH_TEST);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glPolygonMode(GL_BACK, outlineBack ? GL_LINE : GL_FILL);

    glPushMatrix();
    placeCamera();
    glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);  // in world coordinates
    glCallList(sceneryList);
    drawSun();
    drawAsteroids();
    drawShots();
    // After the shots and asteroids are drawn, before the enemy: an enemy hit
    // here is already missing from this frame.
    shotsHitEnemy();
    shotsHitAsteroids();
    drawEnemy();
    drawPlayer();
    glPopMatrix();
}
