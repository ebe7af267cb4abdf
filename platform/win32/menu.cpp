// The window's menu, built from its menu resource and drawn by the overlay as
// an ImGui main menu bar; choosing an item posts WM_COMMAND.
#include "internal.h"

#include <imgui.h>
#include <imgui_internal.h>

namespace {

HWND keyboardOpenRequest = nullptr;  // Alt or F10 asked this window's menu to open
HWND cancelRequest = nullptr;        // this window's open menu is to close

// "&File" is shown as "File": ImGui draws no mnemonic underline; "&&" is a
// literal ampersand.
std::string menu_shownText(const char* text) {
    std::string shown;
    for (const char* c = text; *c; ++c) {
        if (*c == '&' && c[1] != '&') {
            continue;
        }
        if (*c == '&') {
            ++c;
        }
        shown += *c;
    }
    return shown;
}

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

// A menu opened from the keyboard starts with its first item highlighted and
// takes the arrows, as ImGui's own keyboard navigation does inside it.
void menu_focusLastItem() {
    ImGuiContext& g = *GImGui;
    ImGuiWindow* popup = ImGui::GetCurrentWindow();
    ImGui::FocusWindow(popup);
    ImGui::SetNavID(ImGui::GetItemID(), ImGuiNavLayer_Main, 0,
                    ImGui::WindowRectAbsToRel(popup, g.LastItemData.Rect));
    g.NavDisableHighlight = false;
    g.NavDisableMouseHover = true;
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
            live.items.push_back(
                MenuItem{popup.items[i].text ? popup.items[i].text : "", popup.items[i].command,
                         MF_UNCHECKED});
        }
        menu->popups.push_back(live);
    }
    return menu;
}

void menu_destroy(HMENU menu) { delete menu; }

void menu_choose(HWND window, UINT command) {
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

void menu_openFromKeyboard(HWND window) {
    if (window_isAlive(window) && window->menu && !window->menu->popups.empty()) {
        keyboardOpenRequest = window;
    }
}

void menu_cancel(HWND window) {
    if (keyboardOpenRequest == window) {
        keyboardOpenRequest = nullptr;
    }
    cancelRequest = window;
}

void menu_drawBar(HWND window) {
    HMENU menu = window->menu;
    if (!menu) {
        return;
    }
    if (cancelRequest == window) {
        cancelRequest = nullptr;
        ImGui::FocusWindow(nullptr);  // closes every open pop-up, as a click outside does
    }
    // Nothing of the layer keeps ImGui's keyboard focus while no menu is open,
    // so that Space or Enter in the game never activates a menu title. A
    // button held down (a dialog's OK or close box) keeps it until released:
    // taking the focus away cancels the press, and the click would be lost.
    if (!ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId) && keyboardOpenRequest != window &&
        !ImGui::IsAnyItemActive()) {
        ImGui::FocusWindow(nullptr);
    }
    if (!ImGui::BeginMainMenuBar()) {
        return;
    }
    ImGui::BeginDisabled(!window->enabled);
    for (size_t p = 0; p < menu->popups.size(); ++p) {
        MenuPopup& popup = menu->popups[p];
        std::string label = menu_shownText(popup.text.c_str()) + "##" + std::to_string(p);
        bool fromKeyboard = p == 0 && keyboardOpenRequest == window;
        if (fromKeyboard) {
            ImGui::OpenPopup(label.c_str());  // the id BeginMenu gives this label
            keyboardOpenRequest = nullptr;
        }
        if (!ImGui::BeginMenu(label.c_str())) {
            continue;
        }
        for (size_t i = 0; i < popup.items.size(); ++i) {
            MenuItem& item = popup.items[i];
            std::string text = menu_shownText(item.text.c_str()) + "##" + std::to_string(item.command);
            if (ImGui::MenuItem(text.c_str(), nullptr, (item.state & MF_CHECKED) != 0)) {
                menu_choose(window, item.command);
            }
            if (fromKeyboard && i == 0) {
                menu_focusLastItem();
            }
        }
        ImGui::EndMenu();
    }
    ImGui::EndDisabled();
    ImGui::EndMainMenuBar();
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

void menu_reset() { keyboardOpenRequest = nullptr; }
