// The tests' OpenGL fixture for the Windows build: a window of the test's own
// with a WGL context, made with the same Win32 calls as the game makes.
#include "tests/support/gl_context.h"
#include "platform/win32.h"

#include <filesystem>
#include <random>

namespace {

// One set of handles serves the whole suite: openGLWindow fills them, each SetUp makes them
// current, and closeGLWindow resets them to null.
HWND window = nullptr;
HDC dc = nullptr;
HGLRC context = nullptr;

LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

bool openGLWindow(int width, int height) {
    WNDCLASSA windowClass{};
    // Gives the window a device context of its own, which keeps its pixel format and can be held
    // in dc for the window's whole life.
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "QuorvaxTestGL";
    // The class stays registered after the window is destroyed. For a later suite in the same
    // process this call fails, and the window is made from the class already there.
    RegisterClassA(&windowClass);
    // A popup window has no frame or caption, so its drawing area is the full width by height that
    // the tests read pixels from.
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
    // The format must be set before wglCreateContext, which builds the context for it, and a
    // window's format can be set only once. If nothing matches, ChoosePixelFormat gives 0 and
    // SetPixelFormat fails.
    if (!SetPixelFormat(dc, ChoosePixelFormat(dc, &request), &request)) {
        return false;
    }
    context = wglCreateContext(dc);
    return context && wglMakeCurrent(dc, context);
}

void closeGLWindow() {
    // The context is released from the thread before it is deleted, and the device context goes
    // back before its window is destroyed. The null checks let this run after an opening that
    // stopped partway.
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

}  // namespace

bool GLContextTest::opened = false;

void GLContextTest::SetUpTestSuite() { opened = openGLWindow(WIDTH, HEIGHT); }

void GLContextTest::TearDownTestSuite() {
    closeGLWindow();
    opened = false;
}

void GLContextTest::SetUp() {
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test draws without a
    // context.
    ASSERT_TRUE(opened) << "no OpenGL context";
    wglMakeCurrent(dc, context);
    // glGetError hands out one pending error per call, so it is called until none is left over
    // from an earlier test.
    while (glGetError() != GL_NO_ERROR) {
    }
}

std::array<unsigned char, 3> GLContextTest::pixelAt(int x, int y) {
    // Starts at zero: if the read raises an error, OpenGL leaves the bytes alone and the result is
    // black.
    std::array<unsigned char, 3> rgb{};
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return rgb;
}

ScopedWorkingDirectory::ScopedWorkingDirectory() {
    namespace fs = std::filesystem;
    previous_ = fs::current_path().string();
    std::random_device seed;
    // Stops at the first directory actually created; a name already in use returns false and leads
    // to another random one.
    for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
        fs::path candidate = fs::temp_directory_path() / ("quorvax-test-" + std::to_string(seed()));
        std::error_code error;
        if (fs::create_directory(candidate, error)) {
            path_ = candidate.string();
        }
    }
    if (!path_.empty()) {
        fs::current_path(path_);
    }
}

ScopedWorkingDirectory::~ScopedWorkingDirectory() {
    // Windows will not delete a process's current directory, so the old one is restored before the
    // removal.
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}
