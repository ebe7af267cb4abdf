// Window creation, showing, painting, closing and destruction.
#include "tests/platform/platform_test.h"

#include <GL/gl.h>

namespace {

std::vector<UINT> messagesOf(HWND window) {
    std::vector<UINT> messages;
    for (const Received& r : received) {
        if (r.window == window && r.message != WM_SETFOCUS && r.message != WM_KILLFOCUS) {
            messages.push_back(r.message);
        }
    }
    return messages;
}

}  // namespace

using Window = LayerTest;

TEST_F(Window, CreationSendsCreateThenTheClientSize) {
    struct Case {
        bool withMenu;
        int clientHeight;
    };
    for (Case c : {Case{true, 480 - MENU_BAR_HEIGHT}, Case{false, 480}}) {
        received.clear();
        HWND window = createTestWindow(c.withMenu);
        ASSERT_GE(received.size(), 2u);
        EXPECT_EQ(received[0].message, static_cast<UINT>(WM_CREATE));
        auto* create = reinterpret_cast<CREATESTRUCTA*>(received[0].lParam);
        EXPECT_EQ(received[1].message, static_cast<UINT>(WM_SIZE));
        EXPECT_EQ(LOWORD(received[1].lParam), 640);
        EXPECT_EQ(HIWORD(received[1].lParam), c.clientHeight);
        RECT client;
        ASSERT_TRUE(GetClientRect(window, &client));
        EXPECT_EQ(client.right, 640);
        EXPECT_EQ(client.bottom, c.clientHeight);
        EXPECT_EQ(GetMenu(window) != nullptr, c.withMenu);
        (void)create;
        DestroyWindow(window);
    }
}

TEST_F(Window, UpdateWindowPaintsAtOnceOnlyWhenInvalid) {
    HWND window = createTestWindow();
    received.clear();
    UpdateWindow(window);  // a window just shown is invalid
    EXPECT_EQ(messagesOf(window), std::vector<UINT>{WM_PAINT});
    received.clear();
    UpdateWindow(window);
    EXPECT_TRUE(messagesOf(window).empty());
}

TEST_F(Window, CloseGoesThroughDefWindowProcToDestroy) {
    HWND window = createTestWindow();
    received.clear();
    SendMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(messagesOf(window), (std::vector<UINT>{WM_CLOSE, WM_DESTROY}));
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(PostMessageA(window, WM_USER, 0, 0));
}

TEST_F(Window, ADisabledWindowIgnoresTheCloseBox) {
    HWND window = createTestWindow();
    EXPECT_FALSE(EnableWindow(window, FALSE));
    EXPECT_FALSE(IsWindowEnabled(window));
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = SDL_GetWindowID(window->sdl);
    SDL_PushEvent(&close);
    drainMessages();
    EXPECT_TRUE(IsWindow(window));
    EXPECT_TRUE(EnableWindow(window, TRUE));  // it was disabled
    SDL_PushEvent(&close);
    drainMessages();
    EXPECT_FALSE(IsWindow(window));
}

// The game's glViewport(0, 0, w, h) from WM_SIZE is the client area: the
// bottom rows up to the menu bar, which takes the top rows of the window.
TEST_F(Window, ViewportOfTheClientSizeEndsBelowTheMenuBar) {
    HWND window = createTestWindow();
    HDC dc = GetDC(window);
    PIXELFORMATDESCRIPTOR request{};
    request.nSize = sizeof request;
    request.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    request.cColorBits = 24;
    ASSERT_TRUE(SetPixelFormat(dc, ChoosePixelFormat(dc, &request), &request));
    HGLRC context = wglCreateContext(dc);
    ASSERT_TRUE(wglMakeCurrent(dc, context));
    RECT client;
    GetClientRect(window, &client);
    glViewport(0, 0, client.right, client.bottom);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    platform_testing::drawLayerParts(dc);
    glReadBuffer(GL_BACK);
    unsigned char top[3], bar[3];
    glReadPixels(320, client.bottom - 1, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, top);
    glReadPixels(320, client.bottom, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, bar);
    EXPECT_EQ(top[0], 255);
    EXPECT_EQ(top[1], 0);
    EXPECT_NE(bar[1], 0) << "the menu bar's first row is the game's";
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(context);
}
