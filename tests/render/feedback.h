// What a piece of drawing code hands to OpenGL, captured with feedback mode
// on the real context: every point and polygon after transformation, with
// its colour and texture coordinates, and the pass-through markers between.
#pragma once

#include <GL/gl.h>

#include <array>
#include <functional>
#include <vector>

struct FedVertex {
    std::array<float, 4> window;  // x, y, z in window coordinates, then clip w
    std::array<float, 4> colour;
    std::array<float, 4> texture;
};

struct FedItem {
    GLenum token;  // GL_POINT_TOKEN, GL_POLYGON_TOKEN, GL_LINE_TOKEN, GL_PASS_THROUGH_TOKEN...
    float marker;  // the value of a pass-through
    std::vector<FedVertex> vertices;
};

std::vector<FedItem> captureFeedback(const std::function<void()>& draw);

// The normal each polygon vertex was drawn with, read back through lighting:
// one pass lit from +x, +y, +z into red, green and blue, one from the
// opposite sides, each at half strength so that lengths up to 2 show. The
// drawing must record afresh on each call: this Mesa crashes when feedback
// replays some display lists (the GLU sphere's among them).
struct FedPolygon {
    std::vector<std::array<double, 3>> points;   // object coordinates
    std::vector<std::array<double, 3>> normals;  // as given
};
std::vector<FedPolygon> capturePolygonsWithNormals(
    const std::function<void()>& draw,
    const std::function<std::array<double, 3>(const FedVertex&)>& toObject);
