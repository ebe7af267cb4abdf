// A window shown scaled: where its picture lands on the monitor, and how the
// program's own framebuffer, the offscreen one, answers for the window's.
#include "platform/ddraw.h"
#include "platform/observe.h"
#include "tests/platform/platform_test.h"

#include <GL/gl.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <array>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

TEST(ScreenPlacement, TheLargestRectangleOfThePicturesShapeInTheMiddle) {
    struct Case {
        int width, height;
        bool wholeFactor;
        int x, y, placedWidth, placedHeight;
        float scale;
    };
    for (Case c : {
             Case{640, 480, false, 0, 0, 640, 480, 1},            // the picture's own size
             Case{1024, 768, false, 0, 0, 1024, 768, 1.6f},       // 4:3, no bars
             Case{1920, 1080, false, 240, 0, 1440, 1080, 2.25f},  // bars left and right
             Case{3840, 2160, false, 480, 0, 2880, 2160, 4.5f},
             Case{1280, 1024, false, 0, 32, 1280, 960, 2},   // 5:4: bars above and below
             Case{1920, 1080, true, 320, 60, 1280, 960, 2},  // whole factors
             Case{3840, 2160, true, 640, 120, 2560, 1920, 4},
             Case{1024, 768, true, 192, 144, 640, 480, 1},
             Case{640, 480, true, 0, 0, 640, 480, 1},
         }) {
        ScreenPlacement placed = scaledScreen_place(640, 480, c.width, c.height, c.wholeFactor);
        std::array<int, 4> got{placed.x, placed.y, placed.width, placed.height};
        std::array<int, 4> expected{c.x, c.y, c.placedWidth, c.placedHeight};
        EXPECT_EQ(got, expected) << c.width << "x" << c.height << (c.wholeFactor ? " whole" : "");
        EXPECT_FLOAT_EQ(placed.scale, c.scale) << c.width << "x" << c.height;
        EXPECT_EQ(placed.windowWidth, c.width);
        EXPECT_EQ(placed.windowHeight, c.height);
    }
}

// Every presenter draws in the same bands: as many as the last whole present
// took budgets, at least one and at most the most; together they cover the
// window's rows once, and the bars of a band stay inside its rows and off
// the picture.
TEST(PresentBands, OneSchemeForEveryPresenter) {
    const uint64_t budget = PRESENTER_BAND_BUDGET_NS;
    struct Case {
        uint64_t cost;
        int bands;
    };
    for (Case c : {Case{0, 1}, Case{budget, 1}, Case{budget + 1, 2}, Case{3 * budget, 3},
                   Case{100 * budget, PRESENTER_MOST_BANDS}}) {
        EXPECT_EQ(presenter_bands(c.cost), c.bands) << c.cost;
    }
    ScreenPlacement placement = scaledScreen_place(640, 480, 1920, 1080, false);
    for (int bands : {1, 7, PRESENTER_MOST_BANDS}) {
        int covered = 0;
        for (int band = 0; band < bands; ++band) {
            int top = 0, bottom = 0;
            presenter_bandRows(placement, band, bands, &top, &bottom);
            EXPECT_EQ(top, covered) << band << " of " << bands;
            covered = bottom;
            NativeRect bars[4];
            presenter_barsAround(placement, top, bottom, bars);
            for (const NativeRect& bar : bars) {
                if (bar.width == 0 || bar.height == 0) {
                    continue;
                }
                EXPECT_GE(bar.y, top);
                EXPECT_LE(bar.y + bar.height, bottom);
                bool left = bar.x + bar.width <= placement.x;
                bool right = bar.x >= placement.x + placement.width;
                EXPECT_TRUE(left || right) << bar.x << "," << bar.y;  // 1920x1080: bars beside it
            }
        }
        EXPECT_EQ(covered, 1080) << bands;
    }
}

