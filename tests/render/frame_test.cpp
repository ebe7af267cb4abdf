// The frame's camera and display toggles, and the projection, on a real context.
#include "render/render.h"
#include "world/world.h"

#include "tests/render/feedback.h"
#include "tests/render/render_fixture.h"

#include <GL/glu.h>

#include <cmath>

namespace {

using Vec = std::array<double, 3>;

struct Matrix {
    double m[16];  // column-major, as OpenGL keeps it
};

Matrix currentModelView() {
    Matrix matrix;
    glGetDoublev(GL_MODELVIEW_MATRIX, matrix.m);
    return matrix;
}

Matrix lookAtMatrix(const Vec& eye, const Vec& centre) {
    glPushMatrix();
    glLoadIdentity();
    gluLookAt(eye[0], eye[1], eye[2], centre[0], centre[1], centre[2], 0, 1, 0);
    Matrix matrix = currentModelView();
    glPopMatrix();
    return matrix;
}

constexpr float PROBE_STEP = 10.0f;

// The model-view matrix a frame draws its scenery with, worked back from four
// probe points recorded into the scenery list: a corner and one step along
// each axis. The frame is fed back under an orthographic projection, so the
// window positions undo into eye coordinates exactly.
Matrix sceneryModelView(const Vec& corner) {
    glNewList(sceneryList, GL_COMPILE);
    glPassThrough(1.0f);
    glBegin(GL_POINTS);
    glVertex3d(corner[0], corner[1], corner[2]);
    glVertex3d(corner[0] + PROBE_STEP, corner[1], corner[2]);
    glVertex3d(corner[0], corner[1] + PROBE_STEP, corner[2]);
    glVertex3d(corner[0], corner[1], corner[2] + PROBE_STEP);
    glEnd();
    glEndList();

    glViewport(0, 0, 640, 480);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-100, 100, -75, 75, -500, 500);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    GLdouble identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    GLdouble projection[16];
    GLint viewport[4];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);

    forgetShapeLists();  // feedback must not replay the sun's list (see feedback.h)
    auto items = captureFeedback(renderFrame);
    std::vector<Vec> eyePoints;
    bool afterMarker = false;
    for (const FedItem& item : items) {
        afterMarker = afterMarker || (item.token == GL_PASS_THROUGH_TOKEN && item.marker == 1.0f);
        if (afterMarker && item.token == GL_POINT_TOKEN && eyePoints.size() < 4) {
            const auto& w = item.vertices[0].window;
            Vec e;
            gluUnProject(w[0], w[1], w[2], identity, projection, viewport, &e[0], &e[1], &e[2]);
            eyePoints.push_back(e);
        }
    }
    Matrix matrix{};
    EXPECT_EQ(eyePoints.size(), 4u) << "a probe point fell outside the view";
    if (eyePoints.size() < 4) {
        return matrix;
    }
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row) {
            matrix.m[column * 4 + row] =
                (eyePoints[column + 1][row] - eyePoints[0][row]) / PROBE_STEP;
        }
    }
    for (int row = 0; row < 3; ++row) {
        double rotated = 0;
        for (int k = 0; k < 3; ++k) {
            rotated += matrix.m[k * 4 + row] * corner[k];
        }
        matrix.m[12 + row] = eyePoints[0][row] - rotated;
    }
    matrix.m[15] = 1;
    return matrix;
}

// The eye of a rigid view transform: the point it takes to the origin.
Vec eyeOf(const Matrix& matrix) {
    Vec eye{};
    for (int k = 0; k < 3; ++k) {
        for (int row = 0; row < 3; ++row) {
            eye[k] -= matrix.m[k * 4 + row] * matrix.m[12 + row];
        }
    }
    return eye;
}

}  // namespace

class FrameTest : public RenderTest {};

struct CameraCase {
    const char* name;
    double heading, viewTilt;
    int far, close, view3d;
    Vec eye, lookAt;
};

