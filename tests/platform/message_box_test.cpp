// A message box of the layer's own over a window the GL context draws: a
// modal loop on the calling thread that keeps dispatching the thread's other
// messages while it is up, drawn in that window, and closed by its keys.
#include "tests/platform/platform_test.h"

#include <GL/gl.h>

namespace {

HWND window = nullptr;
int ticksUnderBox = 0;
bool boxSeen = false;
UINT closingKey = 0;
bool closingWithAlt = false;   // WM_SYSKEYDOWN, as a key held with Alt comes
bool closedByManager = false;  // the window manager's close instead of a key

// The window's timer, dispatched by the box's loop: after a few ticks with
// the box up, a key and then the closing key arrive as the keyboard puts them.
void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD) {
    boxSeen = boxSeen || messageBox_shownIn(window) != nullptr;
    if (++ticksUnderBox == 5) {
        queue_postInput(window, WM_KEYDOWN, 'A', 1);
        queue_postInput(window, WM_KEYUP, 'A', static_cast<LPARAM>(0xC0000001u));
        if (closedByManager) {
            pushClose(window);
            return;
        }
        UINT down = closingWithAlt ? WM_SYSKEYDOWN : WM_KEYDOWN;
        UINT up = closingWithAlt ? WM_SYSKEYUP : WM_KEYUP;
        queue_postInput(window, down, closingKey, 1);
        queue_postInput(window, up, closingKey, static_cast<LPARAM>(0xC0000001u));
    }
}

}  // namespace

class MessageBoxTest : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        window = createWindowWithFormat();
        dc = GetDC(window);
        context = wglCreateContext(dc);
        ASSERT_TRUE(wglMakeCurrent(dc, context));
    }
    void TearDown() override {
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(context);
        LayerTest::TearDown();
    }
    HDC dc = nullptr;
    HGLRC context = nullptr;
};

// OK is pressed by Return, Escape, Space and Alt+F4, and by the window
// manager's close of the window it is drawn in, which goes to the box, not
// the window.
TEST_F(MessageBoxTest, RunsItsOwnLoopInTheWindowUntilItsKey) {
    struct Way {
        const char* what;
        UINT key;
        bool withAlt;
        bool byManager;
    };
    const Way ways[] = {
        {"Return", VK_RETURN, false, false},
        {"Escape", VK_ESCAPE, false, false},
        {"Space", VK_SPACE, false, false},
        {"Alt+F4", VK_F4, true, false},
        {"the window manager's close", 0, false, true},
    };
    for (const Way& way : ways) {
        const char* key = way.what;
        drainMessages();
        received.clear();
        ticksUnderBox = 0;
        boxSeen = false;
        closingKey = way.key;
        closingWithAlt = way.withAlt;
        closedByManager = way.byManager;
        UINT_PTR timer = SetTimer(window, 0, 1, tick);
        EXPECT_EQ(MessageBoxA(nullptr, "Could not load Texture", nullptr, MB_OK), IDOK) << key;
        KillTimer(window, timer);
        EXPECT_GE(ticksUnderBox, 5) << "the window's timer went on under the box";
        EXPECT_TRUE(boxSeen) << "the box was shown in the window";
        EXPECT_EQ(messageBox_shownIn(window), nullptr) << "and is gone";
        EXPECT_TRUE(IsWindow(window)) << key << ": the window stays";
        for (const Received& r : received) {
            EXPECT_NE(r.message, static_cast<UINT>(WM_KEYDOWN)) << "the box's keys are its own";
            EXPECT_NE(r.message, static_cast<UINT>(WM_CLOSE)) << key << ": the close was the box's";
            EXPECT_NE(r.message, static_cast<UINT>(WM_SYSCOMMAND)) << key;
        }
    }
}

