// The main window procedure: it owns the device context, the OpenGL context
// and the palette, ticks the world on the timer, paints, and turns keys and
// menu commands into changes of the player and of the display toggles; each
// tick reads the gamepad first.
#include "app/app.h"
#include "app/controls.h"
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

// The keys of the player's actions. Each keypad key has a letter beside it
// for keyboards without a keypad, laid out as the keypad's keys are: W over
// S as 8 over 2, T over G as 7 over 1, I over K as 9 over 3, J beside L as 4
// beside 6. None is the access key of a menu or of a menu item, so none opens
// one after Alt.
struct KeyAction {
    WPARAM key;
    PlayerAction action;
};

constexpr KeyAction keyActions[] = {
    {VK_UP, ACTION_FORWARD},          {VK_DOWN, ACTION_BACK},
    {VK_NUMPAD8, ACTION_CLIMB},       {'W', ACTION_CLIMB},
    {VK_NUMPAD2, ACTION_DIVE},        {'S', ACTION_DIVE},
    {VK_NUMPAD7, ACTION_CAMERA_UP},   {'T', ACTION_CAMERA_UP},
    {VK_NUMPAD1, ACTION_CAMERA_DOWN}, {'G', ACTION_CAMERA_DOWN},
    {VK_NUMPAD3, ACTION_PITCH},       {'K', ACTION_PITCH},
    {VK_NUMPAD9, ACTION_PITCH_BACK},  {'I', ACTION_PITCH_BACK},
    {VK_NUMPAD4, ACTION_ROLL},        {'J', ACTION_ROLL},
    {VK_NUMPAD6, ACTION_ROLL_BACK},   {'L', ACTION_ROLL_BACK},
    {VK_SPACE, ACTION_FIRE},
};

PlayerAction keyAction(WPARAM key) {
    // Shift turns the Left and Right arrows from turning into stepping.
    if (key == VK_LEFT) {
        return shiftHeld ? ACTION_STEP_LEFT : ACTION_TURN_LEFT;
    }
    if (key == VK_RIGHT) {
        return shiftHeld ? ACTION_STEP_RIGHT : ACTION_TURN_RIGHT;
    }
    for (const KeyAction& entry : keyActions) {
        if (entry.key == key) {
            return entry.action;
        }
    }
    return ACTION_NONE;
}

// Returns whether the key changed the picture and a repaint is due.
bool onKeyDown(WPARAM key) {
    if (key == VK_SHIFT) {
        shiftHeld = 1;
        return false;
    }
    return doPlayerAction(keyAction(key));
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

bool doPlayerAction(PlayerAction action) {
    GameObject& self = player[0];
    switch (action) {
    case ACTION_FIRE:
        fireShot(self.x, self.y, self.z, SHOT_SPEED);
        return false;
    case ACTION_STEP_LEFT:
        self.x -= 10;
        return true;
    case ACTION_TURN_LEFT:
        self.heading = turned(self.heading, PI / 30);
        return true;
    case ACTION_STEP_RIGHT:
        self.x += 10;
        return true;
    case ACTION_TURN_RIGHT:
        self.heading = turned(self.heading, -(PI / 30));
        return true;
    case ACTION_FORWARD:
        moveForward(self.speed);
        return true;
    case ACTION_BACK:
        moveForward(-self.speed);
        return true;
    case ACTION_CAMERA_DOWN:
        self.viewTilt = turned(self.viewTilt, -static_cast<double>(TILT_STEP));
        return true;
    case ACTION_CAMERA_UP:
        self.viewTilt = turned(self.viewTilt, TILT_STEP);
        return true;
    case ACTION_DIVE:
        self.y = static_cast<float>(self.y - self.speed);
        return true;
    case ACTION_CLIMB:
        self.y = static_cast<float>(self.y + self.speed);
        return true;
    case ACTION_PITCH:
        self.rotX += 5;
        return true;
    case ACTION_PITCH_BACK:
        self.rotX -= 5;
        return true;
    case ACTION_ROLL:
        self.rotZ += 5;
        return true;
    case ACTION_ROLL_BACK:
        self.rotZ -= 5;
        return true;
    case ACTION_NONE:
    case ACTION_COUNT:
        break;
    }
    return false;
}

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
        pollGamepad(window);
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