TEST_F(FrameTest, CameraStandsAtThePlayerShiftedByTheTogglesThatPrevail) {
    const double startTilt = 0.7852500081062317;
    const CameraCase cases[] = {
        {"start", PI / 2, startTilt, 0, 0, 0, {0, 40.3501006, 0}, {-0.0000022, 5, -50}},
        {"far view", PI / 2, startTilt, 1, 0, 0, {0, 40.3501006, 150}, {-0.0000022, 5, -50}},
        {"close view", PI / 2, startTilt, 0, 1, 0, {0, 40.3501006, 50}, {-0.0000022, 5, -50}},
        {"3d view", PI / 2, startTilt, 0, 0, 1, {0, 40.3501006, -5}, {-0.0000022, 5, -50}},
        {"close over far", PI / 2, startTilt, 1, 1, 0, {0, 40.3501006, 50}, {-0.0000022, 5, -50}},
        {"3d over both", PI / 2, startTilt, 1, 1, 1, {0, 40.3501006, -5}, {-0.0000022, 5, -50}},
        {"offset stays on world z", 0.0, startTilt, 1, 0, 0, {0, 40.3501006, 150}, {50, 5, 0}},
        {"level eye", PI / 2, 0.0, 0, 0, 0, {0, 5, 0}, {-0.0000022, 5, -50}},
        {"eye below the player", PI / 2, 4.0, 0, 0, 0, {0, -32.8401248, 0}, {-0.0000022, 5, -50}},
    };
    for (const CameraCase& c : cases) {
        SCOPED_TRACE(c.name);
        player[0].x = 0;
        player[0].y = 5;
        player[0].z = 0;
        player[0].heading = c.heading;
        player[0].viewTilt = c.viewTilt;
        farView = c.far;
        closeView = c.close;
        view3d = c.view3d;

        Vec corner = {c.lookAt[0] - 5, c.lookAt[1] - 5, c.lookAt[2] - 5};
        Matrix drawn = sceneryModelView(corner);
        Vec eye = eyeOf(drawn);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(eye[k], c.eye[k], 1e-3) << "eye component " << k;
        }
        Matrix expected = lookAtMatrix(c.eye, c.lookAt);
        for (int i = 0; i < 16; ++i) {
            // Depth comes back through float window coordinates: coarser.
            double tolerance = (i == 14) ? 1e-3 : 1e-4;
            EXPECT_NEAR(drawn.m[i], expected.m[i], tolerance) << "model-view element " << i;
        }
        // The frame leaves the identity it found.
        Matrix after = currentModelView();
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(after.m[i], (i % 5 == 0) ? 1.0 : 0.0);
        }
    }
}

struct ViewportCase {
    int width, height;
    GLint viewport[4];
    double xScale;  // the projection's first element: cot(17.5 degrees) / aspect
};

TEST_F(FrameTest, ResizeSetsViewportAndPerspective) {
    const double cot = 1.0 / std::tan(17.5 * 3.14159265358979323846 / 180.0);
    const ViewportCase cases[] = {
        {640, 480, {0, 0, 640, 480}, cot / (640.0 / 480.0)},
        {640, 0, {0, 0, 640, 1}, cot / 640.0},  // the height is taken as 1
        // A minimised window: an aspect of 0 reaches gluPerspective, which
        // then sets nothing, so the projection stays the identity.
        {0, 0, {0, 0, 0, 1}, 1.0},
    };
    for (const ViewportCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glTranslatef(1, 2, 3);  // anything the resize must replace
        glMatrixMode(GL_MODELVIEW);
        glTranslatef(1, 2, 3);
        resizeViewport(c.width, c.height);
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(viewport[i], c.viewport[i]);
        }
        GLdouble projection[16];
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        EXPECT_NEAR(projection[0], c.xScale, 1e-6 * c.xScale);
        GLint mode;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        EXPECT_EQ(mode, GL_MODELVIEW);
        Matrix modelView = currentModelView();
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(modelView.m[i], (i % 5 == 0) ? 1.0 : 0.0);
        }
    }
}

