// The window's menu drawn as an ImGui main menu bar, opened from the
// keyboard (Alt, F10) or the mouse, and closed as the window loses the
// activation.
#include "internal.h"
#include "ui/imgui_internals.h"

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

}  // namespace

void menu_openFromKeyboard(HWND window) {
    if (window_isAlive(window) && window->menu && !window->menu->popups.empty()) {
        keyboardOpenRequest = window;
        overlay_redrawBar();
    }
}

void menu_cancel(HWND window) {
    if (keyboardOpenRequest == window) {
        keyboardOpenRequest = nullptr;
    }
    cancelRequest = window;
    overlay_redrawBar();
}

void menu_drawBar(HWND window) {
    HMENU menu = window->menu;
    if (!menu) {
        return;
    }
    if (cancelRequest == window) {
        cancelRequest = nullptr;
        imguiInternals_dropFocus();  // closes every open pop-up, as a click outside does
    }
    // Nothing of the layer keeps ImGui's keyboard focus while no menu is open,
    // so that Space or Enter in the game never activates a menu title. A
    // button held down (a dialog's OK or close box) keeps it until released:
    // taking the focus away cancels the press, and the click would be lost.
    if (!ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId) && keyboardOpenRequest != window &&
        !ImGui::IsAnyItemActive()) {
        imguiInternals_dropFocus();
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
            std::string text =
                menu_shownText(item.text.c_str()) + "##" + std::to_string(item.command);
            if (ImGui::MenuItem(text.c_str(), nullptr, (item.state & MF_CHECKED) != 0)) {
                menu_choose(window, item.command);
            }
            if (fromKeyboard && i == 0) {
                // A menu opened from the keyboard starts with its first item
                // highlighted and takes the arrows.
                imguiInternals_focusLastItem();
            }
        }
        ImGui::EndMenu();
    }
    ImGui::EndDisabled();
    ImGui::EndMainMenuBar();
}

void menu_reset() { keyboardOpenRequest = nullptr; }
