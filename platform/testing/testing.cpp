// The tests' hooks, each made of the layer's own calls; the layer itself
// never calls them. The clock and the message-box hook are the tests'
// harness's (testing_harness.cpp).
#include "platform/testing.h"

#include "interfaces/sdl_backend.h"
#include "platform/observe.h"
#include "testing/testing_harness.h"
#include "win32/win32_rules.h"
#include "win32/win32_state.h"

UINT platform_testing::virtualKeyFor(int sdlScancode, int sdlKeycode, bool numLock) {
    return keymap_virtualKeyFor(sdlScancode, sdlKeycode, numLock);
}

// As an item of the bar's lists chosen: its command posted to the window.
void platform_testing::chooseMenuItem(HWND window, UINT command) {
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

void platform_testing::clickMenuTitle(HWND window, int popup) { menu_clickTitle(window, popup); }

platform_testing::MenuState platform_testing::menuState(HWND window) {
    const MenuTracking& tracking = menu_tracking();
    if (tracking.window != window || tracking.mode == MenuTracking::NONE) {
        return MenuState{0, 0, -1};
    }
    return MenuState{tracking.mode == MenuTracking::BAR ? 1 : 2, tracking.popup, tracking.item};
}

HDC platform_testing::createDescribedDC(const PIXELFORMATDESCRIPTOR& description) {
    return testingBackend_createDescribedDC(description);
}

void platform_testing::deleteDescribedDC(HDC dc) { testingBackend_deleteDescribedDC(dc); }

void platform_testing::drawLayerParts(HDC dc) { wgl_drawLayerParts(dc); }

void platform_testing::clickDialogButton(HWND dialog, int id) { dialog_clickButton(dialog, id); }

void platform_testing::clickDialogClose(HWND dialog) { dialog_clickClose(dialog); }

HWND platform_testing::createDialog(HINSTANCE instance, LPCSTR templateName, HWND owner,
                                    DLGPROC dialogProc) {
    return dialog_create(instance, templateName, owner, dialogProc);
}

bool platform_testing::dialogEnded(HWND dialog, INT_PTR* result) {
    Dialog* found = dialog_of(dialog);
    if (found && result) {
        *result = found->result;
    }
    return found && found->ended;
}

void platform_testing::activateWindow(HWND window) { window_activate(window); }

// Nothing left behind for the next test: no window, dialog, menu, context,
// device context, palette or timer, an empty queue, and no hook, clock or
// observer set.
void platform_testing::resetLayer() {
    win32State_reset();  // first, its windows: their procedures still see the layer whole
    testingBackend_deleteDescribedDCs();
    sdlState_reset();
    x11State_reset();
    waylandState_reset();
    uiState_reset();
    setMessageBoxHook(nullptr);
    setClock(nullptr);
    setPresentWithGL(false);
    platform_observe::setDispatchObserver(nullptr);
    platform_observe::setSwapObserver(nullptr);
    platform_observe::setShownObserver(nullptr);
    platform_observe::setMessageBoxObserver(nullptr);
}
