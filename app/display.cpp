// Exclusive full-screen 640x480 through DirectDraw; no surfaces are made.
#include "app/app.h"
#include "platform/ddraw.h"

#include <cstdio>

namespace {

LPDIRECTDRAW directDraw = nullptr;

}  // namespace

int switchDisplayMode(HWND window) {
    if (DirectDrawCreate(nullptr, &directDraw, nullptr) != DD_OK) {
        directDraw = nullptr;
        return reportDisplayError("DirectDrawCreate Failed");
    }
    if (directDraw->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN) != DD_OK) {
        return reportDisplayError("SetCooperativeLevel Failed");
    }
    if (directDraw->SetDisplayMode(640, 480, 16) != DD_OK) {
        return reportDisplayError("SetDisplayMode Failed");
    }
    return 1;
}

// Kept: nothing calls this when the game ends normally; the desktop comes
// back at process end.
void releaseDisplay() {
    if (directDraw) {
        directDraw->Release();
        directDraw = nullptr;
    }
}

int reportDisplayError(const char* text) {
    releaseDisplay();
    // Changed: the texts are short, but a longer one is cut, never overflowing.
    char buffer[80];
    std::snprintf(buffer, sizeof buffer, "%s", text);
    MessageBoxA(GetActiveWindow(), buffer, "DirectDraw Error", MB_OK);
    return 0;
}
