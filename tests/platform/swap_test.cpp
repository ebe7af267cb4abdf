// SwapBuffers draws the layer's parts inside the game's OpenGL state and
// leaves all of it, errors included, as it was.
#include "tests/platform/platform_test.h"

#include <GL/gl.h>

#include <array>
#include <cstring>

namespace {

class Swap : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        window = createWindowWithFormat();
        dc = GetDC(window);
        context = wglCreateContext(dc);
        ASSERT_TRUE(wglMakeCurrent(dc, context));
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    HWND window = nullptr;
    HDC dc = nullptr;
    HGLRC context = nullptr;
};

std::array<GLfloat, 16> matrix(GLenum name) {
    std::array<GLfloat, 16> m{};
    glGetFloatv(name, m.data());
    return m;
}

std::array<GLfloat, 4> floats(GLenum name) {
    std::array<GLfloat, 4> v{};
    glGetFloatv(name, v.data());
    return v;
}

}  // namespace

TEST_F(Swap, KeepsTheGamesState) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glColor4f(0.25f, 0.5f, 0.75f, 1.0f);
    glNormal3f(0, 0, -1);
    glTexCoord2f(0.5f, 0.25f);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-2, 2, -2, 2, 1, 10);
    glMatrixMode(GL_TEXTURE);
    glScalef(2, 2, 2);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(1, 2, 3);
    glViewport(0, 0, 320, 240);
    for (GLenum capability : {GL_LIGHTING, GL_DEPTH_TEST, GL_CULL_FACE, GL_TEXTURE_2D,
                              GL_COLOR_MATERIAL, GL_LIGHT0, GL_FOG}) {
        glEnable(capability);
    }
    glPolygonMode(GL_BACK, GL_LINE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 7);

    auto color = floats(GL_CURRENT_COLOR);
    auto normal = floats(GL_CURRENT_NORMAL);
    auto texCoord = floats(GL_CURRENT_TEXTURE_COORDS);
    auto modelview = matrix(GL_MODELVIEW_MATRIX);
    auto projection = matrix(GL_PROJECTION_MATRIX);
    auto textureMatrix = matrix(GL_TEXTURE_MATRIX);
    auto viewport = floats(GL_VIEWPORT);
    auto polygonMode = floats(GL_POLYGON_MODE);

    ASSERT_TRUE(SwapBuffers(dc));
    ASSERT_TRUE(SwapBuffers(dc));  // the second frame draws with the font texture made

    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(floats(GL_CURRENT_COLOR), color);
    EXPECT_EQ(floats(GL_CURRENT_NORMAL), normal);
    EXPECT_EQ(floats(GL_CURRENT_TEXTURE_COORDS), texCoord);
    EXPECT_EQ(matrix(GL_MODELVIEW_MATRIX), modelview);
    EXPECT_EQ(matrix(GL_PROJECTION_MATRIX), projection);
    EXPECT_EQ(matrix(GL_TEXTURE_MATRIX), textureMatrix);
    EXPECT_EQ(floats(GL_VIEWPORT), viewport);
    EXPECT_EQ(floats(GL_POLYGON_MODE), polygonMode);
    GLint value = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
    EXPECT_EQ(static_cast<GLuint>(value), texture);
    glGetIntegerv(GL_MATRIX_MODE, &value);
    EXPECT_EQ(value, GL_MODELVIEW);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &value);
    EXPECT_EQ(value, 1);
    glGetIntegerv(GL_UNPACK_ROW_LENGTH, &value);
    EXPECT_EQ(value, 7);
    for (GLenum capability : {GL_LIGHTING, GL_DEPTH_TEST, GL_CULL_FACE, GL_TEXTURE_2D,
                              GL_COLOR_MATERIAL, GL_LIGHT0, GL_FOG}) {
        EXPECT_TRUE(glIsEnabled(capability)) << capability;
    }
    for (GLenum capability : {GL_BLEND, GL_SCISSOR_TEST}) {
        EXPECT_FALSE(glIsEnabled(capability)) << capability;
    }
    for (GLenum array : {GL_VERTEX_ARRAY, GL_COLOR_ARRAY, GL_TEXTURE_COORD_ARRAY}) {
        EXPECT_FALSE(glIsEnabled(array)) << array;
    }
}

TEST_F(Swap, LeavesTheGamesPendingErrorsToTheGame) {
    glEnable(0xFFFF);  // GL_INVALID_ENUM, pending until someone reads it
    ASSERT_TRUE(SwapBuffers(dc));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The game keeps its image in the default texture and in display lists.
TEST_F(Swap, LeavesTextureZeroAndDisplayListsAlone) {
    const GLubyte image[2 * 2 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 255};
    glBindTexture(GL_TEXTURE_2D, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, image);
    GLuint lists = glGenLists(2);
    glNewList(lists, GL_COMPILE);
    glColor3f(1, 0, 0);
    glEndList();
    ASSERT_TRUE(SwapBuffers(dc));
    ASSERT_TRUE(SwapBuffers(dc));
    GLubyte readBack[sizeof image] = {};
    glBindTexture(GL_TEXTURE_2D, 0);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, readBack);
    EXPECT_EQ(0, std::memcmp(image, readBack, sizeof image));
    EXPECT_TRUE(glIsList(lists));
    EXPECT_EQ(glGenLists(1), lists + 2) << "the layer takes no list names";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
