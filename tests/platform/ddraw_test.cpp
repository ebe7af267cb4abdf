// DirectDraw's exclusive full screen on the test display (640x480).
#include "platform/ddraw.h"
#include "tests/platform/platform_test.h"

namespace {

// Holding the display in its mode, the window over the whole output.
bool fullScreen(HWND window) {
    if (!ddraw_holds(window)) {
        return false;
    }
    int x = -1, y = -1, width = 0, height = 0;
    SDL_GetWindowPosition(window->sdl, &x, &y);
    SDL_GetWindowSize(window->sdl, &width, &height);
    return x == 0 && y == 0 && width == 640 && height == 480;
}

}  // namespace

using DirectDraw = LayerTest;

TEST_F(DirectDraw, SetsOnlyModesTheDisplayHas) {
    struct Case {
        DWORD width, height, bits;
        bool succeeds;
    };
    for (Case c : {Case{640, 480, 16, true}, Case{640, 480, 32, true}, Case{800, 600, 16, false},
                   Case{320, 200, 8, false}}) {
        HWND window = createTestWindow();
        LPDIRECTDRAW directDraw = nullptr;
        ASSERT_EQ(DirectDrawCreate(nullptr, &directDraw, nullptr), DD_OK);
        ASSERT_EQ(directDraw->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN),
                  DD_OK);
        HRESULT result = directDraw->SetDisplayMode(c.width, c.height, c.bits);
        EXPECT_EQ(result == DD_OK, c.succeeds) << c.width << "x" << c.height;
        EXPECT_EQ(fullScreen(window), c.succeeds);
        if (c.succeeds) {
            SDL_DisplayMode mode;
            SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window->sdl), &mode);
            EXPECT_EQ(mode.w, 640);
            EXPECT_EQ(mode.h, 480);
        }
        EXPECT_EQ(directDraw->Release(), 0u);
        EXPECT_FALSE(fullScreen(window)) << "releasing gives the desktop back";
        DestroyWindow(window);
    }
}

TEST_F(DirectDraw, NeedsExclusiveFullScreenFirst) {
    HWND window = createTestWindow();
    LPDIRECTDRAW directDraw = nullptr;
    ASSERT_EQ(DirectDrawCreate(nullptr, &directDraw, nullptr), DD_OK);
    EXPECT_EQ(directDraw->SetDisplayMode(640, 480, 16), DDERR_NOEXCLUSIVEMODE);
    EXPECT_EQ(directDraw->SetCooperativeLevel(window, DDSCL_EXCLUSIVE), DDERR_INVALIDPARAMS);
    EXPECT_EQ(directDraw->SetCooperativeLevel(window, DDSCL_NORMAL), DD_OK);
    EXPECT_EQ(directDraw->SetDisplayMode(640, 480, 16), DDERR_NOEXCLUSIVEMODE);
    directDraw->Release();
    EXPECT_EQ(DirectDrawCreate(nullptr, nullptr, nullptr), DDERR_INVALIDPARAMS);
}
