// Modal dialogs from the test template, run by a test dialog procedure that
// acts from inside the modal loop the way a user would.
#include "tests/platform/platform_test.h"

#include "platform/interfaces/ui_backend.h"
#include "platform/observe.h"

#include <GL/gl.h>

#include <functional>

namespace {

// File-wide because the dialog procedure and most of the onInit lambdas capture nothing and reach
// the window through here.
HWND owner = nullptr;
std::vector<UINT> dialogMessages;
// What the current test does from inside WM_INITDIALOG; left empty, the dialog just opens.
std::function<void(HWND)> onInit;

// Runs the test's onInit when the dialog opens and turns a command into the result 10 + its id, so
// IDOK (1) gives 11 and IDCANCEL (2) gives 12. The offset keeps these apart from the 1 and 5 that
// tests pass to EndDialog themselves.
INT_PTR CALLBACK testDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    dialogMessages.push_back(message);
    switch (message) {
    case WM_INITDIALOG:
        // The 77 is the last argument runDialog passes, so this shows the parameter reaching the
        // procedure.
        EXPECT_EQ(lParam, 77);
        if (onInit) {
            onInit(dialog);
        }
        return TRUE;
    case WM_COMMAND:
        EXPECT_FALSE(IsWindowEnabled(owner)) << "the owner is disabled under the dialog";
        EndDialog(dialog, 10 + LOWORD(wParam));
        return TRUE;
    default:
        return FALSE;
    }
}

INT_PTR runDialog() {
    return DialogBoxParamA(module_instance(), MAKEINTRESOURCEA(TEST_DIALOG), owner, testDialogProc,
                           77);
}

class DialogTest : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        owner = createTestWindow();
        drainMessages();
        // The globals outlive a test, so they are emptied here. A leftover onInit would act on the
        // next test's dialog and could end it.
        dialogMessages.clear();
        onInit = nullptr;
    }
};

}  // namespace

TEST_F(DialogTest, EndsWithTheResultOfEachWayOut) {
    struct Case {
        const char* way;
        std::function<void(HWND)> act;
        INT_PTR result;
    };
    const Case cases[] = {
        {"Enter", [](HWND) { pushKey(owner, true, SDL_SCANCODE_RETURN, SDLK_RETURN); }, 10 + IDOK},
        {"Escape", [](HWND) { pushKey(owner, true, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE); },
         10 + IDCANCEL},
        {"OK button", [](HWND d) { platform_testing::clickDialogButton(d, IDOK); }, 10 + IDOK},
        // the close box is WM_CLOSE, which the dialog manager makes Cancel
        {"close box", [](HWND d) { platform_testing::clickDialogClose(d); }, 10 + IDCANCEL},
        // Alt+F4 goes to the dialog in front, not the owner: SC_CLOSE, WM_CLOSE
        {"Alt+F4",
         [](HWND) {
             pushKey(owner, true, SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT);
             pushKey(owner, true, SDL_SCANCODE_F4, SDLK_F4, KMOD_LALT);
             pushKey(owner, false, SDL_SCANCODE_F4, SDLK_F4, KMOD_LALT);
             pushKey(owner, false, SDL_SCANCODE_LALT, SDLK_LALT);
         },
         10 + IDCANCEL},
        // and so does the window manager's close of the window it is drawn in
        {"the window manager's close", [](HWND) { pushClose(owner); }, 10 + IDCANCEL},
    };
    for (const Case& c : cases) {
        onInit = c.act;
        EXPECT_EQ(runDialog(), c.result) << c.way;
        EXPECT_TRUE(IsWindowEnabled(owner)) << c.way;
        EXPECT_EQ(owner->openDialog, nullptr) << c.way;
    }
}

TEST_F(DialogTest, ControlsComeFromTheTemplate) {
    onInit = [](HWND dialog) {
        char text[16];
        EXPECT_EQ(GetDlgItemTextA(dialog, 1000, text, sizeof text), 5u);
        EXPECT_STREQ(text, "first");
        EXPECT_TRUE(SetDlgItemTextA(dialog, 1000, "a longer text than fits"));
        // The size of 7 counts the terminator, which leaves six characters, "a long".
        EXPECT_EQ(GetDlgItemTextA(dialog, 1000, text, 7), 6u);  // cut to the buffer
        EXPECT_STREQ(text, "a long");
        EXPECT_NE(GetDlgItem(dialog, IDOK), nullptr);
        EXPECT_EQ(GetDlgItem(dialog, 999), nullptr);
        EXPECT_FALSE(SetDlgItemTextA(dialog, 999, "x"));
        platform_testing::activateWindow(owner);
        EXPECT_EQ(GetFocus(), dialog) << "the focus is in the dialog over the active owner";
        // Ending from within WM_INITDIALOG returns 5 with no command sent.
        EndDialog(dialog, 5);
    };
    EXPECT_EQ(runDialog(), 5);
    EXPECT_EQ(dialogMessages.front(), static_cast<UINT>(WM_INITDIALOG));
    // No template has the id 99, so no dialog opens and the call reports -1.
    EXPECT_EQ(DialogBoxParamA(module_instance(), MAKEINTRESOURCEA(99), owner, testDialogProc, 0),
              -1);
}