namespace {

// A 320x240 window on the test display's 640x480: its picture is shown at
// twice its size, from an offscreen framebuffer.
class Scaled : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        DestroyWindow(createTestWindow());  // the test's window classes, registered
        window = CreateWindowExA(0, "TestWithMenu", "test", WS_OVERLAPPEDWINDOW, 0, 0, 320, 240,
                                 nullptr, nullptr, module_instance(), nullptr);
        ASSERT_NE(window, nullptr);
        ShowWindow(window, SW_SHOW);
        dc = GetDC(window);
        PIXELFORMATDESCRIPTOR request = gameRequest();
        ASSERT_TRUE(SetPixelFormat(dc, ChoosePixelFormat(dc, &request), &request));
        context = wglCreateContext(dc);
        ASSERT_TRUE(wglMakeCurrent(dc, context));
        ASSERT_EQ(DirectDrawCreate(nullptr, &directDraw, nullptr), DD_OK);
        ASSERT_EQ(directDraw->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN),
                  DD_OK);
        ASSERT_EQ(directDraw->SetDisplayMode(320, 240, 16), DD_OK);
        ASSERT_TRUE(window->scaled);
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        ASSERT_NE(bound, 0) << "the program draws offscreen";
    }
    void TearDown() override {
        if (directDraw) {
            directDraw->Release();
        }
        LayerTest::TearDown();
    }
    std::array<GLubyte, 3> pixelAt(GLenum buffer, int x, int y) {
        std::array<GLubyte, 3> rgb{};
        glReadBuffer(buffer);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        return rgb;
    }
    HWND window = nullptr;
    HDC dc = nullptr;
    HGLRC context = nullptr;
    LPDIRECTDRAW directDraw = nullptr;
};

const std::array<GLubyte, 3> RED{255, 0, 0}, BLUE{0, 0, 255};

}  // namespace

// The program's framebuffer 0 is the offscreen one: its back and front
// buffers are read and drawn without an error, in the window's own
// coordinates, and after a swap the front buffer holds the picture shown.
TEST_F(Scaled, TheWindowsBuffersAreTheOffscreenOnes) {
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 320);
    EXPECT_EQ(client.bottom, 240 - MENU_BAR_HEIGHT);
    glDrawBuffer(GL_BACK);
    glViewport(0, 0, 320, 240);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(280, 10, 40, 20);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    EXPECT_EQ(pixelAt(GL_BACK, 300, 20), BLUE);
    EXPECT_EQ(pixelAt(GL_BACK, 100, 100), RED);
    ASSERT_TRUE(SwapBuffers(dc));
    EXPECT_EQ(pixelAt(GL_FRONT, 300, 20), BLUE);
    EXPECT_EQ(pixelAt(GL_BACK_LEFT, 100, 100), RED);
    glDrawBuffer(GL_FRONT);
    glReadBuffer(GL_BACK);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // glCopyTexImage2D reads the same buffer.
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 296, 16, 8, 8, 0);
    std::array<GLubyte, 8 * 8 * 3> texels{};
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    EXPECT_EQ((std::array<GLubyte, 3>{texels[0], texels[1], texels[2]}), BLUE);
    glDeleteTextures(1, &texture);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The offscreen framebuffer has the depth and stencil bits the pixel format
