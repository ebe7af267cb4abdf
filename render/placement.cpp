// Every moving object placed in the scene, and the sun.
#include "render/render.h"

#include "models/models.h"
#include "world/world.h"

namespace {

constexpr float DEGREES_PER_RADIAN = 57.29578f;

// Formed in double precision from the double heading, rounded for glRotatef.
GLfloat headingDegrees(double heading, double extra) {
    return static_cast<GLfloat>(heading * DEGREES_PER_RADIAN + extra);
}

// A craft's pose: at its place, turned to its heading (plus the model's own
// offset), then pitched and rolled.
void placeCraft(const GameObject& craft, double headingOffset) {
    glTranslatef(craft.x, craft.y, craft.z);
    glRotatef(headingDegrees(craft.heading, headingOffset), 0.0f, 1.0f, 0.0f);
    glRotatef(craft.rotX, 1.0f, 0.0f, 0.0f);
    glRotatef(craft.rotZ, 0.0f, 0.0f, 1.0f);
}

}  // namespace

void drawPlayer() {
    glPushMatrix();
    // The extra quarter turn carries the model's +z onto the direction of travel.
    placeCraft(player[0], 90.0);
    drawPlayerCraft();
    glPopMatrix();
}

void drawEnemy() {
    if (enemy[0].active != 1) {
        return;
    }
    glPushMatrix();
    placeCraft(enemy[0], 0.0);
    drawEnemyCraft();
    glPopMatrix();
}

void drawSun() {
    glPushMatrix();
    glColor3f(1.0f, 1.0f, 0.0f);
    glTranslatef(-500.0f, 220.0f, 200.0f);
    solidSphere(30.0);
    glPopMatrix();
}

void drawAsteroid() {
    glColor3ub(64, 64, 64);
    solidDodecahedron(10.0);
}

void drawAsteroids() {
    for (const GameObject& a : asteroids) {
        if (a.active != 1) {
            continue;
        }
        glPushMatrix();
        glTranslatef(a.x, a.y, a.z);
        glRotatef(a.rotX, 1.0f, 0.0f, 0.0f);
        glRotatef(a.rotY, 0.0f, 1.0f, 0.0f);
        drawAsteroid();
        glPopMatrix();
    }
}

void drawShot() {
    glColor3f(1.0f, 0.0f, 0.0f);
    solidBox(1.0, 1.0, 5.0);
}

void drawShots() {
    // Kept: every shot turns by the one heading recorded when the last was fired.
    GLfloat turn = headingDegrees(shotHeading, 90.0);
    for (const GameObject& s : shots) {
        if (s.active != 1) {
            continue;
        }
        glPushMatrix();
        glTranslatef(s.x, s.y, s.z);
        glRotatef(turn, 0.0f, 1.0f, 0.0f);
        drawShot();
        glPopMatrix();
    }
}
