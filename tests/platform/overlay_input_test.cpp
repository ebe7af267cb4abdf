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

namespace {

// One step of the pointer over the picture shown twice its size, each seen
// by a frame of its own: moved to a point of the picture's 640x480 layout,
// and the left button pressed or let go there (or neither).
struct PointerStep {
    int x, y;  // in the picture's layout at 640x480
    enum Button { MOVE, PRESS, RELEASE } button;
};

// The messages waiting, taken without dispatching them: the menu's own loop,
// which a click's SC_MOUSEMENU would start, is not what is tested here. A
// WM_PAINT comes for as long as the window is invalid.
std::vector<MSG> takeMessages() {
    std::vector<MSG> messages;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_PAINT) {
            ValidateRect(msg.hwnd, nullptr);
        }
        messages.push_back(msg);
    }
    return messages;
}

}  // namespace

// A press on a title drops its list; let go on the title, the list stays; let
// go on an item, it chooses the item; dragged off every title and list and
// let go there, the menu ends, and the keys go to the window again.
TEST_F(OverlayInput, APressDraggedAndLetGoFollowsWindowsRules) {
    HWND window = createWindowWithFormat();
    HDC dc = GetDC(window);
    HGLRC context = wglCreateContext(dc);
    ASSERT_TRUE(wglMakeCurrent(dc, context));
    const ScreenPlacement placement = barsAboveAndBelow();
    // The first title, its list's first row (Quit), the picture below them.
    constexpr int TITLE_X = 10, TITLE_Y = 5, ROW_Y = 33, PICTURE_Y = 150;
    struct Case {
        const char* what;
        std::vector<PointerStep> steps;
        bool open;    // the list open afterwards
        bool chosen;  // the list's first item chosen
    };
    const Case cases[] = {
        {"pressed and let go on the title",
         {{TITLE_X, TITLE_Y, PointerStep::PRESS}, {TITLE_X, TITLE_Y, PointerStep::RELEASE}},
         true,
         false},
        {"pressed on the title, let go on the first item",
         {{TITLE_X, TITLE_Y, PointerStep::PRESS},
          {TITLE_X, ROW_Y, PointerStep::MOVE},
          {TITLE_X, ROW_Y, PointerStep::RELEASE}},
         false,
         true},
        {"pressed on the title, dragged over the item and into the picture, let go there",
         {{TITLE_X, TITLE_Y, PointerStep::PRESS},
          {TITLE_X, ROW_Y, PointerStep::MOVE},
          {TITLE_X, PICTURE_Y, PointerStep::MOVE},
          {TITLE_X, PICTURE_Y, PointerStep::RELEASE}},
         false,
         false},
        {"a click on the title, then the pointer moved into the picture",
         {{TITLE_X, TITLE_Y, PointerStep::PRESS},
          {TITLE_X, TITLE_Y, PointerStep::RELEASE},
          {TITLE_X, PICTURE_Y, PointerStep::MOVE}},
         true,
         false},
    };
    for (const Case& c : cases) {
        takeMessages();
        overlay_pointer(window, TITLE_X * 2, 40 + TITLE_Y * 2);
        overlay_draw(window, placement);  // the bar drawn, and the pointer seen resting
        for (const PointerStep& step : c.steps) {
            overlay_pointer(window, step.x * 2, 40 + step.y * 2);
            if (step.button != PointerStep::MOVE) {
                overlay_button(window, 0, step.button == PointerStep::PRESS);
            }
            overlay_draw(window, placement);
        }
        const MenuTracking& tracking = menu_tracking();
        bool open = tracking.window == window && tracking.mode == MenuTracking::LIST;
        EXPECT_EQ(open, c.open) << c.what;
        bool chosen = false;
        for (const MSG& msg : takeMessages()) {
            chosen = chosen || (msg.message == WM_COMMAND && LOWORD(msg.wParam) == CMD_QUIT);
        }
        EXPECT_EQ(chosen, c.chosen) << c.what;
        menu_cancel(window);
        overlay_draw(window, placement);
    }
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(context);
}
