// The window's menu, built from its menu resource, and the rules a Windows
// menu bar follows: inactive, a title highlighted (Alt, F10), or a title's
// list open. While the bar or a list is active a loop of the menu's own takes
// the thread's keys in their order and dispatches every other message, so the
// game goes on under it; choosing an item ends the loop and posts WM_COMMAND
// (WM_SYSCOMMAND for the window menu's items). The overlay draws the bar and
// its list from this state (ui/menu_bar.cpp).
#include "win32/win32_rules.h"
#include "win32/win32_state.h"

namespace {

MenuState& menu_state() { return win32State().menu; }

MenuItem* menu_findItem(HMENU menu, UINT command) {
    if (!menu) {
        return nullptr;
    }
    for (MenuPopup& popup : menu->popups) {
        for (MenuItem& item : popup.items) {
            if (item.command == command) {
                return &item;
            }
        }
    }
    return nullptr;
}

int menu_popupCount() {
    MenuTracking& tracking = menu_state().tracking;
    HMENU menu = window_isAlive(tracking.window) ? tracking.window->menu : nullptr;
    return menu ? static_cast<int>(menu->popups.size()) : 0;
}

bool menu_hasWindowMenu() {
    MenuTracking& tracking = menu_state().tracking;
    return window_isAlive(tracking.window) && (tracking.window->style & WS_SYSMENU) != 0;
}

// Left or Right from a title: round the titles, through the window menu
// left of the first one where the window has one.
int menu_neighbour(int popup, int step) {
    int first = menu_hasWindowMenu() ? WINDOW_MENU : 0;
    int count = menu_popupCount() - first;
    return ((popup - first + step) % count + count) % count + first;
}

// The window menu's items, those the window's state allows enabled.
void menu_buildWindowMenu() {
    HWND window = menu_state().tracking.window;
    bool maximized = window->native && sdlWindow_isMaximized(window->native);
    bool changed = window->minimized || maximized;
    auto item = [](const char* text, UINT command, bool enabled) {
        return MenuItem{text, command, static_cast<UINT>(enabled ? MF_UNCHECKED : MF_GRAYED)};
    };
    menu_state().windowMenu.text = "";
    menu_state().windowMenu.items = {
        item("&Restore", SC_RESTORE, changed),
        item("&Move", SC_MOVE, !changed),
        item("&Size", SC_SIZE, false),
        item("Mi&nimize", SC_MINIMIZE, !window->minimized),
        item("Ma&ximize", SC_MAXIMIZE, !maximized),
        MenuItem{"", 0, MF_SEPARATOR},
        item("&Close", SC_CLOSE, true),
    };
}

const MenuPopup& menu_openPopup() {
    MenuTracking& tracking = menu_state().tracking;
    return tracking.popup == WINDOW_MENU ? menu_state().windowMenu
                                         : tracking.window->menu->popups[tracking.popup];
}

// The thread's loop wakes for a message; one posted makes sure it looks again.
void menu_changed() {
    MenuTracking& tracking = menu_state().tracking;
    if (window_isAlive(tracking.window)) {
        InvalidateRect(tracking.window, nullptr, FALSE);
        PostMessageA(tracking.window, WM_NULL, 0, 0);
    }
}

// The keyboard drops a list with its first item highlighted, the pointer
// with none. A list the pointer moves on to from another was dropped the
// way that one was; one the keys drop is the keys'.
void menu_showList(int popup, bool selectFirst) {
    MenuTracking& tracking = menu_state().tracking;
    if (tracking.mode != MenuTracking::LIST || selectFirst) {
        tracking.byMouse = false;
    }
    tracking.mode = MenuTracking::LIST;
    tracking.popup = popup;
    if (popup == WINDOW_MENU) {
        menu_buildWindowMenu();
    }
    tracking.item = selectFirst && !menu_openPopup().items.empty() ? 0 : -1;
    menu_changed();
}

void menu_end() {
    HWND window = menu_state().tracking.window;
    menu_state().tracking = MenuTracking{};
    if (window_isAlive(window)) {
        InvalidateRect(window, nullptr, FALSE);
        PostMessageA(window, WM_NULL, 0, 0);
    }
}

// A grayed item or a separator is chosen by nothing; the window menu's items
// are system commands.
void menu_chooseItem(int item) {
    MenuTracking& tracking = menu_state().tracking;
    HWND window = tracking.window;
    const MenuItem& chosen = menu_openPopup().items[item];
    if (chosen.state & (MF_GRAYED | MF_SEPARATOR)) {
        return;
    }
    UINT command = chosen.command;
    bool system = tracking.popup == WINDOW_MENU;
    menu_end();
    PostMessageA(window, system ? WM_SYSCOMMAND : WM_COMMAND,
                 system ? command : MAKEWPARAM(command, 0), 0);
}

// Windows' rule for an access letter among several texts: the next text
// after `current` that has it (wrapping); `several` says whether another one
// has it too, so that the letter only moves the selection instead of choosing.
template <typename Text>
int menu_nextWithKey(const std::vector<Text>& texts, int current, char key, bool* several) {
    int count = static_cast<int>(texts.size());
    int found = -1, matches = 0;
    for (int step = 1; step <= count; ++step) {
        int i = (((current < 0 ? -1 : current) + step) % count + count) % count;
        if (menu_accessKey(texts[i].text.c_str()) == key) {
            if (found < 0) {
                found = i;
            }
            ++matches;
        }
    }
    *several = matches > 1;
    return found;
}

// The letter or digit a key types, upper case; 0 for any other key.
char menu_keyLetter(UINT virtualKey) {
    if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9')) {
        return static_cast<char>(virtualKey);
    }
    return 0;
}

