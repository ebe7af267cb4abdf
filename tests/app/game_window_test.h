// The game's own window for tests that drive its window procedure: the world
// in its start state, the window created with the game's class and style
// and shown, and every box counted instead of shown (a shown box would wait
// for a user). The tests run in the game's run folder, beside its textures.
#pragma once

#include "app/app.h"
#include "app/resources.h"
#include "platform/testing.h"
#include "world/world.h"

#include <gtest/gtest.h>

class GameWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        appInstance = GetModuleHandleA(nullptr);
        static const ATOM registered = registerWindowClass();  // once per process, as WinMain does
        ASSERT_NE(registered, 0);
    }

    void SetUp() override {
        boxesShown = 0;
        platform_testing::setMessageBoxHook(recordBox);
        randomState = 1;
        initWorld();
        window = CreateWindowExA(0, MAIN_WINDOW_CLASS, MAIN_WINDOW_CLASS, MAIN_WINDOW_STYLE, 0, 0,
                                 640, 480, nullptr, nullptr, appInstance, nullptr);
        ASSERT_NE(window, nullptr);
        ShowWindow(window, SW_SHOW);  // a hidden window is never sent WM_PAINT
    }

    // The window goes with its context and timer, and the queue is emptied;
    // a box raised on the way out is still counted.
    void TearDown() override {
        platform_testing::resetLayer();
        EXPECT_EQ(boxesShown, 0) << "the game's textures are in the working directory";
    }

    HWND window = nullptr;
    static inline int boxesShown = 0;

private:
    static int recordBox(HWND, LPCSTR, LPCSTR, UINT) {
        ++boxesShown;
        return IDOK;
    }
};
