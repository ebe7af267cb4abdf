// The About dialog's procedure called directly, on a real OpenGL context:
// the six strings, the error lines and the ways it ends.
#include "app/app.h"
#include "app/resources.h"
#include "platform/testing.h"
#include "tests/support/gl_context.h"

#include <GL/glu.h>

#include <string>

namespace {

LRESULT CALLBACK ownerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

class AboutDialog : public GLContextTest {
protected:
    void SetUp() override {
        GLContextTest::SetUp();
        // SetUp runs before each test, but a class name can be registered only once in a process,
        // so the flag lets the first test register it for all.
        static bool registered = false;
        if (!registered) {
            registered = true;
            WNDCLASSA windowClass{};
            windowClass.lpfnWndProc = ownerProc;
            windowClass.lpszClassName = "AboutOwner";
            RegisterClassA(&windowClass);
        }
        owner = CreateWindowExA(0, "AboutOwner", "owner", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480,
                                nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(owner, nullptr);
    }
    void TearDown() override { platform_testing::resetLayer(); }

    // The message goes straight to the procedure, so the lines are filled in by the time this
    // returns. The checks are EXPECT because ASSERT works only in a function that returns void.
    HWND open() {
        HWND dialog = platform_testing::createDialog(nullptr, MAKEINTRESOURCEA(DIALOG_ABOUT), owner,
                                                     aboutDialogProc);
        EXPECT_NE(dialog, nullptr);
        EXPECT_EQ(aboutDialogProc(dialog, WM_INITDIALOG, 0, 0), TRUE);
        return dialog;
    }

    // GetDlgItemTextA returns the number of characters copied, without the terminator, and the
    // string is cut to that. An empty control gives 0 and so an empty string.
    static std::string line(HWND dialog, int id) {
        std::string text(1 << 16, '\0');  // room for the whole extensions list
        text.resize(GetDlgItemTextA(dialog, id, text.data(), static_cast<int>(text.size())));
        return text;
    }

    // The end mark is whatever text GLU has for GL_NO_ERROR, so no wording is fixed here.
    static std::string noError() {
        return reinterpret_cast<const char*>(gluErrorString(GL_NO_ERROR));
    }

    HWND owner = nullptr;
};

}  // namespace

TEST_F(AboutDialog, ShowsTheSixStrings) {
    struct Case {
        int id;
        const GLubyte* expected;
    };
    // glGetString needs a current context and gives null without one. The fixture's context is
    // current here, before the dialog opens.
    const Case cases[] = {
        {IDC_GL_VENDOR, glGetString(GL_VENDOR)},
        {IDC_GL_RENDERER, glGetString(GL_RENDERER)},
        {IDC_GL_VERSION, glGetString(GL_VERSION)},
        {IDC_GL_EXTENSIONS, glGetString(GL_EXTENSIONS)},
        {IDC_GLU_VERSION, gluGetString(GLU_VERSION)},
        {IDC_GLU_EXTENSIONS, gluGetString(GLU_EXTENSIONS)},
    };
    HWND dialog = open();
    for (const Case& c : cases) {
        // Comparing a std::string with a null pointer is undefined, so a missing string has to
        // stop the test here.
        ASSERT_NE(c.expected, nullptr);
        EXPECT_EQ(line(dialog, c.id), reinterpret_cast<const char*>(c.expected)) << c.id;
    }
}

TEST_F(AboutDialog, WithNoErrorPendingShowsOnlyTheEndMark) {
    HWND dialog = open();
    EXPECT_EQ(line(dialog, IDC_ERROR_FIRST), noError());
    for (int id = IDC_ERROR_FIRST + 1; id < IDC_ERROR_FIRST + ERROR_LINE_COUNT; ++id) {
        EXPECT_EQ(line(dialog, id), "") << id;
    }
}

// Mesa keeps one error flag, so one error is what can be pending at once.
TEST_F(AboutDialog, ShowsThePendingErrorThenTheEndMarkAndConsumesIt) {
    // 0xFFFF names no capability, so the call only leaves GL_INVALID_ENUM pending for the dialog
    // to find.
    glEnable(0xFFFF);
    HWND first = open();
    EXPECT_EQ(line(first, IDC_ERROR_FIRST),
              reinterpret_cast<const char*>(gluErrorString(GL_INVALID_ENUM)));
    EXPECT_EQ(line(first, IDC_ERROR_FIRST + 1), noError());
    for (int id = IDC_ERROR_FIRST + 2; id < IDC_ERROR_FIRST + ERROR_LINE_COUNT; ++id) {
        EXPECT_EQ(line(first, id), "") << id;
    }
    EndDialog(first, 1);
    DestroyWindow(first);
    // Reading an error clears it, so a second dialog on the same context starts with the end mark.
    HWND second = open();
    EXPECT_EQ(line(second, IDC_ERROR_FIRST), noError());
    EXPECT_EQ(line(second, IDC_ERROR_FIRST + 1), "");
}

TEST_F(AboutDialog, OkAndTheCloseBoxEndItWithOneButCancelDoesNot) {
    struct Case {
        UINT message;
        WPARAM wParam;
        bool ends;
    };
    for (Case c : {Case{WM_COMMAND, IDOK, true}, Case{WM_CLOSE, 0, true},
                   Case{WM_COMMAND, IDCANCEL, false}, Case{WM_COMMAND, 40001, false}}) {
        // Each case gets its own dialog, so one that has ended cannot pass its state to the next.
        HWND dialog = open();
        // The procedure returns FALSE in all four cases, so only dialogEnded can tell those that
        // end it from the others.
        EXPECT_EQ(aboutDialogProc(dialog, c.message, c.wParam, 0), FALSE);
        INT_PTR result = 0;
        EXPECT_EQ(platform_testing::dialogEnded(dialog, &result), c.ends)
            << c.message << " " << c.wParam;
        if (c.ends) {
            EXPECT_EQ(result, 1);
        }
        DestroyWindow(dialog);
    }
}
