// The live menu built from the class's menu resource.
#include "tests/platform/platform_test.h"

#include "platform/observe.h"

#include <GL/gl.h>

using Menu = LayerTest;

TEST_F(Menu, ComesFromTheClassResource) {
    HWND window = createTestWindow();
    HMENU menu = GetMenu(window);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(GetMenuState(menu, 0, MF_BYPOSITION), static_cast<UINT>(MF_POPUP | (1 << 8)));
    EXPECT_EQ(GetMenuState(menu, 1, MF_BYPOSITION), static_cast<UINT>(MF_POPUP | (2 << 8)));
    EXPECT_EQ(GetMenuState(menu, 2, MF_BYPOSITION), static_cast<UINT>(-1));
    EXPECT_EQ(GetMenuState(menu, CMD_BETA, MF_BYCOMMAND), static_cast<UINT>(MF_UNCHECKED));
}

TEST_F(Menu, CheckMenuItemReturnsThePreviousState) {
    HMENU menu = GetMenu(createTestWindow());
    struct Step {
        UINT command;
        UINT check;
        DWORD previous;
        UINT after;
    };
    const Step steps[] = {
        {CMD_ALPHA, MF_CHECKED, MF_UNCHECKED, MF_CHECKED},
        {CMD_ALPHA, MF_CHECKED, MF_CHECKED, MF_CHECKED},
        {CMD_ALPHA, MF_UNCHECKED, MF_CHECKED, MF_UNCHECKED},
        {999, MF_CHECKED, static_cast<DWORD>(-1), static_cast<UINT>(-1)},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(CheckMenuItem(menu, step.command, MF_BYCOMMAND | step.check), step.previous);
        EXPECT_EQ(GetMenuState(menu, step.command, MF_BYCOMMAND), step.after);
    }
    EXPECT_EQ(GetMenuState(menu, CMD_BETA, MF_BYCOMMAND), static_cast<UINT>(MF_UNCHECKED));
}

