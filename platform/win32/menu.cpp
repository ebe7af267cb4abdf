// The window's menu, built from its menu resource; choosing an item posts
// WM_COMMAND. The overlay draws it as a menu bar (ui/menu_bar.cpp).
#include "internal.h"

namespace {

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

}  // namespace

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

void menu_destroy(HMENU menu) { delete menu; }

void menu_choose(HWND window, UINT command) {
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(command, 0), 0);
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
