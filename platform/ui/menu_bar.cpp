// The window's menu bar and its open list, drawn from the menu's state
// (win32/menu.cpp) with ImGui's drawing calls and colours, and the pointer's
// clicks and moves on them handed back to the menu's rules. Access keys are
// shown underlined.
#include "interfaces/ui_backend.h"
#include "interfaces/upcalls.h"
#include "ui/imgui_internals.h"
#include "ui/ui_state.h"
#include "ui/views.h"

#include <cfloat>
#include <vector>

namespace {

// The bar's layout: titles side by side from the left, each its text's width
// and TITLE_PADDING on either side; a list drops from its title's left edge,
// ROW_HEIGHT a row (SEPARATOR_HEIGHT a separator's), between LIST_PADDING
// above and below.
constexpr float BAR_LEFT = 4;
constexpr float TITLE_PADDING = 8;
constexpr float LIST_PADDING = 6;
constexpr float ROW_HEIGHT = 17;
constexpr float SEPARATOR_HEIGHT = 9;
constexpr float ROW_INSET = 4;      // a highlighted row's edges from the list's
constexpr float TEXT_INSET = 8;     // a row's text from the list's left edge
constexpr float CHECK_COLUMN = 29;  // the gap and the check mark after the widest text

// A size of the layout at 640x480 in the pixels drawn in, where the picture
// and the layer's parts over it are scaled.
float px(float size) { return size * overlay_layoutScale(); }

MenuBarState& menuBar_state() { return uiState().menuBar; }

bool inside(const ImVec4& box, ImVec2 point) {
    return point.x >= box.x && point.x < box.z && point.y >= box.y && point.y < box.w;
}

float textWidth(const std::string& text) { return ImGui::CalcTextSize(text.c_str()).x; }

// The text with its access key's letter underlined.
void drawText(ImDrawList* draw, ImVec2 at, const char* text, ImU32 colour) {
    int underlined = -1;
    std::string shown = menu_shownText(text, &underlined);
    draw->AddText(at, colour, shown.c_str());
    if (underlined >= 0) {
        float left = textWidth(shown.substr(0, underlined));
        float right = left + textWidth(shown.substr(underlined, 1));
        float y = at.y + ImGui::GetFontSize();
        draw->AddLine(ImVec2(at.x + left, y), ImVec2(at.x + right, y), colour, px(1.0f));
    }
}

void drawCheck(ImDrawList* draw, ImVec2 at, float size, ImU32 colour) {
    ImVec2 points[3] = {ImVec2(at.x + size * 0.15f, at.y + size * 0.5f),
                        ImVec2(at.x + size * 0.4f, at.y + size * 0.75f),
                        ImVec2(at.x + size * 0.85f, at.y + size * 0.2f)};
    draw->AddPolyline(points, 3, colour, 0, px(2.0f));
}

int titleAt(ImVec2 point) {
    MenuBarState& state = menuBar_state();
    for (size_t p = 0; p < state.layout.titles.size(); ++p) {
        if (inside(state.layout.titles[p], point)) {
            return static_cast<int>(p);
        }
    }
    return -1;
}

float rowHeight(const MenuItem& item) {
    return px((item.state & MF_SEPARATOR) ? SEPARATOR_HEIGHT : ROW_HEIGHT);
}

// The top of each row of a list whose top is at `top`, and its bottom last.
std::vector<float> rowTops(const MenuPopup& popup, float top) {
    std::vector<float> tops{top + px(LIST_PADDING)};
    for (const MenuItem& item : popup.items) {
        tops.push_back(tops.back() + rowHeight(item));
    }
    return tops;
}

int itemAt(const MenuPopup& popup, ImVec2 point) {
    MenuBarState& state = menuBar_state();
    if (!inside(state.layout.list, point)) {
        return -1;
    }
    std::vector<float> tops = rowTops(popup, state.layout.list.y);
    for (size_t i = 0; i < popup.items.size(); ++i) {
        if (point.y >= tops[i] && point.y < tops[i + 1]) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The pointer's clicks and moves since the last frame, on the layout drawn then.
void handlePointer(HWND window) {
    MenuBarState& state = menuBar_state();
    const ImGuiIO& io = ImGui::GetIO();
    ImVec2 pointer = io.MousePos;
    bool known = pointer.x > -FLT_MAX / 2;
    if (known && state.firstPointer.x <= -FLT_MAX / 2) {
        state.firstPointer = pointer;
    }
    bool moved = known && state.lastPointer.x > -FLT_MAX / 2 &&
                 (pointer.x != state.lastPointer.x || pointer.y != state.lastPointer.y);
    state.pointerMoved = state.pointerMoved || moved;
    state.lastPointer = pointer;
    if (!window->enabled || !known || messageBox_shownIn(window)) {
        return;  // a box over the window takes the pointer
    }
    const MenuTracking& tracking = menu_tracking();
    bool listOpen = tracking.window == window && tracking.mode == MenuTracking::LIST &&
                    state.layout.listShown && state.layout.listPopup == tracking.popup;
    int title = titleAt(pointer);
    int item = listOpen ? itemAt(menu_trackedPopup(), pointer) : -1;
    bool onList = listOpen && inside(state.layout.list, pointer);
    // The pointer's move comes before a click in the same frame: moved onto
    // another title, it drops that title's list, which the click then finds open.
    if (listOpen && moved) {
        if (title >= 0) {
            menu_pointTitle(window, title);
        } else {
            menu_pointItem(window, item);
        }
    }
    if (io.MouseClicked[0]) {
        state.pressedOnMenu = title >= 0 || onList;
        if (title >= 0) {
            menu_clickTitle(window, title);
        } else if (tracking.window == window && !onList) {
            menu_cancel(window);  // a click anywhere else closes the menu
        }
        return;
    }
    if (io.MouseReleased[0]) {
        // A press on the menu let go on an item chooses it; let go off
        // every title and list, it ends the menu.
        if (listOpen && item >= 0) {
            menu_releaseOnItem(window, item);
        } else if (state.pressedOnMenu && title < 0 && !onList) {
            menu_cancel(window);
        }
        state.pressedOnMenu = false;
    }
}

}  // namespace

void menuBar_draw(HWND window) {
    MenuBarState& state = menuBar_state();
    HMENU menu = window->menu;
    if (!menu) {
        return;
    }
    handlePointer(window);
    const MenuTracking& tracking = menu_tracking();
    bool active = tracking.window == window && tracking.mode != MenuTracking::NONE;
    ImDrawList* draw = ImGui::GetBackgroundDrawList();
    float width = ImGui::GetIO().DisplaySize.x;
    float fontSize = ImGui::GetFontSize();
    float textTop = (px(MENU_BAR_HEIGHT) - fontSize) / 2;
    ImU32 text = ImGui::GetColorU32(window->enabled ? ImGuiCol_Text : ImGuiCol_TextDisabled);
    ImU32 lit = ImGui::GetColorU32(ImGuiCol_HeaderHovered);
    draw->AddRectFilled(ImVec2(0, 0), ImVec2(width, px(MENU_BAR_HEIGHT)),
                        ImGui::GetColorU32(ImGuiCol_MenuBarBg));
    state.layout.titles.clear();
    bool hovering = state.pointerMoved && window->enabled && !messageBox_shownIn(window);
    float x = px(BAR_LEFT);
    for (size_t p = 0; p < menu->popups.size(); ++p) {
        const char* label = menu->popups[p].text.c_str();
        float w = textWidth(menu_shownText(label)) + 2 * px(TITLE_PADDING);
        ImVec4 box(x, 0, x + w, px(MENU_BAR_HEIGHT));
        state.layout.titles.push_back(box);
        bool highlighted = active ? tracking.popup == static_cast<int>(p)
                                  : hovering && inside(box, state.lastPointer);
        if (highlighted) {
            draw->AddRectFilled(ImVec2(box.x, box.y), ImVec2(box.z, box.w), lit);
        }
        drawText(draw, ImVec2(x + px(TITLE_PADDING), textTop), label, text);
        x += w;
    }
    state.layout.listShown = false;
    if (!active || tracking.mode != MenuTracking::LIST) {
        return;
    }
    // The open list, over everything but a dialog; the window menu's at the
    // bar's left end.
    const MenuPopup& popup = menu_trackedPopup();
    float widest = 0;
    for (const MenuItem& item : popup.items) {
        widest = std::max(widest, textWidth(menu_shownText(item.text.c_str())));
    }
    ImVec2 min(tracking.popup == WINDOW_MENU ? 0 : state.layout.titles[tracking.popup].x - 1,
               px(MENU_BAR_HEIGHT));
    std::vector<float> tops = rowTops(popup, min.y);
    ImVec2 max(min.x + px(TEXT_INSET) + widest + px(CHECK_COLUMN), tops.back() + px(LIST_PADDING));
    state.layout.list = ImVec4(min.x, min.y, max.x, max.y);
    state.layout.listShown = true;
    state.layout.listPopup = tracking.popup;
    ImDrawList* front = ImGui::GetForegroundDrawList();
    front->AddRectFilled(min, max, ImGui::GetColorU32(ImGuiCol_PopupBg));
    front->AddRect(min, max, ImGui::GetColorU32(ImGuiCol_Border));
    for (size_t i = 0; i < popup.items.size(); ++i) {
        const MenuItem& item = popup.items[i];
        float top = tops[i];
        if (item.state & MF_SEPARATOR) {
            float middle = static_cast<float>(static_cast<int>(top + rowHeight(item) / 2));
            front->AddLine(ImVec2(min.x + px(ROW_INSET), middle),
                           ImVec2(max.x - px(ROW_INSET), middle),
                           ImGui::GetColorU32(ImGuiCol_Separator), px(1.0f));
            continue;
        }
        if (tracking.item == static_cast<int>(i)) {
            front->AddRectFilled(ImVec2(min.x + px(ROW_INSET), top),
                                 ImVec2(max.x - px(ROW_INSET), top + px(ROW_HEIGHT)), lit);
        }
        float textY = top + (px(ROW_HEIGHT) - fontSize) / 2;
        drawText(front, ImVec2(min.x + px(TEXT_INSET), textY), item.text.c_str(),
                 (item.state & MF_GRAYED) ? ImGui::GetColorU32(ImGuiCol_TextDisabled) : text);
        if (item.state & MF_CHECKED) {
            drawCheck(front, ImVec2(max.x - px(TEXT_INSET) - fontSize, textY), fontSize, text);
        }
    }
}
