// Renderer state, the frame and the placement of every object.
#pragma once

#include "platform/win32.h"

#include <GL/gl.h>

#include <vector>

// The display toggles, flipped by the menu and read by every frame; 0 or 1.
extern int zBuffer;
extern int cullBack;
extern int outlineBack;
extern int farView;
extern int closeView;
extern int view3d;

extern const GLfloat lightPosition[4];
constexpr GLuint sceneryList = 1;  // a fixed name, not one from glGenLists

void setupRenderer();
void resizeViewport(int width, int height);
void renderFrame();

void drawPlayer();
void drawEnemy();
void drawSun();
void drawAsteroids();
void drawShots();
void drawAsteroid();
void drawShot();

// Solids centred on the origin, each cached in a display list per argument set.
void solidSphere(double radius);
void solidBox(double width, double height, double depth);
void solidDodecahedron(double size);
// The solids' lists recorded so far, one per kind and argument set; the names
// are those of the rendering context they were recorded in.
struct CachedShape {
    int kind;
    double a, b, c;  // the arguments, compared exactly
    GLuint list;
};
extern std::vector<CachedShape> shapeCache;
