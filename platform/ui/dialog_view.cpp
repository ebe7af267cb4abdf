// A modal dialog drawn with ImGui over its owner's frame: its caption and
// close box, its buttons, group boxes and static text, laid out in dialog
// units of the font it is drawn in. Its frame goes where Windows puts it: the
// template's position in dialog units from the top-left of the owner's client
// area (below the menu bar), or of the screen with DS_ABSALIGN, or centred on
// the screen with DS_CENTER; one that would reach past the screen's edge
// goes to that side's other edge.
#include "interfaces/ui_backend.h"
#include "interfaces/upcalls.h"
#include "ui/imgui_internals.h"
#include "ui/ui_state.h"
#include "ui/views.h"

#include <strings.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

constexpr float FRAME_WIDTH = 3;

const char* const LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// Dialog units to the pixels of 640x480 with the base units of the font the
// dialog is drawn in there: the average width of its letters, in whole
// pixels, and its height.
ImVec2 dialogView_unscaledPixels(int x, int y) {
    DialogViewState& state = uiState().dialogView;
    float scale = overlay_layoutScale();
    float baseY = ImGui::GetFontSize() / scale;
    if (state.baseFor != baseY) {
        float letters = ImGui::CalcTextSize(LETTERS).x / scale;
        state.baseX = static_cast<float>(static_cast<int>(letters + 26) / 52);
        state.baseFor = baseY;
    }
    return ImVec2(static_cast<float>(static_cast<int>(x * state.baseX / 4 + 0.5f)),
                  static_cast<float>(static_cast<int>(y * baseY / 8 + 0.5f)));
}

// The same in the pixels drawn in. Where the layer's parts are scaled, they
// are 640x480's whole pixels scaled, not the dialog units over the scaled
// font's base units rounded afresh: the dialog and each control keep their
// 640x480 size, scaled, as the picture does, and the font's widths scale
// with them, so a text that fits its control at 640x480 fits it at any scale.
ImVec2 dialogView_pixels(int x, int y) {
    float scale = overlay_layoutScale();
    ImVec2 pixels = dialogView_unscaledPixels(x, y);
    return ImVec2(std::floor(pixels.x * scale), std::floor(pixels.y * scale));
}

// A control's rectangle, and the width its text is laid out in: the
// control's at 640x480, scaled, whole pixels or not.
void dialogView_controlRect(const DialogControlResource& control, ImVec2 origin, ImVec2* min,
                            ImVec2* max, float* textWidth) {
    float scale = overlay_layoutScale();
    *min = origin + dialogView_pixels(control.x, control.y);
    *max = *min + dialogView_pixels(control.cx, control.cy);
    *textWidth = dialogView_unscaledPixels(control.cx, 0).x * scale;
}

void dialogView_drawControl(HWND window, const Dialog& dialog, size_t i, ImVec2 origin) {
    const DialogControlResource& control = dialog.resource->controls[i];
    const std::string& text = dialog.controls[i]->title;
    ImVec2 min, max;
    float textWidth = 0;
    dialogView_controlRect(control, origin, &min, &max, &textWidth);
    ImDrawList* draw = ImGui::GetWindowDrawList();
    ImU32 textColour = ImGui::GetColorU32(ImGuiCol_Text);
    if (dialog_isButton(control, BS_GROUPBOX)) {
        // The frame runs through the middle of the caption, as Windows draws it.
        float middle = min.y + ImGui::GetFontSize() / 2;
        draw->AddRect(ImVec2(min.x, middle), max, ImGui::GetColorU32(ImGuiCol_Border));
        ImVec2 textPos(min.x + dialogView_pixels(4, 0).x, min.y);
        ImVec2 size = ImGui::CalcTextSize(text.c_str());
        draw->AddRectFilled(textPos - ImVec2(2, 0), textPos + size + ImVec2(2, 0),
                            ImGui::GetColorU32(ImGuiCol_WindowBg));
        draw->AddText(textPos, textColour, text.c_str());
        return;
    }
    if (strcasecmp(control.className, "BUTTON") == 0) {
        ImGui::SetCursorScreenPos(min);
        std::string label = text + "##" + std::to_string(i);
        if (ImGui::Button(label.c_str(), max - min)) {
            dialog_clickButton(window, control.id);
        }
        if (dialog_isButton(control, BS_DEFPUSHBUTTON)) {
            draw->AddRect(min - ImVec2(1, 1), max + ImVec2(1, 1),
                          textColour);  // the default button
        }
        return;
    }
    // Static text wraps at the control's width; lines past its bottom are
    // cut off there, as a static control clips them. Sideways nothing is cut:
    // a glyph may reach a little past its advance.
    ImVec4 clip(min.x, min.y, FLT_MAX, max.y);
    draw->AddText(ImGui::GetFont(), ImGui::GetFontSize(), min, textColour, text.c_str(), nullptr,
                  textWidth, &clip);
}

}  // namespace