namespace {

// One step of a player's keys, as the keyboard posts them: a key pressed and
// released alone, with Alt held (Alt itself included); or of the pointer, in
// their order among the keys: a click on a title, or the pointer moved onto one.
struct Key {
    enum Kind { PLAIN, WITH_ALT, ALT_ALONE, CLICK_TITLE, POINT_TITLE } kind;
    UINT key;  // the virtual key; for the pointer, the title's position
};
constexpr Key alt{Key::ALT_ALONE, VK_MENU};
constexpr Key f10{Key::PLAIN, VK_F10};
constexpr Key press(UINT key) { return Key{Key::PLAIN, key}; }
constexpr Key withAlt(UINT key) { return Key{Key::WITH_ALT, key}; }
constexpr Key click(int popup) { return Key{Key::CLICK_TITLE, static_cast<UINT>(popup)}; }
constexpr Key point(int popup) { return Key{Key::POINT_TITLE, static_cast<UINT>(popup)}; }

// The pointer's steps go through the queue's input among the keys, and are
// carried out as they are dispatched, by the game's loop or the menu's.
constexpr UINT POINTER_STEP = WM_USER + 7;

void carryOutPointerStep(const MSG& msg) {
    if (msg.message != POINTER_STEP) {
        return;
    }
    int popup = static_cast<int>(msg.lParam);
    if (msg.wParam == Key::CLICK_TITLE) {
        platform_testing::clickMenuTitle(msg.hwnd, popup);
    } else {
        menu_pointTitle(msg.hwnd, popup);
    }
}

constexpr LPARAM ALT_HELD = 1 << 29;
constexpr LPARAM RELEASE = static_cast<LPARAM>(0xC0000001u);

// Into the queue's input, which comes after the messages posted (the
// characters that TranslateMessage makes of them among those), as the
// keyboard puts them.
void postKey(HWND window, UINT key, bool system, LPARAM bits) {
    queue_postInput(window, system ? WM_SYSKEYDOWN : WM_KEYDOWN, key, 1 | bits);
    queue_postInput(window, system ? WM_SYSKEYUP : WM_KEYUP, key, RELEASE | bits);
}

platform_testing::MenuState stateSeen;
bool seen = false;
HWND watched = nullptr;

// Runs once the keys are all taken: what the bar shows then, and the menu
// closed for the next case, as the activation leaving closes it.
void CALLBACK lookAtMenu(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    stateSeen = platform_testing::menuState(watched);
    seen = true;
    platform_testing::activateWindow(nullptr);
}

// The keys played into a fresh window of the menu, its messages dispatched as
// the game's loop does; the WM_COMMANDs it received, in order.
std::vector<UINT> play(HWND window, const std::vector<Key>& keys) {
    received.clear();
    watched = window;
    platform_testing::activateWindow(window);
    for (const Key& key : keys) {
        switch (key.kind) {
        case Key::PLAIN:
            postKey(window, key.key, key.key == VK_F10, 0);
            break;
        case Key::ALT_ALONE:
            postKey(window, VK_MENU, true, ALT_HELD);
            break;
        case Key::WITH_ALT:
            queue_postInput(window, WM_SYSKEYDOWN, VK_MENU, 1 | ALT_HELD);
            postKey(window, key.key, true, ALT_HELD);
            queue_postInput(window, WM_SYSKEYUP, VK_MENU, RELEASE);
            break;
        case Key::CLICK_TITLE:
        case Key::POINT_TITLE:
            queue_postInput(window, POINTER_STEP, key.kind, static_cast<LPARAM>(key.key));
            break;
        }
    }
    platform_observe::setDispatchObserver(carryOutPointerStep);
    seen = false;
    SetTimer(nullptr, 0, 1, lookAtMenu);  // timers come after every posted message
    MSG msg;
    while (!seen && GetMessageA(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    platform_observe::setDispatchObserver(nullptr);
    std::vector<UINT> commands;  // WM_COMMAND's, and the window menu's system commands
    for (const Received& r : received) {
        UINT system = static_cast<UINT>(r.wParam & 0xFFF0);
        if (r.message == WM_COMMAND) {
            commands.push_back(LOWORD(r.wParam));
        } else if (r.message == WM_SYSCOMMAND && system != SC_KEYMENU && system != SC_MOUSEMENU) {
            commands.push_back(system);
        }
    }
    return commands;
}

LRESULT CALLBACK recordCommands(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    received.push_back(Received{window, message, wParam, lParam});
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND createWindowWithSameKeys() {
    static bool registered = false;
    if (!registered) {
        registered = true;
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = recordCommands;
        windowClass.hInstance = module_instance();
        windowClass.lpszClassName = "TestSameKeys";
        windowClass.lpszMenuName = MAKEINTRESOURCEA(TEST_MENU_SAME_KEYS);
        EXPECT_NE(RegisterClassA(&windowClass), 0);
    }
    HWND window = CreateWindowExA(0, "TestSameKeys", "same keys", WS_OVERLAPPEDWINDOW, 0, 0, 640,
                                  480, nullptr, nullptr, module_instance(), nullptr);
    ShowWindow(window, SW_SHOW);
    return window;
}

constexpr int INACTIVE = 0, TITLE_LIT = 1, LIST_OPEN = 2;

struct MenuCase {
    const char* what;
    std::vector<Key> keys;
    std::vector<UINT> commands;
    platform_testing::MenuState after;
};

}  // namespace

// A Windows menu bar from the keyboard: Alt or F10 lights the first title;
// Down or Return drops its list with the first item lit; Left and Right go
// round the titles, and round the lists while one is open; an access key
// opens its title or chooses its item; Escape closes the list, then the bar.
TEST_F(Menu, KeysFollowWindowsRules) {
    // File: &Quit; Options: &Alpha, &Beta && more.
    const MenuCase cases[] = {
        {"Alt", {alt}, {}, {TITLE_LIT, 0, -1}},
        {"F10", {f10}, {}, {TITLE_LIT, 0, -1}},
        {"Alt, Down", {alt, press(VK_DOWN)}, {}, {LIST_OPEN, 0, 0}},
        {"Alt, Return", {alt, press(VK_RETURN)}, {}, {LIST_OPEN, 0, 0}},
        {"Alt, Down, Down, Return",
         {alt, press(VK_DOWN), press(VK_DOWN), press(VK_RETURN)},
         {CMD_QUIT},
         {INACTIVE, 0, -1}},
        {"Alt, Right", {alt, press(VK_RIGHT)}, {}, {TITLE_LIT, 1, -1}},
        // Left of the first title is the window's own menu.
        {"Alt, Right, Right",
         {alt, press(VK_RIGHT), press(VK_RIGHT)},
         {},
         {TITLE_LIT, WINDOW_MENU, -1}},
        {"Alt, Right, Right, Right",
         {alt, press(VK_RIGHT), press(VK_RIGHT), press(VK_RIGHT)},
         {},
         {TITLE_LIT, 0, -1}},
        {"F10, Left", {f10, press(VK_LEFT)}, {}, {TITLE_LIT, WINDOW_MENU, -1}},
        {"F10, Left, Left", {f10, press(VK_LEFT), press(VK_LEFT)}, {}, {TITLE_LIT, 1, -1}},
        {"F10, Left, Down", {f10, press(VK_LEFT), press(VK_DOWN)}, {}, {LIST_OPEN, WINDOW_MENU, 0}},
        {"Alt+Space", {withAlt(VK_SPACE)}, {}, {LIST_OPEN, WINDOW_MENU, 0}},
        {"Alt+Space, Return: Restore is grayed",
         {withAlt(VK_SPACE), press(VK_RETURN)},
         {},
         {LIST_OPEN, WINDOW_MENU, 0}},
        {"Alt+Space, Down, Return",
         {withAlt(VK_SPACE), press(VK_DOWN), press(VK_RETURN)},
         {SC_MOVE},
         {INACTIVE, 0, -1}},
        {"Alt+Space, M", {withAlt(VK_SPACE), press('M')}, {SC_MOVE}, {INACTIVE, 0, -1}},
        {"Alt, Right, Down, Return",
         {alt, press(VK_RIGHT), press(VK_DOWN), press(VK_RETURN)},
         {CMD_ALPHA},
         {INACTIVE, 0, -1}},
        {"Alt, Escape", {alt, press(VK_ESCAPE)}, {}, {INACTIVE, 0, -1}},
        {"Alt, Alt", {alt, alt}, {}, {INACTIVE, 0, -1}},
        {"F10, F10", {f10, f10}, {}, {INACTIVE, 0, -1}},
        {"Alt, O", {alt, press('O')}, {}, {LIST_OPEN, 1, 0}},
        {"Alt+O", {withAlt('O')}, {}, {LIST_OPEN, 1, 0}},
        {"Alt+X: no title has it", {withAlt('X')}, {}, {INACTIVE, 0, -1}},
        {"Alt+O, B", {withAlt('O'), press('B')}, {CMD_BETA}, {INACTIVE, 0, -1}},
        {"Alt+O, A twice",
         {withAlt('O'), press('A'), withAlt('O'), press('A')},
         {CMD_ALPHA, CMD_ALPHA},
         {INACTIVE, 0, -1}},
        {"Alt+O, Q: another list's item", {withAlt('O'), press('Q')}, {}, {LIST_OPEN, 1, 0}},
        {"Alt+O, Up wraps", {withAlt('O'), press(VK_UP)}, {}, {LIST_OPEN, 1, 1}},
        {"Alt+O, Down, Down wraps",
         {withAlt('O'), press(VK_DOWN), press(VK_DOWN)},
         {},
         {LIST_OPEN, 1, 0}},
        {"Alt+O, Left", {withAlt('O'), press(VK_LEFT)}, {}, {LIST_OPEN, 0, 0}},
        {"Alt+O, Right", {withAlt('O'), press(VK_RIGHT)}, {}, {LIST_OPEN, WINDOW_MENU, 0}},
        {"Alt+O, Right, Right wraps",
         {withAlt('O'), press(VK_RIGHT), press(VK_RIGHT)},
         {},
         {LIST_OPEN, 0, 0}},
        {"Alt+O, Escape", {withAlt('O'), press(VK_ESCAPE)}, {}, {TITLE_LIT, 1, -1}},
        {"Alt+O, Escape, Escape",
         {withAlt('O'), press(VK_ESCAPE), press(VK_ESCAPE)},
         {},
         {INACTIVE, 0, -1}},
        {"Alt+O, Escape, Left",
         {withAlt('O'), press(VK_ESCAPE), press(VK_LEFT)},
         {},
         {TITLE_LIT, 0, -1}},
        {"Alt+O, Alt", {withAlt('O'), alt}, {}, {INACTIVE, 0, -1}},
        {"a click on Options", {click(1)}, {}, {LIST_OPEN, 1, -1}},
        {"a click on Options, Down, Return",
         {click(1), press(VK_DOWN), press(VK_RETURN)},
         {CMD_ALPHA},
         {INACTIVE, 0, -1}},
        {"a click on Options, Return: nothing lit",
         {click(1), press(VK_RETURN)},
         {},
         {LIST_OPEN, 1, -1}},
        {"a click on Options, Left", {click(1), press(VK_LEFT)}, {}, {LIST_OPEN, 0, 0}},
        {"a click on Options twice", {click(1), click(1)}, {}, {INACTIVE, 0, -1}},
        // A click on the title of a list the keyboard dropped leaves it open,
        // the pointer's now; a click on it then closes it.
        {"Alt+O, a click on Options", {withAlt('O'), click(1)}, {}, {LIST_OPEN, 1, 0}},
        {"Alt+O, a click on Options twice",
         {withAlt('O'), click(1), click(1)},
         {},
         {INACTIVE, 0, -1}},
        {"Alt+O, a click on File", {withAlt('O'), click(0)}, {}, {LIST_OPEN, 0, -1}},
        // The pointer moved onto another title drops its list; a click there
        // closes it where a click dropped the first list, not where keys did.
        {"Alt+O, the pointer on File, a click on it",
         {withAlt('O'), point(0), click(0)},
         {},
         {LIST_OPEN, 0, -1}},
        {"a click on Options, the pointer on File, a click on it",
         {click(1), point(0), click(0)},
         {},
         {INACTIVE, 0, -1}},
        {"a click on Options, the pointer on File, Down, Return",
         {click(1), point(0), press(VK_DOWN), press(VK_RETURN)},
         {CMD_QUIT},
         {INACTIVE, 0, -1}},
        // The window menu's Close stands after a separator, which the arrows
        // pass over.
        {"F10, Left, Down, Up: Close",
         {f10, press(VK_LEFT), press(VK_DOWN), press(VK_UP)},
         {},
         {LIST_OPEN, WINDOW_MENU, 6}},
        {"F10, Left, Down, Up, Up: Maximize",
         {f10, press(VK_LEFT), press(VK_DOWN), press(VK_UP), press(VK_UP)},
         {},
         {LIST_OPEN, WINDOW_MENU, 4}},
        {"F10, Left, Down, Up, Up, Down, Return: Close",
         {f10, press(VK_LEFT), press(VK_DOWN), press(VK_UP), press(VK_UP), press(VK_DOWN),
          press(VK_RETURN)},
         {SC_CLOSE},
         {INACTIVE, 0, -1}},
    };
    for (const MenuCase& c : cases) {
        HWND window = createTestWindow();
        std::vector<UINT> commands = play(window, c.keys);
        EXPECT_EQ(commands, c.commands) << c.what;
        EXPECT_EQ(stateSeen.mode, c.after.mode) << c.what;
        EXPECT_EQ(stateSeen.popup, c.after.popup) << c.what;
        EXPECT_EQ(stateSeen.item, c.after.item) << c.what;
        DestroyWindow(window);
    }
}

// A window without a window menu (no WS_SYSMENU) goes round its titles alone.
TEST_F(Menu, WithoutAWindowMenuTheTitlesWrap) {
    DestroyWindow(createTestWindow());  // the class registered
    HWND window = CreateWindowExA(0, "TestWithMenu", "popup", WS_POPUP, 0, 0, 640, 480, nullptr,
                                  nullptr, module_instance(), nullptr);
    ShowWindow(window, SW_SHOW);
    EXPECT_TRUE(play(window, {f10, press(VK_LEFT)}).empty());
    EXPECT_EQ(stateSeen.mode, TITLE_LIT);
    EXPECT_EQ(stateSeen.popup, 1);
    EXPECT_TRUE(play(window, {withAlt(VK_SPACE)}).empty());
    EXPECT_EQ(stateSeen.mode, INACTIVE) << "Alt+Space opens no window menu";
}

// Where titles or items share an access key, the key lights the next one
// that has it, from the one lit, and chooses nothing; a key only one has
// chooses it (or opens its title).
TEST_F(Menu, SharedAccessKeysMoveTheHighlight) {
    // Game: &Save, &Slow, S&top; Go: &Run.
    const MenuCase cases[] = {
        {"Alt+G", {withAlt('G')}, {}, {TITLE_LIT, 0, -1}},
        {"Alt+G, G", {withAlt('G'), press('G')}, {}, {TITLE_LIT, 1, -1}},
        {"Alt+G, G, G", {withAlt('G'), press('G'), press('G')}, {}, {TITLE_LIT, 0, -1}},
        {"Alt+G, G, Down, Return",
         {withAlt('G'), press('G'), press(VK_DOWN), press(VK_RETURN)},
         {CMD_RUN},
         {INACTIVE, 0, -1}},
        {"Alt+R: only a list's item has it", {withAlt('R')}, {}, {INACTIVE, 0, -1}},
        {"Alt, Down, S", {alt, press(VK_DOWN), press('S')}, {}, {LIST_OPEN, 0, 1}},
        {"Alt, Down, S, S", {alt, press(VK_DOWN), press('S'), press('S')}, {}, {LIST_OPEN, 0, 0}},
        {"Alt, Down, S, Return",
         {alt, press(VK_DOWN), press('S'), press(VK_RETURN)},
         {CMD_SLOW},
         {INACTIVE, 0, -1}},
        {"Alt, Down, T", {alt, press(VK_DOWN), press('T')}, {CMD_STOP}, {INACTIVE, 0, -1}},
        {"a click on Game, S", {click(0), press('S')}, {}, {LIST_OPEN, 0, 0}},
    };
    for (const MenuCase& c : cases) {
        HWND window = createWindowWithSameKeys();
        std::vector<UINT> commands = play(window, c.keys);
        EXPECT_EQ(commands, c.commands) << c.what;
        EXPECT_EQ(stateSeen.mode, c.after.mode) << c.what;
        EXPECT_EQ(stateSeen.popup, c.after.popup) << c.what;
        EXPECT_EQ(stateSeen.item, c.after.item) << c.what;
        DestroyWindow(window);
    }
}

// Keys that all arrive before the program looks at any of them go to the bar
// in their order, as they would on Windows: none of them reaches the window
// as a key of its own before the bar has taken the Alt.
TEST_F(Menu, KeysThatArriveTogetherReachTheBarInOrder) {
    HWND window = createTestWindow();
    platform_testing::activateWindow(window);
    drainMessages();
    received.clear();
    watched = window;
    pushKey(window, true, SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT);
    pushKey(window, false, SDL_SCANCODE_LALT, SDLK_LALT);
    for (SDL_Scancode scancode : {SDL_SCANCODE_RIGHT, SDL_SCANCODE_DOWN, SDL_SCANCODE_RETURN}) {
        SDL_Keycode keycode = SDL_GetKeyFromScancode(scancode);
        pushKey(window, true, scancode, keycode);
        pushKey(window, false, scancode, keycode);
    }
    seen = false;
    SetTimer(nullptr, 0, 50, lookAtMenu);
    MSG msg;
    while (!seen && GetMessageA(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    std::vector<UINT> commands, keysToWindow;
    for (const Received& r : received) {
        if (r.message == WM_COMMAND) {
            commands.push_back(LOWORD(r.wParam));
        }
        if (r.message == WM_KEYDOWN) {
            keysToWindow.push_back(static_cast<UINT>(r.wParam));
        }
    }
    EXPECT_EQ(commands, std::vector<UINT>{CMD_ALPHA});
    EXPECT_TRUE(keysToWindow.empty());
}

// "&" marks the access key and is not shown; "&&" is an ampersand.
TEST(MenuText, AccessKeyAndShownText) {
    struct Case {
        const char* text;
        char key;
        const char* shown;
        int underlined;
    };
    const Case cases[] = {
        {"&File", 'F', "File", 0},        {"E&xit", 'X', "Exit", 1},
        {"&3d View", '3', "3d View", 0},  {"&Beta && more", 'B', "Beta & more", 0},
        {"A&&B", 0, "A&B", -1},           {"Plain", 0, "Plain", -1},
        {"Trailing&", 0, "Trailing", -1},
    };
    for (const Case& c : cases) {
        int underlined = -2;
        EXPECT_EQ(menu_accessKey(c.text), c.key) << c.text;
        EXPECT_EQ(menu_shownText(c.text, &underlined), c.shown) << c.text;
        EXPECT_EQ(underlined, c.underlined) << c.text;
    }
}
