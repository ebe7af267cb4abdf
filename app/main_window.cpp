// The main window procedure: it owns the device context, the OpenGL context
// and the palette, ticks the world on the timer, paints, and turns keys and
// menu commands into changes of the player and of the display toggles.
#include "app/app.h"
#include "app/resources.h"
#include "render/render.h"
#include "world/world.h"

HDC windowDC;
HGLRC renderContext;
HPALETTE windowPalette;

int shiftHeld = 0;

namespace {

constexpr float TILT_STEP = 0.01745f;  // one degree, in single precision
constexpr double SHOT_SPEED = 5.0;

void requestRepaint(HWND window) { InvalidateRect(window, nullptr, FALSE); }

void onCreate(HWND window) {
    windowDC = GetDC(window);
    setupPixelFormat(windowDC);
    windowPalette = createPalette(windowDC);
    renderContext = wglCreateContext(windowDC);
    wglMakeCurrent(windowDC, renderContext);  // current for the life of the window
    setupRenderer();
    zBuffer = 0;
    view3d = 0;
    shiftHeld = 0;
    SetTimer(window, TICK_TIMER_ID, 1, nullptr);
}

void onDestroy(HWND window) {
    KillTimer(window, TICK_TIMER_ID);
    wglMakeCurrent(windowDC, nullptr);
    wglDeleteContext(renderContext);
    if (windowPalette) {
        DeleteObject(windowPalette);
    }
    ReleaseDC(window, windowDC);
    PostQuitMessage(0);
}

// Steps an angle and wraps it into 0..2 pi; a wrap drops the overshoot.
double turned(double angle, double step) {
    angle += step;
    if (angle > 2 * PI) {
        return 0;
    }
    if (angle < 0) {
        return 2 * PI;
    }
    return angle;
}

// Returns whether the key changed the picture and a repaint is due.
bool onKeyDown(WPARAM key) {
    GameObject& self = player[0];
    switch (key) {
    case VK_SHIFT:
        shiftHeld = 1;
        return false;
    case VK_SPACE:
        fireShot(self.x, self.y, self.z, SHOT_SPEED);
        return false;
    case VK_LEFT:
        if (shiftHeld) {
            self.x -= 10;
        } else {
            self.heading = turned(self.heading, PI / 30);
        }
        return true;
    case VK_RIGHT:
        if (shiftHeld) {
            self.x += 10;
        } else {
            self.heading = turned(self.heading, -(PI / 30));
        }
        return true;
    case VK_UP:
        moveForward(self.speed);
        return true;
    case VK_DOWN:
        moveForward(-self.speed);
        return true;
    case VK_NUMPAD1:
        self.viewTilt = turned(self.viewTilt, -static_cast<double>(TILT_STEP));
        return true;
    case VK_NUMPAD7:
        self.viewTilt = turned(self.viewTilt, TILT_STEP);
        return true;
    case VK_NUMPAD2:
        self.y = static_cast<float>(self.y - self.speed);
        return true;
    case VK_NUMPAD8:
        self.y = static_cast<float>(self.y + self.speed);
        return true;
    case VK_NUMPAD3:
        self.rotX += 5;
        return true;
    case VK_NUMPAD9:
        self.rotX -= 5;
        return true;
    case VK_NUMPAD4:
        self.rotZ += 5;
        return true;
    case VK_NUMPAD6:
        self.rotZ -= 5;
        return true;
    default:
        return false;
    }
}

void toggle(HWND window, HMENU menu, UINT command, int& value) {
    value = value == 0 ? 1 : 0;
    CheckMenuItem(menu, command, value ? MF_CHECKED : MF_UNCHECKED);
    requestRepaint(window);
}

void onCommand(HWND window, UINT command) {
    HMENU menu = GetMenu(window);
    switch (command) {
    case CMD_EXIT:
        DestroyWindow(window);
        break;
    case CMD_ABOUT:
        DialogBoxParamA(appInstance, MAKEINTRESOURCEA(DIALOG_ABOUT), window, aboutDialogProc, 0);
        break;
    case CMD_CULL_BACK:
        toggle(window, menu, command, cullBack);
        break;
    case CMD_Z_BUFFER:
        toggle(window, menu, command, zBuffer);
        break;
    case CMD_OUTLINE_BACK:
        toggle(window, menu, command, outlineBack);
        break;
    case CMD_FAR_VIEW:
        toggle(window, menu, command, farView);
        break;
    case CMD_CLOSE_VIEW:
        toggle(window, menu, command, closeView);
        break;
    case CMD_VIEW_3D:
        toggle(window, menu, command, view3d);
        break;
    default:
        break;
    }
}

}  // namespace

LRESULT CALLBACK mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        onCreate(window);
        return 0;
    case WM_DESTROY:
        onDestroy(window);
        return 0;
    case WM_SIZE:
        resizeViewport(LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_PAINT:
        renderFrame();
        SwapBuffers(windowDC);
        ValidateRect(window, nullptr);
        return 0;
    case WM_TIMER:
        tickWorld();
        requestRepaint(window);
        return 0;
    case WM_KEYDOWN:
        if (onKeyDown(wParam)) {
            requestRepaint(window);
        }
        return 0;
    case WM_KEYUP:
        if (wParam == VK_SHIFT) {
            shiftHeld = 0;
        }
        return 0;
    case WM_COMMAND:
        onCommand(window, LOWORD(wParam));
        return 0;
    case WM_QUERYNEWPALETTE:
        if (!windowPalette) {
            return 0;
        } else {
            SelectPalette(windowDC, windowPalette, FALSE);
            UINT changed = RealizePalette(windowDC);
            requestRepaint(window);
            return changed;
        }
    case WM_PALETTECHANGED:
        if (windowPalette && reinterpret_cast<HWND>(wParam) != window) {
            SelectPalette(windowDC, windowPalette, FALSE);
            RealizePalette(windowDC);
            UpdateColors(windowDC);
        }
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}