bool menu_isKeyMessage(UINT message) {
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN ||
           message == WM_SYSKEYUP || message == WM_CHAR || message == WM_SYSCHAR;
}

void menu_keyInBar(UINT key) {
    MenuTracking& tracking = menu_state().tracking;
    bool several = false;
    switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
        tracking.popup = menu_neighbour(tracking.popup, key == VK_LEFT ? -1 : 1);
        menu_changed();
        return;
    case VK_DOWN:
    case VK_UP:
    case VK_RETURN:
        menu_showList(tracking.popup, true);
        return;
    case VK_ESCAPE:
        menu_end();
        return;
    default:
        break;
    }
    if (char letter = menu_keyLetter(key)) {
        int found =
            menu_nextWithKey(tracking.window->menu->popups, tracking.popup, letter, &several);
        if (found >= 0 && several) {
            tracking.popup = found;
            menu_changed();
        } else if (found >= 0) {
            menu_showList(found, true);
        }
    }
}

void menu_keyInList(UINT key) {
    MenuTracking& tracking = menu_state().tracking;
    const std::vector<MenuItem>& items = menu_openPopup().items;
    int count = static_cast<int>(items.size());
    bool several = false;
    switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
        menu_showList(menu_neighbour(tracking.popup, key == VK_LEFT ? -1 : 1), true);
        return;
    case VK_DOWN:
    case VK_UP:
        if (count > 0) {
            // Round the list, over its separators.
            int at = tracking.item < 0 ? (key == VK_DOWN ? -1 : count) : tracking.item;
            for (int step = 0; step < count; ++step) {
                at = (at + (key == VK_DOWN ? 1 : count - 1)) % count;
                if (!(items[at].state & MF_SEPARATOR)) {
                    break;
                }
            }
            tracking.item = at;
            menu_changed();
        }
        return;
    case VK_RETURN:
        if (tracking.item >= 0) {
            menu_chooseItem(tracking.item);
        }
        return;
    case VK_ESCAPE:
        // The list closes; its title stays highlighted.
        tracking.mode = MenuTracking::BAR;
        tracking.item = -1;
        menu_changed();
        return;
    default:
        break;
    }
    if (char letter = menu_keyLetter(key)) {
        int found = menu_nextWithKey(items, tracking.item, letter, &several);
        if (found >= 0 && several) {
            tracking.item = found;
            menu_changed();
        } else if (found >= 0) {
            menu_chooseItem(found);
        }
    }
}

void menu_handleKey(HWND window, UINT virtualKey);  // below: a key while the menu is active

