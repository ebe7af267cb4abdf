// A message box of the layer's own, drawn with ImGui over its host's frame,
// centred in the window (which covers the screen while the game plays), as
// Windows centres one on the screen: its caption, the icon its type asks
// for, the text, and an OK button.
#include "interfaces/ui_backend.h"
#include "interfaces/upcalls.h"
#include "ui/imgui_internals.h"
#include "ui/views.h"

#include <algorithm>
#include <cmath>

namespace {

// Its layout at 640x480; drawn at the layer's scale (overlay_layoutScale).
constexpr float MARGIN_AT_1 = 12;
constexpr float ICON_SIZE_AT_1 = 32;
constexpr float MAX_TEXT_WIDTH_AT_1 = 400;
constexpr float BUTTON_WIDTH_AT_1 = 75, BUTTON_HEIGHT_AT_1 = 23;

// A round sign with a letter, in the colour of its kind.
void messageBoxView_drawIcon(ImDrawList* draw, ImVec2 at, UINT type) {
    const float iconSize = ICON_SIZE_AT_1 * overlay_layoutScale();
    ImU32 colour = 0;
    const char* letter = nullptr;
    switch (type & 0xF0) {
    case MB_ICONERROR:
        colour = IM_COL32(200, 40, 40, 255);
        letter = "x";
        break;
    case MB_ICONWARNING:
        colour = IM_COL32(230, 180, 20, 255);
        letter = "!";
        break;
    case MB_ICONINFORMATION:
        colour = IM_COL32(40, 100, 210, 255);
        letter = "i";
        break;
    default:
        return;
    }
    ImVec2 centre = at + ImVec2(iconSize / 2, iconSize / 2);
    draw->AddCircleFilled(centre, iconSize / 2, colour);
    ImVec2 size = ImGui::CalcTextSize(letter);
    draw->AddText(centre - ImVec2(size.x / 2, size.y / 2), IM_COL32_WHITE, letter);
}

}  // namespace

void messageBoxView_draw(HWND host) {
    const MessageBoxShown* box = messageBox_shownIn(host);
    if (!box) {
        return;
    }
    float scale = overlay_layoutScale();
    const float margin = MARGIN_AT_1 * scale;
    const float iconSize = ICON_SIZE_AT_1 * scale;
    const float maxTextWidth = MAX_TEXT_WIDTH_AT_1 * scale;
    const ImVec2 buttonSize(BUTTON_WIDTH_AT_1 * scale, BUTTON_HEIGHT_AT_1 * scale);
    bool icon = (box->type & 0xF0) != 0;
    float iconWidth = icon ? iconSize + margin : 0;
    ImVec2 textSize = ImGui::CalcTextSize(box->text.c_str(), nullptr, false, maxTextWidth);
    float captionHeight = ImGui::GetFrameHeight();
    float innerWidth = std::max(iconWidth + textSize.x, buttonSize.x);
    innerWidth = std::max(innerWidth, ImGui::CalcTextSize(box->caption.c_str()).x + margin);
    float bodyHeight = std::max(textSize.y, icon ? iconSize : 0.0f);
    ImVec2 size(innerWidth + 2 * margin,
                captionHeight + margin + bodyHeight + margin + buttonSize.y + margin);
    ImVec2 screen = ImGui::GetIO().DisplaySize;  // the window's
    ImVec2 position(static_cast<float>(static_cast<int>((screen.x - size.x) / 2)),
                    static_cast<float>(static_cast<int>((screen.y - size.y) / 2)));
    auto unscaled = [scale](float pixels) {
        return static_cast<LONG>(std::lround(pixels / scale));
    };
    messageBox_drawnAt(host, RECT{unscaled(position.x), unscaled(position.y),
                                  unscaled(position.x + size.x), unscaled(position.y + size.y)});
    ImGui::SetNextWindowPos(position);
    ImGui::SetNextWindowSize(size);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    std::string title = box->caption + "##messageBox";
    ImGui::Begin(title.c_str(), nullptr,
                 ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoScrollbar |
                     ImGuiWindowFlags_NoScrollWithMouse);
    imguiInternals_bringWindowToFront();  // above the menu bar and a dialog
    ImDrawList* draw = ImGui::GetWindowDrawList();
    ImVec2 body = ImGui::GetWindowPos() + ImVec2(margin, captionHeight + margin);
    if (icon) {
        messageBoxView_drawIcon(draw, body, box->type);
    }
    ImVec2 textAt = body + ImVec2(iconWidth, std::max(0.0f, (bodyHeight - textSize.y) / 2));
    draw->AddText(ImGui::GetFont(), ImGui::GetFontSize(), textAt, ImGui::GetColorU32(ImGuiCol_Text),
                  box->text.c_str(), nullptr, maxTextWidth);
    ImVec2 buttonAt(ImGui::GetWindowPos().x + (size.x - buttonSize.x) / 2,
                    body.y + bodyHeight + margin);
    ImGui::SetCursorScreenPos(buttonAt);
    if (ImGui::Button("OK##messageBox", buttonSize)) {
        messageBox_pressOK(host);
    }
    // The default button, as Return presses it.
    draw->AddRect(buttonAt - ImVec2(1, 1), buttonAt + buttonSize + ImVec2(1, 1),
                  ImGui::GetColorU32(ImGuiCol_Text));
    ImGui::End();
    ImGui::PopStyleVar();
}
