// SwapBuffers draws the layer's parts inside the game's OpenGL state and
// leaves all of it, errors included, as it was: on a window as it is, and on
// one shown scaled, at its own size (drawn straight) and at twice it (drawn
// offscreen).
#include "platform/ddraw.h"
#include "tests/platform/platform_test.h"

#include <GL/gl.h>

#include <array>
#include <cstring>

namespace {

// Every TEST_P below runs once for each of these. asItIs never creates DirectDraw; the other two
// go through SetDisplayMode, scaledOnce with 640x480 and scaledTwice with 320x240.
enum class Shown { asItIs, scaledOnce, scaledTwice };

// Each test starts with a shown window, its context current and no OpenGL error pending.
// directDraw stays null for asItIs, so code that uses it has to check first.
class Swap : public LayerTest, public ::testing::WithParamInterface<Shown> {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        // Half the test display's 640x480 each way is shown at twice its size.
        int side = GetParam() == Shown::scaledTwice ? 2 : 1;
        DestroyWindow(createTestWindow());  // the test's window classes, registered
        window = CreateWindowExA(0, "TestWithMenu", "test", WS_OVERLAPPEDWINDOW, 0, 0, 640 / side,
                                 480 / side, nullptr, nullptr, module_instance(), nullptr);
        ASSERT_NE(window, nullptr);
        ShowWindow(window, SW_SHOW);
        dc = GetDC(window);
        // The pixel format has to be set before wglCreateContext, which returns null for a window
        // without one.
        PIXELFORMATDESCRIPTOR request = gameRequest();
        ASSERT_TRUE(SetPixelFormat(dc, ChoosePixelFormat(dc, &request), &request));
        context = wglCreateContext(dc);
        ASSERT_TRUE(wglMakeCurrent(dc, context));
        // The mode asked for has the window's own size, and the window counts as scaled from then
        // on. For scaledTwice that is 320x240 on a 640x480 display, a factor of 2.
        if (GetParam() != Shown::asItIs) {
            ASSERT_EQ(DirectDrawCreate(nullptr, &directDraw, nullptr), DD_OK);
            ASSERT_EQ(directDraw->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN),
                      DD_OK);
            ASSERT_EQ(directDraw->SetDisplayMode(640 / side, 480 / side, 16), DD_OK);
            ASSERT_TRUE(window->scaled);
            int width = 0, height = 0;
            // This is the native window's size, not the one the program asked for: 640 even where
            // the program's window is 320 wide, which shows that the picture really is enlarged.
            SDL_GL_GetDrawableSize(sdlOf(window), &width, &height);
            ASSERT_EQ(width, 640) << "the window covers the display";
        }
        // An error left over from the set-up would be reported by the first glGetError of a test
        // and blamed on the swap.
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    void TearDown() override {
        // Null for asItIs, and also where an assertion stopped SetUp early, since TearDown runs
        // even then.
        if (directDraw) {
            directDraw->Release();
        }
        LayerTest::TearDown();
    }
    HWND window = nullptr;
    HDC dc = nullptr;
    HGLRC context = nullptr;
    LPDIRECTDRAW directDraw = nullptr;
};

std::array<GLfloat, 16> matrix(GLenum name) {
    std::array<GLfloat, 16> m{};
    glGetFloatv(name, m.data());
    return m;
}

// Four is the most values that the state asked for here has. Shorter state leaves zeros at the end
// (a normal fills three, the polygon mode two), so whole arrays can still be compared.
std::array<GLfloat, 4> floats(GLenum name) {
    std::array<GLfloat, 4> v{};
    glGetFloatv(name, v.data());
    return v;
}

}  // namespace

// Nearly all the state is moved off OpenGL's defaults first, so that a swap that merely reset it
// would fail as well. The values are read back before the swaps and compared with the same queries
// after them.
TEST_P(Swap, KeepsTheGamesState) {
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
    // Each of these could tint, hide or drop flat drawing laid over the picture, so a swap that
    // turns one off has to turn it on again.
    for (GLenum capability : {GL_LIGHTING, GL_DEPTH_TEST, GL_CULL_FACE, GL_TEXTURE_2D,
                              GL_COLOR_MATERIAL, GL_LIGHT0, GL_FOG}) {
        glEnable(capability);
    }
    // Only back faces become lines while front faces stay filled, so putting one mode back for
    // both faces would not pass.
    glPolygonMode(GL_BACK, GL_LINE);
    // The defaults are 4 and 0. Values like these change how texture uploads read memory, so an
    // upload made during the swap has to set its own and then bring these back.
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
    // The test never enables these two, nor the arrays below, so they must still be off, as OpenGL
    // starts them.
    for (GLenum capability : {GL_BLEND, GL_SCISSOR_TEST}) {
        EXPECT_FALSE(glIsEnabled(capability)) << capability;
    }
    for (GLenum array : {GL_VERTEX_ARRAY, GL_COLOR_ARRAY, GL_TEXTURE_COORD_ARRAY}) {
        EXPECT_FALSE(glIsEnabled(array)) << array;
    }
}

TEST_P(Swap, LeavesTheGamesPendingErrorsToTheGame) {
    glEnable(0xFFFF);  // GL_INVALID_ENUM, pending until someone reads it
    ASSERT_TRUE(SwapBuffers(dc));
    // Reading an error clears it. The first read shows that the swap did not swallow the game's
    // error, the second that it added none of its own.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The game keeps its image in the default texture and in display lists.
TEST_P(Swap, LeavesTextureZeroAndDisplayListsAlone) {
    // Four different texels, so that a changed or misplaced one shows. A row is 2 * 4 = 8 bytes,
    // which the default alignment of 4 leaves without padding.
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
    // Names lists and lists + 1 are reserved above, though only the first is compiled. The next
    // free name is lists + 2 only if the swaps kept none: after 1 and 2 comes 3.
    EXPECT_EQ(glGenLists(1), lists + 2) << "the layer takes no list names";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(AsShown, Swap,
                         ::testing::Values(Shown::asItIs, Shown::scaledOnce, Shown::scaledTwice));
