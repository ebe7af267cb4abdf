// ImGui's internals, behind the few calls of imgui_internals.h.
#include "ui/imgui_internals.h"

#include <imgui_internal.h>

bool imguiInternals_popupOpen() { return GImGui->OpenPopupStack.Size > 0; }

void imguiInternals_dropFocus() { ImGui::FocusWindow(nullptr); }

void imguiInternals_focusLastItem() {
    ImGuiContext& g = *GImGui;
    ImGuiWindow* popup = ImGui::GetCurrentWindow();
    ImGui::FocusWindow(popup);
    ImGui::SetNavID(ImGui::GetItemID(), ImGuiNavLayer_Main, 0,
                    ImGui::WindowRectAbsToRel(popup, g.LastItemData.Rect));
    g.NavDisableHighlight = false;
    g.NavDisableMouseHover = true;
}

void imguiInternals_bringWindowToFront() {
    ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
}
