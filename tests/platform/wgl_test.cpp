// Which context is current, and when.
#include "tests/platform/platform_test.h"

#include <GL/gl.h>

using Wgl = LayerTest;

TEST_F(Wgl, CreatingAContextLeavesTheCurrentOneAlone) {
    HWND window = createWindowWithFormat();  // never shown to the user: hidden is enough
    ShowWindow(window, SW_HIDE);
    HDC dc = GetDC(window);
    HGLRC first = wglCreateContext(dc);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    // SDL_GL_CreateContext makes the new context current by itself, so wglCreateContext has to put
    // back what was current before, here nothing and further down the first context. SDL is asked
    // as well as the layer, since the two could disagree.
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
    ASSERT_TRUE(wglMakeCurrent(dc, first));
    HGLRC second = wglCreateContext(dc);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(wglGetCurrentContext(), first);
    EXPECT_EQ(wglGetCurrentDC(), dc);
    EXPECT_EQ(SDL_GL_GetCurrentContext(), reinterpret_cast<SDL_GLContext>(first->native));
    wglDeleteContext(second);
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(first);
}

TEST_F(Wgl, MakeCurrentAndDeleteFollowTheRules) {
    HWND window = createWindowWithFormat();
    HDC dc = GetDC(window);
    HGLRC context = wglCreateContext(dc);
    ASSERT_TRUE(wglMakeCurrent(dc, context));
    EXPECT_NE(glGetString(GL_VERSION), nullptr);
    // A null context lets go of the current one even with a valid DC, and the current DC is
    // forgotten with it.
    EXPECT_TRUE(wglMakeCurrent(dc, nullptr));
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    EXPECT_EQ(wglGetCurrentDC(), nullptr);
    ASSERT_TRUE(wglMakeCurrent(dc, context));
    EXPECT_TRUE(wglDeleteContext(context));  // the current one: nothing is current after
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    // A deleted handle is refused by both calls, not used again.
    EXPECT_FALSE(wglDeleteContext(context));
    EXPECT_FALSE(wglMakeCurrent(dc, context));
}

TEST_F(Wgl, NeedsAPixelFormatFirst) {
    HWND window = createTestWindow();
    // createTestWindow sets no pixel format, unlike createWindowWithFormat in the other tests.
    EXPECT_EQ(wglCreateContext(GetDC(window)), nullptr);
}

TEST_F(Wgl, TheContextIsALegacyOne) {
    HWND window = createWindowWithFormat();
    HDC dc = GetDC(window);
    HGLRC context = wglCreateContext(dc);
    ASSERT_TRUE(wglMakeCurrent(dc, context));
    // A core profile has no glBegin and would leave an error for the check below to find.
    glBegin(GL_TRIANGLES);  // fixed-function immediate mode works
    glVertex2f(0, 0);
    glVertex2f(1, 0);
    glVertex2f(0, 1);
    glEnd();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(context);
}
