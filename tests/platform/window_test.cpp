// Window creation, showing, painting, closing and destruction.
#include "tests/platform/platform_test.h"

#include <GL/gl.h>

#include <algorithm>
#include <ostream>

namespace {

// Splits the received messages in two: messagesOf leaves these out, activationMessages keeps
// nothing else.
bool isActivation(UINT message) {
    return message == WM_ACTIVATE || message == WM_ACTIVATEAPP || message == WM_SETFOCUS ||
           message == WM_KILLFOCUS;
}

// Without the activation messages, a test can compare the whole list exactly, whether or not the
// window gained or lost the focus meanwhile.
std::vector<UINT> messagesOf(HWND window) {
    std::vector<UINT> messages;
    for (const Received& r : received) {
        if (r.window == window && !isActivation(r.message)) {
            messages.push_back(r.message);
        }
    }
    return messages;
}

// The parts of a received message that the tests compare. The equality operator lets EXPECT_EQ
// compare whole vectors, order included.
struct Sent {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Sent& other) const {
        return window == other.window && message == other.message && wParam == other.wParam &&
               lParam == other.lParam;
    }
};

// The test framework prints a failed comparison through this. std::hex stays set on a stream, so
// std::dec has to follow before wParam and lParam.
std::ostream& operator<<(std::ostream& out, const Sent& sent) {
    return out << "{" << sent.window << ", 0x" << std::hex << sent.message << std::dec << ", "
               << sent.wParam << ", " << sent.lParam << "}";
}

// Keeps the messages of all windows in one list, in the order they came, so that the order between
// two windows can be checked too.
std::vector<Sent> activationMessages() {
    std::vector<Sent> sent;
    for (const Received& r : received) {
        if (isActivation(r.message)) {
            sent.push_back(Sent{r.window, r.message, r.wParam, r.lParam});
        }
    }
    return sent;
}

// WM_ACTIVATE names the other window in lParam, but the focus messages name it in wParam, so those
// cast the result once more.
LPARAM handle(HWND window) { return reinterpret_cast<LPARAM>(window); }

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
        // Fatal, because the lines below index the first two messages.
        ASSERT_GE(received.size(), 2u);
        EXPECT_EQ(received[0].message, static_cast<UINT>(WM_CREATE));
        auto* create = reinterpret_cast<CREATESTRUCTA*>(received[0].lParam);
        EXPECT_EQ(received[1].message, static_cast<UINT>(WM_SIZE));
        // WM_SIZE packs the client width in the low word and the height in the high word. The menu
        // bar takes its height from the client area only where there is a menu.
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
    // Silent only if handling the first WM_PAINT left the window valid.
    UpdateWindow(window);
    EXPECT_TRUE(messagesOf(window).empty());
}

TEST_F(Window, CloseGoesThroughDefWindowProcToDestroy) {
    HWND window = createTestWindow();
    received.clear();
    // The window procedure passes WM_CLOSE on, and DefWindowProc answers it by destroying the
    // window, hence WM_DESTROY second. The handle is refused from then on.
    SendMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(messagesOf(window), (std::vector<UINT>{WM_CLOSE, WM_DESTROY}));
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(PostMessageA(window, WM_USER, 0, 0));
}

TEST_F(Window, ADisabledWindowIgnoresTheCloseBox) {
    HWND window = createTestWindow();
    // EnableWindow returns whether the window was disabled before the call, not whether the call
    // worked: false here, true when it is enabled again below.
    EXPECT_FALSE(EnableWindow(window, FALSE));
    EXPECT_FALSE(IsWindowEnabled(window));
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = SDL_GetWindowID(sdlOf(window));
    // SDL copies the event into its queue, so the same struct can be pushed again later. Nothing
    // acts on it until drainMessages takes the queue's messages.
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
    // glClear ignores the viewport, so the bar's rows turn red too. Any green found there
    // afterwards must come from the bar drawn over them.
    glClear(GL_COLOR_BUFFER_BIT);
    platform_testing::drawLayerParts(dc);
    glReadBuffer(GL_BACK);
    unsigned char top[3], bar[3];
    // OpenGL counts rows from the bottom, so client.bottom - 1 is the client area's top row and
    // client.bottom the bar's lowest. Both are read before any swap, which would leave the back
    // buffer undefined.
    glReadPixels(320, client.bottom - 1, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, top);
    glReadPixels(320, client.bottom, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, bar);
    EXPECT_EQ(top[0], 255);
    EXPECT_EQ(top[1], 0);
    EXPECT_NE(bar[1], 0) << "the menu bar's first row is the game's";
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(context);
}

// The activation moves as on Windows: the window left hears it first, then
// every top-level window when it enters or leaves the program (a null window
// stands for another program's), then the window that takes it; the focus
// follows.
TEST_F(Window, ActivationMovesInWindowsOrder) {
    HWND a = createTestWindow();
    HWND b = createTestWindow();
    // Gives the first step a known start, with the activation at a.
    platform_testing::activateWindow(a);
    struct Step {
        const char* what;
        HWND activate;
        std::vector<Sent> sent;
    };
    // Each step starts from the activation the one before it left, so their order matters. The
    // last activates b, which already has it, and expects no message at all.
    const Step steps[] = {
        {"to another program",
         nullptr,
         {{a, WM_ACTIVATE, WA_INACTIVE, 0},
          {a, WM_ACTIVATEAPP, FALSE, 0},
          {b, WM_ACTIVATEAPP, FALSE, 0},
          {a, WM_KILLFOCUS, 0, 0}}},
        {"back from it",
         a,
         {{a, WM_ACTIVATEAPP, TRUE, 0},
          {b, WM_ACTIVATEAPP, TRUE, 0},
          {a, WM_ACTIVATE, WA_ACTIVE, 0},
          {a, WM_SETFOCUS, 0, 0}}},
        {"to another window of the program",
         b,
         {{a, WM_ACTIVATE, WA_INACTIVE, handle(b)},
          {b, WM_ACTIVATE, WA_ACTIVE, handle(a)},
          {a, WM_KILLFOCUS, static_cast<WPARAM>(handle(b)), 0},
          {b, WM_SETFOCUS, static_cast<WPARAM>(handle(a)), 0}}},
        {"to the window that has it", b, {}},
    };
    for (const Step& step : steps) {
        received.clear();
        platform_testing::activateWindow(step.activate);
        std::vector<Sent> got = activationMessages();
        // Windows of other tests may still be open: only these two count.
        got.erase(std::remove_if(got.begin(), got.end(),
                                 [&](const Sent& s) { return s.window != a && s.window != b; }),
                  got.end());
        EXPECT_EQ(got, step.sent) << step.what;
        EXPECT_EQ(GetActiveWindow(), step.activate) << step.what;
    }
    DestroyWindow(a);
    DestroyWindow(b);
}

