// The OpenGL state every frame is drawn under, the scenery list and the
// projection.
#include "render/render.h"

#include "models/models.h"

#include <GL/glu.h>

const GLfloat lightPosition[4] = {-1000.0f, 500.0f, 150.0f, 1.0f};  // w = 1: a positional light

namespace {

const GLfloat lightAmbient[4] = {0.4f, 0.4f, 0.4f, 1.0f};
const GLfloat lightDiffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};
const GLfloat lightSpecular[4] = {1.0f, 1.0f, 1.0f, 1.0f};
const GLfloat materialSpecular[4] = {1.0f, 1.0f, 1.0f, 1.0f};
constexpr GLint MATERIAL_SHININESS = 128;  // the largest OpenGL accepts

constexpr double FIELD_OF_VIEW = 35.0;  // vertical, degrees
constexpr double NEAR_PLANE = 1.0;
constexpr double FAR_PLANE = 2000.0;

}  // namespace

void setupRenderer() {
    glFrontFace(GL_CCW);
    glEnable(GL_LIGHTING);
    glLightfv(GL_LIGHT0, GL_AMBIENT, lightAmbient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, lightDiffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, lightSpecular);
    glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
    glEnable(GL_LIGHT0);
    // The current colour becomes the lit colour of every front face.
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    glMaterialfv(GL_FRONT, GL_SPECULAR, materialSpecular);
    glMateriali(GL_FRONT, GL_SHININESS, MATERIAL_SHININESS);
    // The models give normals of any length and are drawn under scaling.
    glEnable(GL_NORMALIZE);
    glEnable(GL_DITHER);
    glShadeModel(GL_SMOOTH);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);

    // Compiled only: the grid and the pyramids, texture image included, are
    // replayed once per frame.
    glNewList(sceneryList, GL_COMPILE);
    drawGrid();
    drawPyramids();
    glEndList();
}

void resizeViewport(int width, int height) {
    if (height == 0) {
        height = 1;  // a minimised window; the width stays as it is
    }
    double aspect = static_cast<double>(width) / height;
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(FIELD_OF_VIEW, aspect, NEAR_PLANE, FAR_PLANE);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // In eye coordinates here; every frame gives it again after the camera.
    glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
}