// reports.
TEST_F(Scaled, HasTheDepthAndStencilOfThePixelFormat) {
    PIXELFORMATDESCRIPTOR format{};
    DescribePixelFormat(dc, GetPixelFormat(dc), sizeof format, &format);
    GLint depth = 0, stencil = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    EXPECT_EQ(depth, format.cDepthBits);
    EXPECT_EQ(stencil, format.cStencilBits);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The native window takes the monitor's size; the window the program knows keeps
// its own, and hears of no change.
TEST_F(Scaled, KeepsItsSizeWhenTheSdlWindowGrows) {
    received.clear();
    WindowChange change;
    change.kind = WindowChange::RESIZED;
    change.window = window->native;
    change.width = 1920;
    change.height = 1080;
    window_changed(change);
    EXPECT_EQ(window->width, 320);
    EXPECT_EQ(window->height, 240);
    for (const Received& r : received) {
        EXPECT_NE(r.message, static_cast<UINT>(WM_SIZE));
    }
}

// Released, DirectDraw gives the window its own framebuffer back.
TEST_F(Scaled, ReleasedDrawsIntoTheWindowAgain) {
    EXPECT_EQ(directDraw->Release(), 0u);
    directDraw = nullptr;
    EXPECT_FALSE(window->scaled);
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0);
    glReadBuffer(GL_BACK);
    glDrawBuffer(GL_BACK);
    ASSERT_TRUE(SwapBuffers(dc));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

namespace {

std::atomic<int> presents{0};
void countPresent() { ++presents; }

// Frames of one colour swapped at the game's pace until `more` pictures more
// have reached the screen (false where they do not within two seconds).
bool swapUntilPresented(HDC dc, float red, float green, float blue, int more) {
    int wanted = presents + more;
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (presents < wanted && std::chrono::steady_clock::now() < giveUp) {
        glClearColor(red, green, blue, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        SwapBuffers(dc);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return presents >= wanted;
}

// A pixel of the screen itself, as the X server shows it.
std::array<int, 3> screenPixel(HWND window, int x, int y) {
    auto* display = static_cast<Display*>(sdlWindow_x11(window->native).display);
    XSync(display, False);
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) {
        return {-1, -1, -1};
    }
    unsigned long pixel = XGetPixel(image, 0, 0);
    auto channel = [pixel](unsigned long mask) {
        int shift = 0;
        while (mask && !(mask & 1)) {
            mask >>= 1;
            ++shift;
        }
        return static_cast<int>((pixel >> shift) & mask);
    };
    std::array<int, 3> rgb{channel(image->red_mask), channel(image->green_mask),
                           channel(image->blue_mask)};
    XDestroyImage(image);
    return rgb;
}

}  // namespace

// The present scaled on the processor (where OpenGL is a software
// renderer, as on the tests' display) and blitted with GL.
class ScaledPresent : public Scaled, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        platform_testing::setPresentWithGL(GetParam());
        Scaled::SetUp();
    }
};

INSTANTIATE_TEST_SUITE_P(BothWays, ScaledPresent, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "WithGL" : "OnTheProcessor";
                         });

// Shown at twice its size, the picture reaches the screen scaled, with the
// menu bar over its top at the screen's pixels; the bar stays there while
// the frames below it change and the bar does not.
TEST_P(ScaledPresent, TheScreenShowsThePictureWithTheBarOverIt) {
    presents = 0;
    platform_observe::setPresentObserver(countPresent);
    ASSERT_TRUE(swapUntilPresented(dc, 1, 0, 0, 3));
    EXPECT_EQ(screenPixel(window, 320, 300), (std::array<int, 3>{255, 0, 0}));
    std::array<int, 3> bar = screenPixel(window, 600, MENU_BAR_HEIGHT);
    EXPECT_GT(bar[0] + bar[1] + bar[2], 3 * 150) << "the light bar, not the picture";
    ASSERT_TRUE(swapUntilPresented(dc, 0, 0, 1, 10));
    EXPECT_EQ(screenPixel(window, 320, 300), (std::array<int, 3>{0, 0, 255}));
    EXPECT_EQ(screenPixel(window, 600, MENU_BAR_HEIGHT), bar);
    platform_observe::setPresentObserver(nullptr);
}

namespace {

// The menu bar's rows of pixels as drawn over a black frame, top to bottom.
std::vector<GLubyte> barRows(HDC dc) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    platform_testing::drawLayerParts(dc);
    std::vector<GLubyte> rows(640 * 3 * MENU_BAR_HEIGHT);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 480 - MENU_BAR_HEIGHT, 640, MENU_BAR_HEIGHT, GL_RGB, GL_UNSIGNED_BYTE,
                 rows.data());
    return rows;
}

}  // namespace

