// The About dialog opened from the game's own window as the user opens it,
// through the menu command and the real modal loop. Every frame before it
// went through SwapBuffers, which draws the menu bar and, while it is open,
// the dialog over the game: an OpenGL error left behind by that drawing would
// show up in the dialog's error lines.
#include "platform/observe.h"
#include "tests/app/game_window_test.h"

#include <GL/glu.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto PATIENCE = std::chrono::seconds(10);
constexpr int FRAMES = 3;  // before each opening, and with the dialog up

HWND gameWindow = nullptr;
int swaps = 0;

void countSwap(HDC) { ++swaps; }

// What the test does from inside the dialog's modal loop, which keeps
// dispatching the game's timer and paint messages.
struct Opening {
    bool running = false;  // the About command is being handled
    bool over = false;     // and its handling has returned
    HWND dialog = nullptr;
    std::vector<std::string> errorLines;
    int swapsAtOpen = 0;
    Clock::time_point openedAt;
    bool okClicked = false;
};
Opening opening;

std::string controlText(HWND dialog, int id) {
    char text[256] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

// The dialog's lines are read at the first message the modal loop hands on;
// OK is clicked once the game has swapped a few frames with the dialog drawn.
void watchModalLoop(const MSG& msg) {
    if (msg.message == WM_COMMAND && LOWORD(msg.wParam) == CMD_ABOUT) {
        opening.running = true;  // the modal loop runs inside this message's dispatch
        return;
    }
    if (!opening.running || opening.okClicked) {
        return;
    }
    if (!opening.dialog) {
        // Not the focus: other tests' windows on the same display may take it.
        opening.dialog = GetLastActivePopup(gameWindow);
        opening.swapsAtOpen = swaps;
        opening.openedAt = Clock::now();
        if (!GetDlgItem(opening.dialog, IDC_ERROR_FIRST)) {
            ADD_FAILURE() << "the About dialog is not open over the game's window";
            opening.okClicked = true;
            DestroyWindow(gameWindow);  // the dialog goes with it: the one way out left
            return;
        }
        for (int id = IDC_ERROR_FIRST; id < IDC_ERROR_FIRST + ERROR_LINE_COUNT; ++id) {
            opening.errorLines.push_back(controlText(opening.dialog, id));
        }
        return;
    }
    bool drawn = swaps >= opening.swapsAtOpen + FRAMES;
    if (drawn || Clock::now() - opening.openedAt > PATIENCE) {
        EXPECT_TRUE(drawn) << "the game painted no frames behind the dialog";
        platform_testing::clickDialogButton(opening.dialog, IDOK);
        opening.okClicked = true;
    }
}

class AboutAfterStart : public GameWindowTest {
protected:
    void SetUp() override {
        swaps = 0;
        GameWindowTest::SetUp();
        gameWindow = window;
        platform_observe::setSwapObserver(countSwap);
        platform_observe::setDispatchObserver(watchModalLoop);
        UpdateWindow(gameWindow);
    }

    void TearDown() override {
        platform_observe::setDispatchObserver(nullptr);
        platform_observe::setSwapObserver(nullptr);
        GameWindowTest::TearDown();
    }

    // The game's message loop, until `done` holds; false when that takes too long.
    static bool runUntil(const std::function<bool()>& done) {
        Clock::time_point deadline = Clock::now() + PATIENCE;
        MSG msg;
        while (!done()) {
            if (Clock::now() > deadline) {
                return false;
            }
            if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
                if (msg.message == WM_COMMAND && LOWORD(msg.wParam) == CMD_ABOUT) {
                    opening.over = true;
                }
            }
        }
        return true;
    }

    static bool paintFrames() {
        int target = swaps + FRAMES;
        return runUntil([target] { return swaps >= target; });
    }

    // Help > About..., with the dialog's error lines as they were when it opened.
    static std::vector<std::string> openAbout() {
        opening = Opening{};
        platform_testing::chooseMenuItem(gameWindow, CMD_ABOUT);
        EXPECT_TRUE(runUntil([] { return opening.over; })) << "the About command never came";
        EXPECT_TRUE(opening.okClicked);
        return opening.errorLines;
    }
};

}  // namespace

TEST_F(AboutAfterStart, ShowsNoErrorAfterTheMenuBarAndTheDialogHaveBeenDrawn) {
    const std::vector<std::string> onlyTheEndMark = {
        reinterpret_cast<const char*>(gluErrorString(GL_NO_ERROR)), "", "", "", "", ""};
    ASSERT_TRUE(paintFrames()) << "the game painted no frames";
    // Right after start: the game's first frames with the menu bar over them.
    EXPECT_EQ(openAbout(), onlyTheEndMark) << "right after start";
    ASSERT_TRUE(IsWindow(gameWindow));
    // After frames with the dialog drawn, and frames with it gone again.
    ASSERT_TRUE(paintFrames()) << "the game painted no frames after the dialog";
    EXPECT_EQ(openAbout(), onlyTheEndMark) << "after the dialog was drawn";
}