// The menu's own loop, as long as the bar or a list is active.
void menu_track(HWND window) {
    MenuTracking& tracking = menu_state().tracking;
    if (tracking.looping) {
        return;  // a click that opened another list while the loop runs
    }
    tracking.looping = true;
    MSG msg;
    while (tracking.mode != MenuTracking::NONE && tracking.window == window &&
           window_isAlive(window)) {
        if (!GetMessageA(&msg, nullptr, 0, 0)) {
            menu_end();
            PostQuitMessage(static_cast<int>(msg.wParam));  // the loop above must see it too
            break;
        }
        if (menu_isKeyMessage(msg.message)) {
            if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
                menu_handleKey(window, static_cast<UINT>(msg.wParam));
            }
            continue;  // keys belong to the menu while it is active
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    tracking.looping = false;
}

}  // namespace

char menu_accessKey(const char* text) {
    for (const char* c = text; c && *c; ++c) {
        if (*c == '&' && c[1] == '&') {
            ++c;
        } else if (*c == '&' && c[1]) {
            char key = c[1];
            return key >= 'a' && key <= 'z' ? static_cast<char>(key - 'a' + 'A') : key;
        }
    }
    return 0;
}

std::string menu_shownText(const char* text, int* underlined) {
    std::string shown;
    if (underlined) {
        *underlined = -1;
    }
    for (const char* c = text; c && *c; ++c) {
        if (*c == '&' && c[1] != '&') {
            if (underlined && *underlined < 0 && c[1]) {
                *underlined = static_cast<int>(shown.size());
            }
            continue;
        }
        if (*c == '&') {
            ++c;
        }
        shown += *c;
    }
    return shown;
}

const MenuTracking& menu_tracking() { return menu_state().tracking; }

bool menu_barAlone(HWND window) {
    const MenuTracking& tracking = menu_state().tracking;
    bool tracked = tracking.window == window && tracking.mode != MenuTracking::NONE;
    return window->menu && !window->openDialog && !tracked && !messageBox_shownIn(window);
}

const MenuPopup& menu_trackedPopup() { return menu_openPopup(); }

HMENU menu_fromResource(const MenuResource* resource) {
    if (!resource) {
        return nullptr;
    }
    auto* menu = new PlatformMenu;
    for (int p = 0; p < resource->popupCount; ++p) {
        const MenuPopupResource& popup = resource->popups[p];
        MenuPopup live{popup.text ? popup.text : "", {}};
        for (int i = 0; i < popup.itemCount; ++i) {
            live.items.push_back(MenuItem{popup.items[i].text ? popup.items[i].text : "",
                                          popup.items[i].command, MF_UNCHECKED});
        }
        menu->popups.push_back(live);
    }
    return menu;
}

void menu_destroy(HMENU menu) {
    for (HWND window : window_all()) {
        if (window->menu == menu && menu_state().tracking.window == window) {
            menu_state().tracking = MenuTracking{};
        }
    }
    delete menu;
}

void menu_systemCommand(HWND window, WPARAM command, LPARAM key) {
    MenuTracking& tracking = menu_state().tracking;
    if (!window_isAlive(window) || !window->enabled || !window->menu ||
        window->menu->popups.empty()) {
        return;
    }
    if ((command & 0xFFF0) == SC_KEYMENU) {
        if (tracking.mode != MenuTracking::NONE && tracking.window != window) {
            menu_end();
        }
        tracking.window = window;
        if (key == ' ' && (window->style & WS_SYSMENU)) {
            menu_showList(WINDOW_MENU, true);  // Alt+Space
        } else if (key == 0) {
            // Alt or F10 alone: the first title is highlighted, nothing drops down.
            tracking.mode = MenuTracking::BAR;
            tracking.popup = 0;
            tracking.item = -1;
            menu_changed();
        } else {
            char letter = key >= 'a' && key <= 'z' ? static_cast<char>(key - 'a' + 'A')
                                                   : static_cast<char>(key);
            bool several = false;
            int found = menu_nextWithKey(window->menu->popups, -1, letter, &several);
            if (found < 0) {
                menu_state().tracking = MenuTracking{};
                return;  // no title has that access key
            }
            if (several) {
                tracking.mode = MenuTracking::BAR;
                tracking.popup = found;
                tracking.item = -1;
                menu_changed();
            } else {
                menu_showList(found, true);
            }
        }
    }
    if (tracking.window == window && tracking.mode != MenuTracking::NONE) {
        menu_track(window);
    }
}

