// The three solids as OpenGL receives them: captured through feedback under
// an orthographic view of 10 pixels per unit, and the display-list cache.
#include "render/render.h"
#include "tests/render/feedback.h"
#include "tests/render/render_fixture.h"

#include <cmath>
#include <functional>
#include <set>

namespace {

using Vec = std::array<double, 3>;

double dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double length(const Vec& a) { return std::sqrt(dot(a, a)); }

// Inverts the orthographic mapping set by the fixture.
Vec objectPoint(const FedVertex& v) {
    // The view is 64 by 48 units on 640 by 480 pixels, so window (320, 240) at depth 0.5 gives
    // back the origin. Depth runs against z: depth 0 is z = 50, depth 1 is z = -50.
    return {v.window[0] / 10.0 - 32.0, v.window[1] / 10.0 - 24.0, 50.0 * (1.0 - 2.0 * v.window[2])};
}

// The polygon's plane normal by Newell's sum: its direction follows the
// winding, counter-clockwise giving the side it is seen from.
Vec windingNormal(const std::vector<Vec>& points) {
    // For the unit square (0,0) (1,0) (1,1) (0,1) in the z = 0 plane, only the third edge adds to
    // n[2], (1 - 0) * (1 + 1) = 2, giving (0, 0, 2). The length is twice the area, so callers must
    // divide by it before comparing angles.
    Vec n{0, 0, 0};
    for (size_t i = 0; i < points.size(); ++i) {
        const Vec& a = points[i];
        // The index wraps, so that the closing edge from the last point to the first is part of
        // the sum.
        const Vec& b = points[(i + 1) % points.size()];
        n[0] += (a[1] - b[1]) * (a[2] + b[2]);
        n[1] += (a[2] - b[2]) * (a[0] + b[0]);
        n[2] += (a[0] - b[0]) * (a[1] + b[1]);
    }
    return n;
}

// Asks OpenGL itself rather than the cache, by trying the names 1 to 999. A list with a higher
// name would not be counted.
int existingLists() {
    int count = 0;
    for (GLuint name = 1; name < 1000; ++name) {
        count += glIsList(name) ? 1 : 0;
    }
    return count;
}

}  // namespace

class ShapeTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // Lists and cache have to go together: with the lists alone deleted, a cached name would
        // replay nothing, and with the cache alone cleared, old lists would still be counted by
        // existingLists.
        glDeleteLists(1, 1000);
        forgetShapeLists();
        // In line or point mode the feedback buffer would hold lines or points in place of
        // polygons.
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glViewport(0, 0, WIDTH, HEIGHT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Ten units of solid fit well inside these bounds. Anything clipped would come back with
        // extra vertices on the clip planes and spoil the checks on corners and radii.
        glOrtho(-32, 32, -24, 24, -50, 50);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    // Each capture records the shape afresh (see capturePolygonsWithNormals).
    static std::vector<FedPolygon> polygonsOf(const std::function<void()>& draw) {
        return capturePolygonsWithNormals(
            [&] {
                forgetShapeLists();
                draw();
            },
            objectPoint);
    }
};

struct ShapeCase {
    const char* name;
    std::function<void()> draw;
    bool smooth;  // one normal per vertex rather than per face
};

// The solids are convex and centred on the origin, so the middle of a face, taken as a vector,
// points out of the solid. A winding normal with a positive dot product against it therefore faces
// outward too.
TEST_F(ShapeTest, EveryShapeIsWoundCounterClockwiseFromOutsideWithUnitOutwardNormals) {
    const ShapeCase cases[] = {
        {"sphere", [] { solidSphere(10.0); }, true},
        {"box", [] { solidBox(6.0, 4.0, 10.0); }, false},
        {"dodecahedron", [] { solidDodecahedron(10.0); }, false},
    };
    for (const ShapeCase& shape : cases) {
        SCOPED_TRACE(shape.name);
        auto polygons = polygonsOf(shape.draw);
        ASSERT_FALSE(polygons.empty());
        for (const FedPolygon& polygon : polygons) {
            Vec centre{0, 0, 0};
            for (const Vec& p : polygon.points) {
                for (int k = 0; k < 3; ++k) {
                    centre[k] += p[k] / polygon.points.size();
                }
            }
            Vec winding = windingNormal(polygon.points);
            ASSERT_GT(dot(winding, centre), 0.0) << "wound clockwise seen from outside";
            for (size_t i = 0; i < polygon.points.size(); ++i) {
                const Vec& n = polygon.normals[i];
                EXPECT_NEAR(length(n), 1.0, 1e-4);
                // Smooth normals point along the vertex, flat ones across the face.
                Vec along = shape.smooth ? polygon.points[i] : winding;
                // Only the reference vector is divided by its length, since n was just checked to
                // be of unit length. A cosine above 0.9999 allows about 0.8 degrees between the
                // two.
                EXPECT_GT(dot(n, along) / length(along), 0.9999);
            }
        }
    }
}

TEST_F(ShapeTest, SphereVerticesLieOnItsRadius) {
    for (const FedPolygon& polygon : polygonsOf([] { solidSphere(10.0); })) {
        for (const Vec& p : polygon.points) {
            EXPECT_NEAR(length(p), 10.0, 1e-3);
        }
    }
}