using KeptBar = LayerTest;

// Kept while nothing changes, the bar's picture is the bar drawn, pixel for
// pixel, every row in its place; what changes it (here its titles greyed
// under a disabled window) shows at once, and is drawn whole.
TEST_F(KeptBar, IsTheBarDrawnUntilItChanges) {
    HWND window = createWindowWithFormat();
    HDC dc = GetDC(window);
    HGLRC context = wglCreateContext(dc);
    ASSERT_TRUE(wglMakeCurrent(dc, context));
    std::vector<GLubyte> kept;
    for (int frame = 0; frame < 8; ++frame) {  // drawn whole, then kept and pasted
        kept = barRows(dc);
    }
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(barRows(dc), kept) << "frame " << frame;
    }
    EnableWindow(window, FALSE);
    EXPECT_NE(barRows(dc), kept) << "the disabled window's titles";
    EnableWindow(window, TRUE);
    std::vector<GLubyte> drawn = barRows(dc);  // changed back: drawn whole
    EXPECT_EQ(drawn, kept);
    for (int frame = 0; frame < 8; ++frame) {
        barRows(dc);
    }
    EXPECT_EQ(barRows(dc), drawn);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The font texture and the bar's picture go with their context however it
// is deleted: while current, once let go of (as a program does at its end),
// or while another context is current, which keeps its own bar. The next
// context draws the bar as the first did.
TEST_F(KeptBar, GoesWithItsContextAndIsDrawnAgainInTheNext) {
    HWND window = createWindowWithFormat();
    HDC dc = GetDC(window);
    auto drawnBar = [&] {
        std::vector<GLubyte> drawn;
        for (int frame = 0; frame < 8; ++frame) {  // drawn whole, then kept and pasted
            drawn = barRows(dc);
        }
        return drawn;
    };
    HGLRC first = wglCreateContext(dc);
    ASSERT_TRUE(wglMakeCurrent(dc, first));
    std::vector<GLubyte> expected = drawnBar();
    wglDeleteContext(first);
    enum Deleted { WHILE_CURRENT, LET_GO_OF_FIRST, ANOTHER_CURRENT };
    for (Deleted way : {WHILE_CURRENT, LET_GO_OF_FIRST, ANOTHER_CURRENT}) {
        HGLRC context = wglCreateContext(dc);
        ASSERT_TRUE(wglMakeCurrent(dc, context));
        EXPECT_EQ(drawnBar(), expected) << "deleted " << way << ": the next context";
        HGLRC other = nullptr;
        std::array<GLuint, 16> owned{};
        if (way == LET_GO_OF_FIRST) {
            wglMakeCurrent(dc, nullptr);
        } else if (way == ANOTHER_CURRENT) {
            other = wglCreateContext(dc);
            ASSERT_TRUE(wglMakeCurrent(dc, other));
            // Textures of its own, at the first names, the font's among them.
            glGenTextures(static_cast<GLsizei>(owned.size()), owned.data());
            for (GLuint texture : owned) {
                glBindTexture(GL_TEXTURE_2D, texture);
            }
            glBindTexture(GL_TEXTURE_2D, 0);
        }
        EXPECT_TRUE(wglDeleteContext(context));
        EXPECT_EQ(wglGetCurrentContext(), other);
        if (other) {
            for (GLuint texture : owned) {
                EXPECT_TRUE(glIsTexture(texture)) << "the current context's texture " << texture;
            }
            EXPECT_EQ(drawnBar(), expected) << "deleted " << way << ": the one current";
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
            wglDeleteContext(other);
        }
    }
    HGLRC last = wglCreateContext(dc);
    ASSERT_TRUE(wglMakeCurrent(dc, last));
    EXPECT_EQ(drawnBar(), expected) << "the last context";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
