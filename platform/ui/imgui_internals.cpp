// ImGui's internals, behind the few calls of imgui_internals.h.
#include "ui/imgui_internals.h"

#include <imgui_internal.h>

void imguiInternals_bringWindowToFront() {
    ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
}
