/*
 * Runs drawing code in OpenGL's feedback mode and parses the float stream it leaves into items. A
 * second entry point draws the same thing twice under opposite lights and works the normals out
 * from the difference in colour. Both drawings must yield the same items in the same order, since
 * the two results are paired by index.
 */
#include "tests/render/feedback.h"

namespace {

constexpr int VERTEX_FLOATS = 12;  // GL_4D_COLOR_TEXTURE in RGBA mode

FedVertex readVertex(const std::vector<GLfloat>& buffer, size_t& at) {
    FedVertex v{};
    for (int i = 0; i < 4; ++i) {
        v.window[i] = buffer[at + i];
        v.colour[i] = buffer[at + 4 + i];
        v.texture[i] = buffer[at + 8 + i];
    }
    at += VERTEX_FLOATS;
    return v;
}

}  // namespace

std::vector<FedItem> captureFeedback(const std::function<void()>& draw) {
    std::vector<GLfloat> buffer(1 << 22);
    // The buffer has to be named before feedback mode is entered; OpenGL refuses the switch
    // otherwise.
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_4D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    // Leaving feedback mode gives the number of floats written, or a negative value if the buffer
    // overflowed. In that case the loop below never runs and the result is empty.
    GLint used = glRenderMode(GL_RENDER);

    std::vector<FedItem> items;
    size_t at = 0;
    while (used > 0 && at < static_cast<size_t>(used)) {
        FedItem item{static_cast<GLenum>(buffer[at++]), 0.0f, {}};
        int count = 0;
        switch (item.token) {
        case GL_PASS_THROUGH_TOKEN:
            item.marker = buffer[at++];
            break;
        case GL_POINT_TOKEN:
        case GL_BITMAP_TOKEN:
        case GL_DRAW_PIXEL_TOKEN:
        case GL_COPY_PIXEL_TOKEN:
            count = 1;
            break;
        case GL_LINE_TOKEN:
        case GL_LINE_RESET_TOKEN:
            count = 2;
            break;
        case GL_POLYGON_TOKEN:
            // A polygon carries its corner count before the corners, so a triangle takes 1 + 1 + 3
            // * 12 = 38 floats.
            count = static_cast<int>(buffer[at++]);
            break;
        }
        for (int i = 0; i < count; ++i) {
            item.vertices.push_back(readVertex(buffer, at));
        }
        items.push_back(item);
    }
    return items;
}

namespace {

// Light i shines along axis i into colour channel i alone, adding 0.5 * max(0, sign * n[i]). The
// current model-view matrix transforms the directions as they are set, so it must be loaded first.
void lightAlongAxes(double sign) {
    const GLfloat none[4] = {0, 0, 0, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
    for (int axis = 0; axis < 3; ++axis) {
        GLenum light = GL_LIGHT0 + axis;
        GLfloat colour[4] = {0, 0, 0, 1};
        colour[axis] = 0.5f;
        GLfloat direction[4] = {0, 0, 0, 0};  // w = 0: a directional light
        direction[axis] = static_cast<GLfloat>(sign);
        glLightfv(light, GL_AMBIENT, none);
        glLightfv(light, GL_DIFFUSE, colour);
        glLightfv(light, GL_SPECULAR, none);
        glLightfv(light, GL_POSITION, direction);
        glEnable(light);
    }
    const GLfloat white[4] = {1, 1, 1, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, none);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, white);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, none);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, none);
}

}  // namespace

std::vector<FedPolygon> capturePolygonsWithNormals(
    const std::function<void()>& draw,
    const std::function<std::array<double, 3>(const FedVertex&)>& toObject) {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    // glColor calls in the drawing would otherwise replace the white diffuse material.
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_NORMALIZE);  // the normals stay at the length they were given
    glDisable(GL_CULL_FACE);
    glEnable(GL_LIGHTING);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();  // the lights' directions are given in object space
    lightAlongAxes(1.0);
    auto positive = captureFeedback(draw);
    lightAlongAxes(-1.0);
    auto negative = captureFeedback(draw);
    // The matrix goes back first, while the model-view stack is still selected; restoring the
    // attributes may select another.
    glPopMatrix();
    glPopAttrib();

    std::vector<FedPolygon> polygons;
    for (size_t i = 0; i < positive.size() && i < negative.size(); ++i) {
        if (positive[i].token != GL_POLYGON_TOKEN) {
            continue;
        }
        FedPolygon polygon;
        for (size_t v = 0; v < positive[i].vertices.size(); ++v) {
            const FedVertex& lit = positive[i].vertices[v];
            const FedVertex& unlit = negative[i].vertices[v];
            polygon.points.push_back(toObject(lit));
            // Only one pass lights a given component: for n.x = -0.6 the first gives 0 and the
            // second 0.3, hence 2 * (0 - 0.3) = -0.6.
            polygon.normals.push_back({2.0 * (lit.colour[0] - unlit.colour[0]),
                                       2.0 * (lit.colour[1] - unlit.colour[1]),
                                       2.0 * (lit.colour[2] - unlit.colour[2])});
        }
        polygons.push_back(polygon);
    }
    return polygons;
}
