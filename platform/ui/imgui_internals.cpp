// ImGui's internals and its SDL back end, behind the few calls of
// imgui_internals.h.
#include "ui/imgui_internals.h"

#include <backends/imgui_impl_sdl.h>
#include <imgui_internal.h>

void imguiInternals_bindWindow(SDL_Window* window) {
    ImGui_ImplSDL2_InitForOpenGL(window, nullptr);
}

void imguiInternals_unbindWindow() { ImGui_ImplSDL2_Shutdown(); }

void imguiInternals_processEvent(const SDL_Event& event) { ImGui_ImplSDL2_ProcessEvent(&event); }

void imguiInternals_newFrame() { ImGui_ImplSDL2_NewFrame(); }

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