namespace {

void menu_handleKey(HWND window, UINT virtualKey) {
    MenuTracking& tracking = menu_state().tracking;
    if (tracking.window != window || tracking.mode == MenuTracking::NONE) {
        return;
    }
    if (virtualKey == VK_MENU || virtualKey == VK_F10) {
        menu_end();  // pressed again, they leave the bar
    } else if (tracking.mode == MenuTracking::BAR) {
        menu_keyInBar(virtualKey);
    } else {
        menu_keyInList(virtualKey);
    }
}

}  // namespace

void menu_clickTitle(HWND window, int popup) {
    MenuTracking& tracking = menu_state().tracking;
    if (!window_isAlive(window) || !window->enabled) {
        return;
    }
    if (tracking.window == window && tracking.mode == MenuTracking::LIST &&
        tracking.popup == popup) {
        // A click on the title of the list it dropped closes it; on one the
        // keyboard dropped, the list stays, now the pointer's.
        if (tracking.byMouse) {
            menu_end();
        } else {
            tracking.byMouse = true;
        }
        return;
    }
    if (tracking.window != window) {
        menu_end();
    }
    tracking.window = window;
    menu_showList(popup, false);
    tracking.byMouse = true;
    if (!tracking.looping) {
        PostMessageA(window, WM_SYSCOMMAND, SC_MOUSEMENU, 0);
    }
}

void menu_pointTitle(HWND window, int popup) {
    MenuTracking& tracking = menu_state().tracking;
    if (tracking.window == window && tracking.mode == MenuTracking::LIST &&
        tracking.popup != popup) {
        menu_showList(popup, false);
    }
}

void menu_pointItem(HWND window, int item) {
    MenuTracking& tracking = menu_state().tracking;
    if (tracking.window != window || tracking.mode != MenuTracking::LIST) {
        return;
    }
    const std::vector<MenuItem>& items = menu_openPopup().items;
    if (item >= 0 && item < static_cast<int>(items.size()) && (items[item].state & MF_SEPARATOR)) {
        item = -1;  // a separator does not light
    }
    if (tracking.item != item) {
        tracking.item = item;
        menu_changed();
    }
}

void menu_releaseOnItem(HWND window, int item) {
    MenuTracking& tracking = menu_state().tracking;
    if (tracking.window == window && tracking.mode == MenuTracking::LIST && item >= 0 &&
        item < static_cast<int>(menu_openPopup().items.size())) {
        menu_chooseItem(item);
    }
}

void menu_cancel(HWND window) {
    MenuTracking& tracking = menu_state().tracking;
    if (tracking.window == window && tracking.mode != MenuTracking::NONE) {
        menu_end();
    }
}

HMENU WINAPI GetMenu(HWND window) { return window_isAlive(window) ? window->menu : nullptr; }

DWORD WINAPI CheckMenuItem(HMENU menu, UINT item, UINT check) {
    if (check & MF_BYPOSITION) {
        return static_cast<DWORD>(-1);  // the bar's positions are pop-ups, which hold no check
    }
    MenuItem* found = menu_findItem(menu, item);
    if (!found) {
        return static_cast<DWORD>(-1);
    }
    DWORD previous = found->state & MF_CHECKED;
    found->state = (found->state & ~MF_CHECKED) | (check & MF_CHECKED);
    return previous;
}

UINT WINAPI GetMenuState(HMENU menu, UINT item, UINT flags) {
    if (!menu) {
        return static_cast<UINT>(-1);
    }
    if (flags & MF_BYPOSITION) {
        if (item >= menu->popups.size()) {
            return static_cast<UINT>(-1);
        }
        // A pop-up reports its item count in the high byte.
        return MF_POPUP | (static_cast<UINT>(menu->popups[item].items.size()) << 8);
    }
    MenuItem* found = menu_findItem(menu, item);
    return found ? found->state : static_cast<UINT>(-1);
}
