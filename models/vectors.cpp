#include "models/models.h"

#include <cmath>

void normalizeVector(float* v) {
    double length = std::sqrt((double(v[2]) * v[2] + double(v[1]) * v[1]) + double(v[0]) * v[0]);
    // A degenerate triangle's normal stays the zero vector instead of NaN.
    if (length == 0.0) {
        length = 1.0;
    }
    float divisor = static_cast<float>(length);
    v[0] = v[0] / divisor;
    v[1] = v[1] / divisor;
    v[2] = v[2] / divisor;
}

// (P1 - P2) x (P2 - P3) points towards a viewer who sees P1, P2, P3
// counter-clockwise, the winding of every front face.
void faceNormal(const float* triangle, float* normal) {
    const float* p1 = triangle;
    const float* p2 = triangle + 3;
    const float* p3 = triangle + 6;
    float a[3] = {p1[0] - p2[0], p1[1] - p2[1], p1[2] - p2[2]};
    float b[3] = {p2[0] - p3[0], p2[1] - p3[1], p2[2] - p3[2]};
    normal[0] = a[1] * b[2] - a[2] * b[1];
    normal[1] = a[2] * b[0] - a[0] * b[2];
    normal[2] = a[0] * b[1] - a[1] * b[0];
    normalizeVector(normal);
}