// What the window hears as the player switches to another program and back:
// the activation leaves, the window is minimised (WM_SIZE with 0, 0),
// restored (the client size again), and the activation comes back.
TEST_F(Window, SwitchingAwayAndBackSendsWhatWindowsSends) {
    HWND window = createTestWindow();
    platform_testing::activateWindow(window);
    // Takes the events still waiting from the window's creation, which could otherwise be counted
    // in the first step.
    drainMessages();
    // The size a restored window reports: width in the low word, height without the menu bar in
    // the high word. A minimised one reports 0 for both.
    const LPARAM client = MAKELPARAM(640, 480 - MENU_BAR_HEIGHT);
    struct Step {
        Uint8 event;
        std::vector<Sent> sent;
    };
    // The steps follow on from one another: the focus can only be gained in the last because the
    // first lost it.
    const Step steps[] = {
        {SDL_WINDOWEVENT_FOCUS_LOST,
         {{window, WM_ACTIVATE, WA_INACTIVE, 0},
          {window, WM_ACTIVATEAPP, FALSE, 0},
          {window, WM_KILLFOCUS, 0, 0}}},
        {SDL_WINDOWEVENT_MINIMIZED, {{window, WM_SIZE, SIZE_MINIMIZED, 0}}},
        {SDL_WINDOWEVENT_RESTORED, {{window, WM_SIZE, SIZE_RESTORED, client}}},
        {SDL_WINDOWEVENT_FOCUS_GAINED,
         {{window, WM_ACTIVATEAPP, TRUE, 0},
          {window, WM_ACTIVATE, WA_ACTIVE, 0},
          {window, WM_SETFOCUS, 0, 0}}},
    };
    for (const Step& step : steps) {
        received.clear();
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = step.event;
        // The event names its window by SDL's id, not by the HWND.
        event.window.windowID = SDL_GetWindowID(sdlOf(window));
        SDL_PushEvent(&event);
        drainMessages();
        std::vector<Sent> got;
        for (const Received& r : received) {
            // WM_SIZE is kept beside the activation messages. Others, such as WM_PAINT, are left
            // out, so they cannot upset the comparison.
            if (r.window == window && (isActivation(r.message) || r.message == WM_SIZE)) {
                got.push_back(Sent{r.window, r.message, r.wParam, r.lParam});
            }
        }
        EXPECT_EQ(got, step.sent) << "SDL window event " << int(step.event);
    }
    DestroyWindow(window);
}

namespace {

platform_testing::MenuState barSeen;
bool barLookedAt = false;
HWND barWindow = nullptr;

// Runs once every key and change is taken: what the bar shows then; a menu
// left open is closed for the next case, as the activation leaving closes it.
void CALLBACK lookAtBar(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    barSeen = platform_testing::menuState(barWindow);
    barLookedAt = true;
    platform_testing::activateWindow(barWindow);
    platform_testing::activateWindow(nullptr);
}

}  // namespace

// An Alt pressed in the window and let go as the activation leaves for
// another program (Alt+Tab: SDL lets go of the keys held as the focus
// leaves) opens no menu, whether the program saw the press before the
// focus left or the three came together, before it looked at any, as they
// do when it is busy; with the activation kept, the Alt alone opens the
// bar.
TEST_F(Window, AnAltLetGoAsTheActivationLeavesOpensNoMenu) {
    struct Case {
        const char* what;
        bool pressSeenFirst;
        bool focusLeaves;
        int mode;  // the bar's, as menuState tells it
    };
    const Case cases[] = {
        {"the press seen, then the release as the focus leaves", true, true, 0},
        {"press, release and the focus leaving together", false, true, 0},
        {"pressed and released with the activation kept", false, false, 1},
    };
    for (const Case& c : cases) {
        HWND window = createTestWindow();
        platform_testing::activateWindow(window);
        drainMessages();
        pushKey(window, true, SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT);
        if (c.pressSeenFirst) {
            drainMessages();
        }
        pushKey(window, false, SDL_SCANCODE_LALT, SDLK_LALT);
        if (c.focusLeaves) {
            SDL_Event event{};
            event.type = SDL_WINDOWEVENT;
            event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
            event.window.windowID = SDL_GetWindowID(sdlOf(window));
            SDL_PushEvent(&event);
        }
        barWindow = window;
        barLookedAt = false;
        SetTimer(nullptr, 0, 1, lookAtBar);  // timers come after every posted message
        MSG msg;
        while (!barLookedAt && GetMessageA(&msg, nullptr, 0, 0)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        EXPECT_EQ(barSeen.mode, c.mode) << c.what;
        DestroyWindow(window);
    }
}