void dialogView_draw(HWND host) {
    HWND window = host->openDialog;
    Dialog* dialog = dialog_of(window);
    if (!dialog || !window->visible) {
        return;
    }
    const DialogResource& resource = *dialog->resource;
    float captionHeight = ImGui::GetFrameHeight();
    // A modal frame is FRAME_WIDTH wide on each side of the caption and the
    // client area, as Windows draws one.
    float scale = overlay_layoutScale();
    float frame = (resource.style & DS_MODALFRAME) ? FRAME_WIDTH * scale : 0;
    ImVec2 size =
        dialogView_pixels(resource.cx, resource.cy) + ImVec2(2 * frame, captionHeight + 2 * frame);
    // The host's client area, in the pixels the overlay draws in.
    ImVec2 client(0, host->menu ? MENU_BAR_HEIGHT * scale : 0);
    ImVec2 screen = ImGui::GetIO().DisplaySize;  // the window covers the screen
    ImVec2 position;
    if (resource.style & DS_CENTER) {
        position = ImVec2((screen.x - size.x) / 2, (screen.y - size.y) / 2);
    } else if (resource.style & DS_ABSALIGN) {
        position = dialogView_pixels(resource.x, resource.y);
    } else {
        position = client + dialogView_pixels(resource.x, resource.y);
    }
    // A dialog that would reach past the screen's right or bottom edge goes
    // to its left or top edge instead, as the Windows build places the
    // About dialog under a 640x480 screen's menu bar.
    if (position.x + size.x > screen.x || position.x < 0) {
        position.x = 0;
    }
    if (position.y + size.y > screen.y || position.y < 0) {
        position.y = 0;
    }
    position = ImVec2(static_cast<float>(static_cast<int>(position.x)),
                      static_cast<float>(static_cast<int>(position.y)));
    // Reported in the program's own pixels, whatever the picture's scale.
    auto fromClient = [&](ImVec2 min, ImVec2 max) {
        auto unscaled = [scale](float pixels) {
            return static_cast<LONG>(std::lround(pixels / scale));
        };
        return RECT{unscaled(min.x - client.x), unscaled(min.y - client.y),
                    unscaled(max.x - client.x), unscaled(max.y - client.y)};
    };
    dialog->drawn = true;
    dialog->frame = fromClient(position, position + size);
    dialog->screen = fromClient(ImVec2(0, 0), screen);
    ImGui::SetNextWindowPos(position);
    ImGui::SetNextWindowSize(size);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    bool open = true;
    std::string title = window->title + "##dialog";
    ImGui::Begin(title.c_str(), &open,
                 ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoScrollbar |
                     ImGuiWindowFlags_NoScrollWithMouse);
    imguiInternals_bringWindowToFront();  // above the menu bar
    ImVec2 origin = ImGui::GetWindowPos() + ImVec2(frame, captionHeight + frame);
    for (size_t i = 0; i < dialog->controls.size(); ++i) {
        dialogView_drawControl(window, *dialog, i, origin);
    }
    ImGui::End();
    ImGui::PopStyleVar();
    if (!open) {
        dialog_clickClose(window);
    }
}