// The owner keeps getting its posted, paint and timer messages meanwhile.
TEST_F(DialogTest, TheModalLoopKeepsDispatchingTheOwnersMessages) {
    setTestClock(5000);
    // Set at 5000 with a period of 10, so it falls due at 5010, ahead of the dialog's timer, due
    // at 5020.
    SetTimer(owner, 3, 10, nullptr);
    onInit = [](HWND dialog) {
        PostMessageA(owner, WM_USER, 0, 0);
        InvalidateRect(owner, nullptr, FALSE);
        setTestClock(5010);
        // Drops what the owner received while the dialog opened. The posted message and the paint
        // are still waiting to be dispatched, so they are not lost.
        received.clear();
        SetTimer(dialog, 4, 10, nullptr);  // due with the owner's, but set after it
        setTestClock(5020);
    };
    // A procedure of its own, since this dialog must end on its timer and testDialogProc ignores
    // WM_TIMER. By the time it ends, the owner's three messages must have been delivered.
    INT_PTR result = DialogBoxParamA(
        module_instance(), MAKEINTRESOURCEA(TEST_DIALOG), owner,
        [](HWND dialog, UINT message, WPARAM, LPARAM lParam) -> INT_PTR {
            if (message == WM_INITDIALOG && lParam == 77) {
                onInit(dialog);
            }
            if (message == WM_TIMER) {
                EndDialog(dialog, 1);
            }
            return FALSE;
        },
        77);
    EXPECT_EQ(result, 1);
    std::vector<UINT> ownerGot;
    for (const Received& r : received) {
        // WM_ENABLE comes from the owner being disabled and enabled around the dialog, not from
        // the loop under test.
        if (r.window == owner && r.message != WM_ENABLE) {
            ownerGot.push_back(r.message);
        }
    }
    // The order is that of Windows' queue: posted messages first, then painting, then timers.
    EXPECT_EQ(ownerGot, (std::vector<UINT>{WM_USER, WM_PAINT, WM_TIMER}));
}

// Drawn at the window's top-left over the frame; the rest stays the game's.
TEST_F(DialogTest, IsDrawnOverTheOwnersFrameAtItsTopLeft) {
    HDC dc = GetDC(owner);
    PIXELFORMATDESCRIPTOR request = gameRequest();
    // The pixel format must be set before wglCreateContext can make a context for the window.
    ASSERT_TRUE(SetPixelFormat(dc, ChoosePixelFormat(dc, &request), &request));
    HGLRC context = wglCreateContext(dc);
    ASSERT_TRUE(wglMakeCurrent(dc, context));
    onInit = [dc](HWND dialog) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // The frame is cleared to black first, so brightness found afterwards comes from what this
        // call draws.
        platform_testing::drawLayerParts(dc);
        unsigned char inside[3], outside[3];
        // OpenGL counts rows from the bottom, so this point is 100 pixels below the top, within
        // the dialog. The one at x = 620 lies to the right of it.
        glReadPixels(40, 480 - 100, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, inside);
        glReadPixels(620, 240, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, outside);
        EXPECT_GT(inside[0], 100) << "the dialog's face";
        EXPECT_EQ(outside[0], 0) << "the game's frame";
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        EndDialog(dialog, 1);
    };
    runDialog();
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(context);
}

namespace {

// Where the template's dialog is drawn over the owner: its frame and the
// screen, from the client area's top-left (the menu bar above it).
struct Placed {
    RECT frame;
    RECT screen;
};

// Opens the dialog without a modal loop, draws it once, notes its place and destroys it, so one
// dialog stands at a time. It needs a current OpenGL context for the drawing.
Placed placeDialog(HDC dc, WORD id) {
    HWND dialog = platform_testing::createDialog(module_instance(), MAKEINTRESOURCEA(id), owner,
                                                 testDialogProc);
    EXPECT_NE(dialog, nullptr);
    platform_testing::drawLayerParts(dc);
    Placed placed{};
    EXPECT_TRUE(platform_observe::dialogFrame(dialog, &placed.frame, &placed.screen));
    DestroyWindow(dialog);
    return placed;
}

}  // namespace

