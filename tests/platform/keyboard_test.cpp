// SDL keys as Windows virtual-key codes, and where key messages go.
#include "tests/platform/platform_test.h"

using Keyboard = LayerTest;

TEST_F(Keyboard, MapsSdlKeysToVirtualKeys) {
    struct Case {
        SDL_Scancode scancode;
        SDL_Keycode keycode;
        // Decides the keypad rows: KP_1 is 97 with num lock on and VK_END with it off.
        bool numLock;
        // 0 stands for a key with no virtual key, as the mute row expects.
        UINT virtualKey;
    };
    const Case cases[] = {
        {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, false, VK_SHIFT},
        {SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, false, VK_SHIFT},
        {SDL_SCANCODE_SPACE, SDLK_SPACE, false, 32},
        {SDL_SCANCODE_LEFT, SDLK_LEFT, false, 37},
        {SDL_SCANCODE_UP, SDLK_UP, false, 38},
        {SDL_SCANCODE_RIGHT, SDLK_RIGHT, false, 39},
        {SDL_SCANCODE_DOWN, SDLK_DOWN, false, 40},
        {SDL_SCANCODE_KP_0, SDLK_KP_0, true, VK_NUMPAD0},
        {SDL_SCANCODE_KP_1, SDLK_KP_1, true, 97},
        {SDL_SCANCODE_KP_5, SDLK_KP_5, true, 101},
        {SDL_SCANCODE_KP_9, SDLK_KP_9, true, 105},
        {SDL_SCANCODE_KP_0, SDLK_KP_0, false, VK_INSERT},
        {SDL_SCANCODE_KP_1, SDLK_KP_1, false, VK_END},
        {SDL_SCANCODE_KP_2, SDLK_KP_2, false, VK_DOWN},
        {SDL_SCANCODE_KP_3, SDLK_KP_3, false, VK_NEXT},
        {SDL_SCANCODE_KP_4, SDLK_KP_4, false, VK_LEFT},
        {SDL_SCANCODE_KP_5, SDLK_KP_5, false, VK_CLEAR},
        {SDL_SCANCODE_KP_6, SDLK_KP_6, false, VK_RIGHT},
        {SDL_SCANCODE_KP_7, SDLK_KP_7, false, VK_HOME},
        {SDL_SCANCODE_KP_8, SDLK_KP_8, false, VK_UP},
        {SDL_SCANCODE_KP_9, SDLK_KP_9, false, VK_PRIOR},
        {SDL_SCANCODE_A, SDLK_a, false, 'A'},
        {SDL_SCANCODE_Q, SDLK_a, false, 'A'},  // AZERTY: the letter, not the place
        {SDL_SCANCODE_Z, 0x3b6, false, 'Z'},   // a non-Latin letter: the place
        {SDL_SCANCODE_7, SDLK_7, false, '7'},
        {SDL_SCANCODE_RETURN, SDLK_RETURN, false, VK_RETURN},
        {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, false, VK_ESCAPE},
        {SDL_SCANCODE_F1, SDLK_F1, false, VK_F1},
        {SDL_SCANCODE_F10, SDLK_F10, false, VK_F10},
        {SDL_SCANCODE_LALT, SDLK_LALT, false, VK_MENU},
        {SDL_SCANCODE_MUTE, SDLK_MUTE, false, 0},
    };
    for (const Case& c : cases) {
        // The keycode decides where it is a Latin letter, so the Q position typing "a" gives 'A'.
        // The scancode decides where it is not, so 0x3b6 at the Z position gives 'Z'.
        EXPECT_EQ(platform_testing::virtualKeyFor(c.scancode, c.keycode, c.numLock), c.virtualKey)
            << SDL_GetScancodeName(c.scancode) << " num lock " << c.numLock;
    }
}

TEST_F(Keyboard, KeyEventsBecomeKeyMessagesWithRepeatsAndSystemKeys) {
    HWND window = createTestWindow();
    drainMessages();
    // KMOD_NUM makes this VK_NUMPAD8 and not VK_UP. The second push is marked as a repeat, and F10
    // is pressed without a release, which makes four messages in all.
    pushKey(window, true, SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM);
    pushKey(window, true, SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM, true);
    pushKey(window, false, SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM);
    pushKey(window, true, SDL_SCANCODE_F10, SDLK_F10);
    // Cleared after the pushes but before the drain, so the record holds only what is dispatched
    // from here on.
    received.clear();
    drainMessages();
    struct Expected {
        UINT message;
        WPARAM key;
        // Bit 30 says the key was already down and bit 31 that it is being released. A first press
        // has neither, a repeat has bit 30, and a release has both, hence 3u << 30.
        DWORD flags;  // bits 30 and 31 of lParam
    };
    const Expected expected[] = {
        {WM_KEYDOWN, VK_NUMPAD8, 0},
        {WM_KEYDOWN, VK_NUMPAD8, 1u << 30},
        {WM_KEYUP, VK_NUMPAD8, 3u << 30},
        {WM_SYSKEYDOWN, VK_F10, 0},
    };
    // Only the keys: the shared X display may move the focus meanwhile.
    std::vector<Received> keys;
    for (const Received& message : received) {
        // The range also takes in character messages, so a stray one would upset the count checked
        // below.
        if (message.message >= WM_KEYDOWN && message.message <= WM_SYSKEYUP) {
            keys.push_back(message);
        }
    }
    // Stops the test on any other count, since the loop below indexes four entries.
    ASSERT_EQ(keys.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(keys[i].message, expected[i].message) << i;
        EXPECT_EQ(keys[i].wParam, expected[i].key) << i;
        EXPECT_EQ(static_cast<DWORD>(keys[i].lParam) & (3u << 30), expected[i].flags) << i;
        // The low 16 bits hold the count. A repeat arrives as a message of its own with a count of
        // 1, not added to the first.
        EXPECT_EQ(static_cast<DWORD>(keys[i].lParam) & 0xFFFF, 1u) << "repeat count";
    }
}

TEST_F(Keyboard, ADisabledWindowGetsNoKeys) {
    HWND window = createTestWindow();
    drainMessages();
    // Disabled only after the drain, so messages from the window's creation are already out of the
    // queue.
    EnableWindow(window, FALSE);
    pushKey(window, true, SDL_SCANCODE_SPACE, SDLK_SPACE);
    // Only the keys: the X server's own events for the new window (exposed,
    // focused) come when they come.
    for (const MSG& message : drainMessages()) {
        // The range runs from WM_KEYDOWN to WM_SYSKEYUP, so system keys and characters must stay
        // away as well.
        EXPECT_FALSE(message.message >= WM_KEYDOWN && message.message <= WM_SYSKEYUP)
            << "message " << message.message;
    }
}
