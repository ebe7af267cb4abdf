// Everything the Wayland room keeps between calls, in one record: one member
// per file, each field with its value at start, so that WaylandState{} is the
// room as the process starts it. Each file reads and writes only its own
// member.
#pragma once

#include "interfaces/handles.h"

#include <vector>

// ---- wayland/egl_configs.cpp ----
struct EglConfigsState {
    void* display = nullptr;  // the wl_display they were listed from
    std::vector<PIXELFORMATDESCRIPTOR> formats;
};

struct WaylandState {
    EglConfigsState eglConfigs;
};

WaylandState& waylandState();
