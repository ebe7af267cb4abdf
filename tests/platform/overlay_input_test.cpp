// The pointer as the overlay reads it from the input handed over in window
// pixels: from the corner of the picture, wherever it lands on the window,
// and nowhere over the black bars around it or once it has left the window.
#include "platform/interfaces/ui_backend.h"
#include "tests/platform/platform_test.h"

namespace {

// A 640x480 window of the test menu, drawn over as a 320x200 picture shown
// twice its size is: 640x400 from 40 pixels down, black bars above and below.
ScreenPlacement barsAboveAndBelow() {
    ScreenPlacement placement;
    placement.x = 0;
    placement.y = 40;
    placement.width = 640;
    placement.height = 400;
    placement.scale = 2;
    placement.windowWidth = 640;
    placement.windowHeight = 480;
    return placement;
}

using OverlayInput = LayerTest;

}  // namespace

// A click pressed and released between two frames, at a point of the window:
// where the picture's menu bar has its first title (10, 5 of the picture's
// layout at 640x480's scale, 20, 10 scaled), its list opens; anywhere else,
// nothing does.
TEST_F(OverlayInput, AClickOpensTheTitleUnderItInThePicture) {
    HWND window = createWindowWithFormat();
    HDC dc = GetDC(window);
    HGLRC context = wglCreateContext(dc);
    ASSERT_TRUE(wglMakeCurrent(dc, context));
    const ScreenPlacement placement = barsAboveAndBelow();
    struct Case {
        const char* what;
        int x, y;
        bool leaves;
        bool opens;
    };
    const Case cases[] = {
        {"on the first title, from the picture's corner", 20, 40 + 10, false, true},
        {"there in the window, over the bar above the picture", 20, 10, false, false},
        {"below the menu bar", 20, 40 + 200, false, false},
        {"on the first title, then off the window", 20, 40 + 10, true, false},
        {"on the first title again", 20, 40 + 10, false, true},
    };
    for (const Case& c : cases) {
        overlay_pointer(window, c.x, c.y);
        if (c.leaves) {
            overlay_pointerLeft(window);
        }
        overlay_draw(window, placement);  // the pointer seen where it rests
        overlay_button(window, 0, true);
        overlay_button(window, 0, false);
        overlay_draw(window, placement);
        const MenuTracking& tracking = menu_tracking();
        bool open = tracking.window == window && tracking.mode == MenuTracking::LIST;
        EXPECT_EQ(open, c.opens) << c.what;
        if (open) {
            EXPECT_EQ(tracking.popup, 0) << c.what;
        }
        menu_cancel(window);
        overlay_draw(window, placement);  // the button seen up again
    }
}
