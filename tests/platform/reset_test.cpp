// The tests' reset takes the layer back to its start whole: what one test
// leaves half done reaches no later one.
#include "tests/platform/platform_test.h"

namespace {

std::vector<WPARAM> systemCommands;

// Keys go to DefWindowProc; the system commands it sends back are only
// recorded, so that no menu's loop starts.
LRESULT CALLBACK systemCommandProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SYSCOMMAND) {
        systemCommands.push_back(wParam & 0xFFF0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Never shown: no activation, which would forget a pending Alt by itself.
HWND createHiddenWindow() {
    static bool registered = false;
    if (!registered) {
        registered = true;
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = systemCommandProc;
        windowClass.hInstance = module_instance();
        windowClass.lpszClassName = "ResetTestHidden";
        EXPECT_NE(RegisterClassA(&windowClass), 0);
    }
    HWND window = CreateWindowExA(0, "ResetTestHidden", "test", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480,
                                  nullptr, nullptr, module_instance(), nullptr);
    EXPECT_NE(window, nullptr) << SDL_GetError();
    return window;
}

}  // namespace

using Reset = LayerTest;

// Alt pressed alone makes the menu bar active as it is released; an Alt
// pressed before the reset is not one pressed in the layer after it.
TEST_F(Reset, ForgetsAnAltPressedBeforeIt) {
    for (bool resetBetween : {false, true}) {
        systemCommands.clear();
        HWND window = createHiddenWindow();
        SendMessageA(window, WM_SYSKEYDOWN, VK_MENU, 1 << 29);
        if (resetBetween) {
            platform_testing::resetLayer();
            window = createHiddenWindow();
        }
        SendMessageA(window, WM_SYSKEYUP, VK_MENU, (1u << 29) | (1u << 30) | (1u << 31));
        std::vector<WPARAM> expected;
        if (!resetBetween) {
            expected.push_back(SC_KEYMENU);
        }
        EXPECT_EQ(systemCommands, expected) << (resetBetween ? "reset between" : "no reset");
        platform_testing::resetLayer();
    }
}
