// The tests' OpenGL window for the Windows build: a window of the test's own
// with a WGL context, made with the same Win32 calls as the game makes.
#include "platform/win32.h"
#include "tests/support/offscreen_context.h"

namespace {

// Shared by all calls below: swapping and making current work on what openGLWindow stored here, so
// they belong between opening and closing.
HWND window = nullptr;
HDC dc = nullptr;
HGLRC context = nullptr;

LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

bool openGLWindow(int width, int height) {
    WNDCLASSA windowClass{};
    // With a device context of its own, the window lets dc be kept for later swaps instead of
    // being fetched for each one.
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "QuorvaxTestGL";
    // The result is not needed: when the class is still registered from an earlier opening, this
    // fails and CreateWindowExA finds the existing class.
    RegisterClassA(&windowClass);
    window = CreateWindowExA(0, windowClass.lpszClassName, "gl window", WS_POPUP, 0, 0, width,
                             height, nullptr, nullptr, windowClass.hInstance, nullptr);
    if (!window) {
        return false;
    }
    dc = GetDC(window);
    PIXELFORMATDESCRIPTOR request{};
    request.nSize = sizeof request;
    request.nVersion = 1;
    request.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    request.iPixelType = PFD_TYPE_RGBA;
    request.cColorBits = 24;
    request.cDepthBits = 24;
    // Must precede wglCreateContext, which takes the pixel format from dc. On failure the window
    // stays open until closeGLWindow.
    if (!SetPixelFormat(dc, ChoosePixelFormat(dc, &request), &request)) {
        return false;
    }
    context = wglCreateContext(dc);
    return context && wglMakeCurrent(dc, context);
}

void closeGLWindow() {
    // Nothing may be current when the context is deleted, and dc has to be released while its
    // window still exists.
    wglMakeCurrent(nullptr, nullptr);
    if (context) {
        wglDeleteContext(context);
    }
    if (window) {
        ReleaseDC(window, dc);
        DestroyWindow(window);
    }
    context = nullptr;
    dc = nullptr;
    window = nullptr;
}

// The context was created for dc, so the two are bound together again after a test has made
// another context current.
void makeGLWindowCurrent() { wglMakeCurrent(dc, context); }

void swapGLWindow() { SwapBuffers(dc); }

const char* glWindowError() { return ""; }
