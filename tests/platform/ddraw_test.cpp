// DirectDraw's exclusive full screen on the test display (640x480), shown
// scaled (the default) and with the real mode switch.
#include "platform/ddraw.h"
#include "tests/platform/platform_test.h"

namespace {

// Scaled: SDL's full screen at the monitor's own mode. Switched: holding the
// display in its mode, the window over the whole output.
bool fullScreen(HWND window, ScreenKind kind) {
    if (kind == ScreenKind::scaled) {
        // SDL's desktop full screen flag contains this bit too, so the mask accepts either kind of
        // SDL full screen.
        return (SDL_GetWindowFlags(sdlOf(window)) & SDL_WINDOW_FULLSCREEN) != 0;
    }
    if (!ddraw_holds(window)) {
        return false;
    }
    // The starting values match no full screen window, so a query that writes nothing can't pass
    // for one.
    int x = -1, y = -1, width = 0, height = 0;
    SDL_GetWindowPosition(sdlOf(window), &x, &y);
    SDL_GetWindowSize(sdlOf(window), &width, &height);
    return x == 0 && y == 0 && width == 640 && height == 480;
}

}  // namespace

using DirectDraw = LayerTest;

TEST_F(DirectDraw, SetsOnlyModesTheDisplayHas) {
    struct Case {
        DWORD width, height, bits;
        bool succeeds;
    };
    for (ScreenKind kind : {ScreenKind::scaled, ScreenKind::modeSwitch}) {
        // The option is shared by the whole process, so it is chosen before the window and the
        // DirectDraw object are made, and set back after the loop.
        entry_options().screen = kind;
        for (Case c : {Case{640, 480, 16, true}, Case{640, 480, 32, true},
                       Case{800, 600, 16, false}, Case{320, 200, 8, false}}) {
            const char* shown = kind == ScreenKind::scaled ? "scaled" : "switched";
            HWND window = createTestWindow();
            LPDIRECTDRAW directDraw = nullptr;
            ASSERT_EQ(DirectDrawCreate(nullptr, &directDraw, nullptr), DD_OK);
            // Has to come before SetDisplayMode, which otherwise answers DDERR_NOEXCLUSIVEMODE.
            ASSERT_EQ(directDraw->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN),
                      DD_OK);
            HRESULT result = directDraw->SetDisplayMode(c.width, c.height, c.bits);
            EXPECT_EQ(result == DD_OK, c.succeeds) << shown << " " << c.width << "x" << c.height;
            // A refused mode must also leave the window out of full screen.
            EXPECT_EQ(fullScreen(window, kind), c.succeeds) << shown;
            if (c.succeeds) {
                SDL_DisplayMode mode;
                SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(sdlOf(window)), &mode);
                // The display measures 640x480 under both kinds.
                EXPECT_EQ(mode.w, 640);
                EXPECT_EQ(mode.h, 480);
            }
            // Zero references left means the object is gone, and with it the hold on the screen
            // that the next check looks for.
            EXPECT_EQ(directDraw->Release(), 0u);
            EXPECT_FALSE(fullScreen(window, kind)) << shown << ": releasing gives the desktop back";
            DestroyWindow(window);
        }
    }
    entry_options().screen = ScreenKind::scaled;
}

TEST_F(DirectDraw, NeedsExclusiveFullScreenFirst) {
    HWND window = createTestWindow();
    LPDIRECTDRAW directDraw = nullptr;
    ASSERT_EQ(DirectDrawCreate(nullptr, &directDraw, nullptr), DD_OK);
    EXPECT_EQ(directDraw->SetDisplayMode(640, 480, 16), DDERR_NOEXCLUSIVEMODE);
    // Exclusive is refused without DDSCL_FULLSCREEN beside it.
    EXPECT_EQ(directDraw->SetCooperativeLevel(window, DDSCL_EXCLUSIVE), DDERR_INVALIDPARAMS);
    EXPECT_EQ(directDraw->SetCooperativeLevel(window, DDSCL_NORMAL), DD_OK);
    // The normal level is accepted just above, yet it still gives no right to set a mode.
    EXPECT_EQ(directDraw->SetDisplayMode(640, 480, 16), DDERR_NOEXCLUSIVEMODE);
    directDraw->Release();
    // There is nowhere to put the new object.
    EXPECT_EQ(DirectDrawCreate(nullptr, nullptr, nullptr), DDERR_INVALIDPARAMS);
}