TEST_F(ShapeTest, BoxSpansItsSizesWithFacesInTheirOrder) {
    std::vector<Vec> faceNormals;
    for (const FedPolygon& polygon : polygonsOf([] { solidBox(6.0, 4.0, 10.0); })) {
        const Vec& n = polygon.normals[0];
        // Neighbouring polygons of one face give a dot product of 1, a turn to an adjoining face 0
        // and to the opposite face -1, so 0.5 tells them apart. Only the last normal is compared:
        // a face left and taken up again would be listed twice and fail the size check.
        if (faceNormals.empty() || dot(faceNormals.back(), n) < 0.5) {
            faceNormals.push_back(n);
        }
        for (const Vec& p : polygon.points) {
            // The arguments are full sizes and the box is centred, so 6, 4 and 10 put each vertex
            // at 3, 2 and 5 from the middle planes.
            EXPECT_NEAR(std::fabs(p[0]), 3.0, 1e-4);
            EXPECT_NEAR(std::fabs(p[1]), 2.0, 1e-4);
            EXPECT_NEAR(std::fabs(p[2]), 5.0, 1e-4);
        }
    }
    const std::vector<Vec> order = {{-1, 0, 0}, {0, 1, 0}, {1, 0, 0},
                                    {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    ASSERT_EQ(faceNormals.size(), order.size());
    for (size_t f = 0; f < order.size(); ++f) {
        EXPECT_NEAR(dot(faceNormals[f], order[f]), 1.0, 1e-4) << "face " << f;
    }
    // The -z face comes last: its normal stays current after a replay.
    solidBox(6.0, 4.0, 10.0);
    GLfloat current[4];
    glGetFloatv(GL_CURRENT_NORMAL, current);
    EXPECT_EQ(current[2], -1.0f);
}

TEST_F(ShapeTest, DodecahedronHasTwentyCornersAtItsCornerDistance) {
    std::set<std::array<long, 3>> corners;
    int triangles = 0;
    for (const FedPolygon& polygon : polygonsOf([] { solidDodecahedron(10.0); })) {
        ++triangles;
        for (const Vec& p : polygon.points) {
            // The corners stand slightly further out than the argument 10, so the argument is not
            // the exact corner distance.
            EXPECT_NEAR(length(p), 10.0118544, 1e-4);
            // Corners shared by several faces come back with small rounding differences. Rounded
            // to hundredths of a unit, the copies fall together in the set, which then counts
            // distinct corners.
            corners.insert(
                {std::lround(p[0] * 100), std::lround(p[1] * 100), std::lround(p[2] * 100)});
        }
    }
    EXPECT_EQ(corners.size(), 20u);
    EXPECT_EQ(triangles, 12 * 3);  // each pentagon fanned into three triangles
}

TEST_F(ShapeTest, EachArgumentSetIsRecordedOnceAndReplayed) {
    // Holds only because SetUp deleted the lists of the tests before; the counts below are
    // absolute and build on it.
    ASSERT_EQ(existingLists(), 0);
    solidDodecahedron(10.0);
    EXPECT_EQ(existingLists(), 1);
    solidDodecahedron(10.0);
    EXPECT_EQ(existingLists(), 1) << "a repeated call replays the list it has";
    solidDodecahedron(10.000001);
    EXPECT_EQ(existingLists(), 2) << "keys compare exactly";
    solidSphere(10.0);
    // Three equal sizes of 10 repeat the number already given to the other solids, so a cache
    // keyed by the numbers alone would mix them up. Two dodecahedra, a sphere and a box make four.
    solidBox(10.0, 10.0, 10.0);
    EXPECT_EQ(existingLists(), 4) << "one list per shape and argument set, shapes apart";
    solidBox(10.0, 10.0, 10.0);
    solidSphere(10.0);
    EXPECT_EQ(existingLists(), 4);
    // SetUp emptied the error queue, so an error found here was raised since then.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ShapeTest, AReplayDrawsWhatTheRecordingDrew) {
    const std::function<void()> shapes[] = {[] { solidSphere(10.0); },
                                            [] { solidBox(6.0, 4.0, 10.0); },
                                            [] { solidDodecahedron(10.0); }};
    // Without lighting the solids show the plain white set below, whatever their normals, which
    // the check for 255 at the centre relies on.
    glDisable(GL_LIGHTING);
    for (const auto& draw : shapes) {
        std::vector<unsigned char> drawn[2];
        // The cache is empty after SetUp, so the first pass records the shape and the second
        // replays it.
        for (auto& pixels : drawn) {
            glClear(GL_COLOR_BUFFER_BIT);
            glColor3f(1, 1, 1);
            draw();
            pixels.resize(WIDTH * HEIGHT * 3);
            // With alignment 1 the rows follow each other without padding, matching the buffer's
            // WIDTH * HEIGHT * 3 bytes.
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        }
        EXPECT_EQ(drawn[0], drawn[1]);
        // Two black images would be equal as well, so this shows that something was drawn. The
        // pixel (320, 240) is where the origin, the middle of each solid, projects.
        EXPECT_EQ(pixelAt(WIDTH / 2, HEIGHT / 2)[0], 255) << "the solid covers the centre";
    }
}