// The toggles, drawn through the window's projection with the textures staged.
class ToggleTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        writeUniformBitmap("red.bmp", {200, 30, 40});
        writeUniformBitmap("marble.bmp", {30, 160, 90});
        setupRenderer();
        resizeViewport(WIDTH, HEIGHT);
    }
    ScopedWorkingDirectory textures;
};

// Non-black pixels in the upper part of the picture, above the horizon.
int litPixelsInTheSky() {
    std::vector<unsigned char> pixels(640 * 180 * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 300, 640, 180, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    int lit = 0;
    for (size_t i = 0; i < pixels.size(); i += 3) {
        lit += (pixels[i] | pixels[i + 1] | pixels[i + 2]) ? 1 : 0;
    }
    return lit;
}

struct FaceCase {
    int cull, outline;
    int minimum, maximum;  // lit pixels in the sky
};

TEST_F(ToggleTest, BackFacesAreFilledOutlinedOrCulled) {
    // From inside an asteroid every one of its faces is a back face. The eye
    // stands 150 behind the player, level, high above the ground.
    player[0].y = 500;
    player[0].viewTilt = 0;
    farView = 1;
    asteroids[0].active = 1;
    asteroids[0].x = 0;
    asteroids[0].y = 500;
    asteroids[0].z = 150;
    const int sky = 640 * 180;
    const FaceCase cases[] = {
        {0, 0, sky, sky},     // filled: the inside covers the whole view
        {0, 1, 1, sky / 10},  // outlined: only the edges show
        {1, 0, 0, 0},         // culled
        {1, 1, 0, 0},         // culled, so no outline either
    };
    for (const FaceCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "cull " << c.cull << ", outline " << c.outline);
        cullBack = c.cull;
        outlineBack = c.outline;
        renderFrame();
        int lit = litPixelsInTheSky();
        EXPECT_GE(lit, c.minimum);
        EXPECT_LE(lit, c.maximum);
    }
}

TEST_F(ToggleTest, DepthTestHidesAnAsteroidBehindTheSunOnlyWhenOn) {
    // The eye 150 behind a player level with and in front of the sun; an
    // asteroid far behind the sun on the line through its centre.
    player[0].x = -500;
    player[0].y = 170;
    player[0].z = 650;
    player[0].viewTilt = 0;
    farView = 1;
    const Vec eye = {-500, 170, 800};
    const Vec sun = {-500, 220, 200};
    asteroids[0].active = 1;
    asteroids[0].x = -500;
    asteroids[0].z = -200;
    asteroids[0].y =
        static_cast<float>(eye[1] + (sun[1] - eye[1]) * (eye[2] - -200.0) / (eye[2] - sun[2]));

    glPushMatrix();
    gluLookAt(eye[0], eye[1], eye[2], -500, 170, 600, 0, 1, 0);
    auto at = project(sun[0], sun[1], sun[2]);
    glPopMatrix();

    for (int depth : {0, 1, 0}) {
        SCOPED_TRACE(testing::Message() << "zBuffer " << depth);
        zBuffer = depth;
        renderFrame();
        auto rgb = pixelAt(static_cast<int>(at[0]), static_cast<int>(at[1]));
        bool yellow = rgb[0] > 120 && rgb[1] > 120 && rgb[2] < 60;
        bool grey = rgb[2] > 20 && std::abs(rgb[0] - rgb[2]) < 8 && rgb[0] == rgb[1];
        EXPECT_EQ(yellow, depth == 1) << int(rgb[0]) << "," << int(rgb[1]) << "," << int(rgb[2]);
        EXPECT_EQ(grey, depth == 0) << "the asteroid, drawn after the sun";
    }
}