// In dialog units from the owner's client area's top-left, unless the
// template says DS_ABSALIGN (from the screen's) or DS_CENTER; a dialog that
// would reach past the screen's bottom goes to its top, as the Windows
// build's About dialog does on a 640x480 screen under Wine.
TEST_F(DialogTest, StandsWhereItsTemplateAsks) {
    HDC dc = GetDC(owner);
    PIXELFORMATDESCRIPTOR request = gameRequest();
    ASSERT_TRUE(SetPixelFormat(dc, ChoosePixelFormat(dc, &request), &request));
    HGLRC context = wglCreateContext(dc);
    ASSERT_TRUE(wglMakeCurrent(dc, context));

    Placed origin = placeDialog(dc, TEST_DIALOG);
    EXPECT_EQ(origin.screen.top, -MENU_BAR_HEIGHT) << "the client area starts below the menu bar";
    EXPECT_EQ(origin.screen.left, 0);
    EXPECT_EQ(origin.frame.left, 0);
    EXPECT_EQ(origin.frame.top, 0);

    Placed at = placeDialog(dc, TEST_DIALOG_AT);
    EXPECT_GT(at.frame.left, 20) << "20 dialog units are more than 20 pixels";
    EXPECT_GT(at.frame.top, 30);
    // Only the position differs between the two templates, so the width must match.
    EXPECT_EQ(at.frame.right - at.frame.left, origin.frame.right - origin.frame.left);

    Placed absolute = placeDialog(dc, TEST_DIALOG_ABSOLUTE);
    EXPECT_EQ(absolute.frame.left, at.frame.left);
    // Both templates give the same numbers, but this one counts from the screen's top, which lies
    // MENU_BAR_HEIGHT above the client area. Across, the two origins coincide.
    EXPECT_EQ(absolute.frame.top, at.frame.top - MENU_BAR_HEIGHT);

    Placed centred = placeDialog(dc, TEST_DIALOG_CENTRED);
    // The sum of two edges is twice the centre, so comparing sums avoids halves; a difference of 1
    // is half a pixel.
    EXPECT_NEAR(centred.frame.left + centred.frame.right,
                centred.screen.left + centred.screen.right, 1);
    EXPECT_NEAR(centred.frame.top + centred.frame.bottom,
                centred.screen.top + centred.screen.bottom, 1);

    Placed tall = placeDialog(dc, TEST_DIALOG_TALL);
    // The tall dialog's height is added to the top that TEST_DIALOG_AT was given, which stands for
    // the place asked for.
    EXPECT_GT(tall.frame.bottom - tall.frame.top + at.frame.top, tall.screen.bottom)
        << "where the template asks, the dialog would reach past the screen's bottom";
    EXPECT_EQ(tall.frame.top, tall.screen.top);
    EXPECT_EQ(tall.frame.left, at.frame.left) << "it fits across";
    // Three pixels on the left and three on the right make the 6.
    EXPECT_EQ(tall.frame.right - tall.frame.left, at.frame.right - at.frame.left + 6)
        << "a modal frame is 3 pixels wide";

    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(context);
}

// A label's text fits its control at every scale the picture is shown at, as
// it does at 640x480: none of it wraps onto the line below, where the label
// is high enough to show one. (At 1920x1080, 2.25 times 640x480, the About
// dialog's "Version:" lost its colon that way.)
TEST_F(DialogTest, ALabelsTextFitsItsControlAtEveryScale) {
    HDC dc = GetDC(owner);
    PIXELFORMATDESCRIPTOR request = gameRequest();
    ASSERT_TRUE(SetPixelFormat(dc, ChoosePixelFormat(dc, &request), &request));
    HGLRC context = wglCreateContext(dc);
    ASSERT_TRUE(wglMakeCurrent(dc, context));
    HWND dialog = platform_testing::createDialog(
        module_instance(), MAKEINTRESOURCEA(TEST_DIALOG_LABEL), owner, testDialogProc);
    ASSERT_NE(dialog, nullptr);
    for (float scale : {1.0f, 1.5f, 2.0f, 2.25f, 3.0f, 3.375f}) {
        ScreenPlacement placement;
        placement.width = static_cast<int>(640 * scale);
        placement.height = static_cast<int>(480 * scale);
        placement.scale = scale;
        placement.windowWidth = 640;
        placement.windowHeight = 480;
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        overlay_draw(owner, placement);
        RECT frame, screen;
        ASSERT_TRUE(platform_observe::dialogFrame(dialog, &frame, &screen)) << scale;
        // The label's foot is the dialog's; its two lines of the font's height
        // above it. Its text may reach past its right edge, never its foot.
        float line = 13 * scale;
        int bottom = static_cast<int>((frame.bottom + MENU_BAR_HEIGHT) * scale);
        int left = static_cast<int>(frame.left * scale);
        int width = static_cast<int>(60 * 6 / 4 * scale);  // the dialog's width, 60 units
        auto inkRows = [&](int from, int to) {
            int rows = 0;
            std::vector<unsigned char> row(static_cast<size_t>(width) * 3);
            for (int y = from; y < to; ++y) {
                glReadPixels(left, 480 - 1 - y, width, 1, GL_RGB, GL_UNSIGNED_BYTE, row.data());
                bool ink = false;
                for (int x = 0; x < width; ++x) {
                    ink = ink || row[static_cast<size_t>(x) * 3] < 100;
                }
                rows += ink;
            }
            return rows;
        };
        int secondLineTop = bottom - static_cast<int>(line) + 2;
        EXPECT_GT(inkRows(bottom - static_cast<int>(2 * line) + 2, secondLineTop - 2), 0)
            << scale << ": the label's text on its first line";
        EXPECT_EQ(inkRows(secondLineTop, bottom - 2), 0)
            << scale << ": none of the label's text on its second line";
    }
    DestroyWindow(dialog);
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(context);
}
