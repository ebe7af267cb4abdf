// What the layer needs of Dear ImGui beyond its public interface: its
// internals, whose names change from release to release. Only
// imgui_internals.cpp includes their header; when ImGui is updated, that file
// is the one to mend.
#pragma once

#include <imgui.h>

// The window being drawn goes above the others (a dialog above the menu bar).
void imguiInternals_bringWindowToFront();

// ImVec2 sums and differences, for laying controls out.
inline ImVec2 operator+(const ImVec2& a, const ImVec2& b) { return ImVec2(a.x + b.x, a.y + b.y); }
inline ImVec2 operator-(const ImVec2& a, const ImVec2& b) { return ImVec2(a.x - b.x, a.y - b.y); }
