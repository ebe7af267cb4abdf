// The three solids, each recorded once per argument set into a display list
// and replayed from it afterwards. The lists hold geometry only, so one list
// serves every object of a kind whatever its colour and placement.
#include "render/render.h"

#include <GL/glu.h>

#include <cmath>
#include <vector>

namespace {

enum ShapeKind { SPHERE, BOX, DODECAHEDRON };

GLUquadric* sphereQuadric = nullptr;

// Replays the cached list and returns true, or opens a new one in
// compile-and-execute mode, so it is drawn as it is recorded, and returns false.
bool replayOrRecord(ShapeKind kind, double a, double b, double c) {
    for (const CachedShape& shape : shapeCache) {
        if (shape.kind == kind && shape.a == a && shape.b == b && shape.c == c) {
            glCallList(shape.list);
            return true;
        }
    }
    GLuint list = glGenLists(1);
    shapeCache.push_back({kind, a, b, c, list});
    glNewList(list, GL_COMPILE_AND_EXECUTE);
    return false;
}

constexpr double PHI = 1.6180339887498949;      // (1 + sqrt 5) / 2
constexpr double INV_PHI = 0.6180339887498949;  // 1 / phi
// The corners below lie sqrt 3 from the centre; this brings them to about
// 1.00119 times the size (1/1.73, a shade more than 1/sqrt 3).
constexpr double DODECAHEDRON_SCALE = 0.5780346820809249;

const double dodecahedronCorners[20][3] = {
    {-1, -1, -1},        {-1, -1, 1},        {-1, 1, -1},        {-1, 1, 1},
    {1, -1, -1},         {1, -1, 1},         {1, 1, -1},         {1, 1, 1},
    {0, -PHI, -INV_PHI}, {0, -PHI, INV_PHI}, {0, PHI, -INV_PHI}, {0, PHI, INV_PHI},
    {-INV_PHI, 0, -PHI}, {-INV_PHI, 0, PHI}, {INV_PHI, 0, -PHI}, {INV_PHI, 0, PHI},
    {-PHI, -INV_PHI, 0}, {-PHI, INV_PHI, 0}, {PHI, -INV_PHI, 0}, {PHI, INV_PHI, 0},
};

// Each pentagon's corners in order, counter-clockwise seen from outside.
const int dodecahedronFaces[12][5] = {
    {4, 8, 0, 12, 14},  {1, 16, 0, 8, 9},   {2, 12, 0, 16, 17}, {15, 13, 1, 9, 5},
    {11, 10, 2, 17, 3}, {17, 16, 1, 13, 3}, {14, 12, 2, 10, 6}, {9, 8, 4, 18, 5},
    {19, 18, 4, 14, 6}, {7, 11, 3, 13, 15}, {7, 19, 6, 10, 11}, {7, 15, 5, 18, 19},
};

void emitDodecahedron(double size) {
    double scale = size * DODECAHEDRON_SCALE;
    for (const auto& face : dodecahedronFaces) {
        // The face centre's direction is the face's outward normal.
        double n[3] = {0, 0, 0};
        for (int corner : face) {
            for (int k = 0; k < 3; ++k) {
                n[k] += dodecahedronCorners[corner][k];
            }
        }
        double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        glBegin(GL_TRIANGLE_FAN);
        glNormal3d(n[0] / length, n[1] / length, n[2] / length);
        for (int corner : face) {
            const double* v = dodecahedronCorners[corner];
            glVertex3d(v[0] * scale, v[1] * scale, v[2] * scale);
        }
        glEnd();
    }
}

void emitBox(double width, double height, double depth) {
    double x = width / 2, y = height / 2, z = depth / 2;
    const double corners[8][3] = {
        {-x, -y, -z}, {-x, -y, z}, {-x, y, z}, {-x, y, -z},
        {x, -y, -z},  {x, -y, z},  {x, y, z},  {x, y, -z},
    };
    // Faces -x, +y, +x, -y, +z, -z, each counter-clockwise seen from outside.
    const int faces[6][4] = {
        {0, 1, 2, 3}, {3, 2, 6, 7}, {7, 6, 5, 4}, {4, 5, 1, 0}, {5, 6, 2, 1}, {7, 4, 0, 3},
    };
    const double normals[6][3] = {
        {-1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1},
    };
    glBegin(GL_QUADS);
    for (int f = 0; f < 6; ++f) {
        glNormal3dv(normals[f]);
        for (int corner : faces[f]) {
            glVertex3dv(corners[corner]);
        }
    }
    glEnd();
}

}  // namespace

std::vector<CachedShape> shapeCache;

void solidSphere(double radius) {
    if (replayOrRecord(SPHERE, radius, 0, 0)) {
        return;
    }
    if (!sphereQuadric) {
        sphereQuadric = gluNewQuadric();  // filled, smooth normals, outside: GLU's defaults
    }
    gluSphere(sphereQuadric, radius, 16, 16);
    glEndList();
}

void solidBox(double width, double height, double depth) {
    if (replayOrRecord(BOX, width, height, depth)) {
        return;
    }
    emitBox(width, height, depth);
    glEndList();
}

void solidDodecahedron(double size) {
    if (replayOrRecord(DODECAHEDRON, size, 0, 0)) {
        return;
    }
    emitDodecahedron(size);
    glEndList();
}