// The box is drawn in the frames the window's SwapBuffers shows: its face
// over the middle of the game's black frame while it is up.
TEST_F(MessageBoxTest, IsDrawnInTheWindowsFrames) {
    static unsigned char middle[3];
    static HDC drawOn = nullptr;
    drawOn = dc;
    closingKey = VK_RETURN;
    ticksUnderBox = 0;
    UINT_PTR timer = SetTimer(window, 0, 1, [](HWND, UINT, UINT_PTR, DWORD) {
        if (++ticksUnderBox == 2) {
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            platform_testing::drawLayerParts(drawOn);
            glReadPixels(320, 240, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, middle);
            queue_postInput(window, WM_KEYDOWN, VK_RETURN, 1);
        }
    });
    MessageBoxA(window, "text", "caption", MB_OK | MB_ICONINFORMATION);
    KillTimer(window, timer);
    EXPECT_GT(middle[0], 100) << "the box's face in the middle of the frame";
    glClear(GL_COLOR_BUFFER_BIT);
    platform_testing::drawLayerParts(dc);
    glReadPixels(320, 240, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, middle);
    EXPECT_EQ(middle[0], 0) << "gone once closed";
}

namespace {

// A program whose frame raises the box half-way, with its matrix moved and
// texturing on, as a texture that fails to load mid-frame does. The frames
// its procedure draws while the box is up are recorded as they start.
struct FrameSeen {
    float modelviewX;  // the modelview matrix's x translation
    bool texturing;
};
std::vector<FrameSeen> framesUnderBox;
FrameSeen resumedAs{};
bool boxRaised = false;

LRESULT CALLBACK paintingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) {
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    auto seen = [] {
        float matrix[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, matrix);
        return FrameSeen{matrix[12], glIsEnabled(GL_TEXTURE_2D) == GL_TRUE};
    };
    if (boxRaised) {
        framesUnderBox.push_back(seen());
        if (framesUnderBox.size() == 3) {
            messageBox_pressOK(hwnd);
        }
    }
    glClear(GL_COLOR_BUFFER_BIT);
    glPushMatrix();
    glTranslatef(5, 0, 0);
    glEnable(GL_TEXTURE_2D);
    if (!boxRaised) {
        boxRaised = true;
        MessageBoxA(nullptr, "Could not load Texture", nullptr, MB_OK);
        resumedAs = seen();
    }
    glDisable(GL_TEXTURE_2D);
    glPopMatrix();
    SwapBuffers(GetDC(hwnd));
    ValidateRect(hwnd, nullptr);
    if (framesUnderBox.size() < 3) {
        InvalidateRect(hwnd, nullptr, FALSE);  // the next frame, as the game's ticks ask
    }
    return 0;
}

}  // namespace

// The frames drawn under a box that came up mid-frame start as the last
// whole frame ended, not in that frame's middle (where the game's would draw
// its world through the enemy's matrix, with its texture on); the frame
// interrupted goes on as it was once the box is gone.
TEST_F(MessageBoxTest, FramesUnderABoxFromAPaintStartWhereTheLastOneEnded) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = paintingProc;
    windowClass.hInstance = module_instance();
    windowClass.lpszClassName = "TestPaintingBox";
    RegisterClassA(&windowClass);  // once for the process
    HWND painted = CreateWindowExA(0, "TestPaintingBox", "painted", WS_OVERLAPPEDWINDOW, 0, 0, 320,
                                   240, nullptr, nullptr, module_instance(), nullptr);
    ASSERT_NE(painted, nullptr);
    ShowWindow(painted, SW_SHOW);
    HDC paintedDC = GetDC(painted);
    PIXELFORMATDESCRIPTOR request = gameRequest();
    ASSERT_TRUE(SetPixelFormat(paintedDC, ChoosePixelFormat(paintedDC, &request), &request));
    HGLRC paintedContext = wglCreateContext(paintedDC);
    ASSERT_TRUE(wglMakeCurrent(paintedDC, paintedContext));
    SwapBuffers(paintedDC);  // a whole frame first, as the game's before its box
    framesUnderBox.clear();
    boxRaised = false;
    UpdateWindow(painted);
    ASSERT_TRUE(boxRaised);
    ASSERT_EQ(framesUnderBox.size(), 3u) << "the program went on painting under the box";
    for (const FrameSeen& frame : framesUnderBox) {
        EXPECT_EQ(frame.modelviewX, 0) << "a frame under the box starts from the last one's matrix";
        EXPECT_FALSE(frame.texturing) << "and with its switches";
    }
    EXPECT_EQ(resumedAs.modelviewX, 5) << "the frame interrupted goes on with its own matrix";
    EXPECT_TRUE(resumedAs.texturing) << "and its own switches";
    wglMakeCurrent(dc, context);
    wglDeleteContext(paintedContext);
    DestroyWindow(painted);
}
