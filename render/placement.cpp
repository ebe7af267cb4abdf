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

}  // namespace

void drawPlayer() {
    const GameObject& p = player[0];
    glPushMatrix();
    glTranslatef(p.x, p.y, p.z);
    // The extra quarter turn carries the model's +z onto the direction of travel.
    glRotatef(headingDegrees(p.heading, 90.0), 0.0f, 1.0f, 0.0f);
    glRotatef(p.rotX, 1.0f, 0.0f, 0.0f);
    glRotatef(p.rotZ, 0.0f, 0.0f, 1.0f);
    drawPlayerCraft();
    glPopMatrix();
}

void drawEnemy() {
    const GameObject& e = enemy[0];
    if (e.active != 1) {
        return;
    }
    glPushMatrix();
    glTranslatef(e.x, e.y, e.z);
    glRotatef(headingDegrees(e.heading, 0.0), 0.0f, 1.0f, 0.0f);
    glRotatef(e.rotX, 1.0f, 0.0f, 0.0f);
    glRotatef(e.rotZ, 0.0f, 0.0f, 1.0f);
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
    // Every shot turns by the one heading recorded when the last was fired.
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
