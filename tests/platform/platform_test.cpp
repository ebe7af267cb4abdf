/*
 * Builds the fixtures that the layer's tests run on: menu, dialog and icon tables, a window that
 * logs its messages, hand-made SDL events and a clock set by hand. The tables are handed over
 * once, by a global test environment, before any test creates a window. A test then creates a
 * window, pushes events or moves the clock, takes messages from the queue, and reads in the shared
 * log what reached the window procedure.
 */
#include "tests/platform/platform_test.h"

#include "platform/program.h"

std::vector<Received> received;

namespace {

const MenuItemResource fileItems[] = {{"&Quit", CMD_QUIT}};
const MenuItemResource optionItems[] = {{"&Alpha", CMD_ALPHA}, {"&Beta && more", CMD_BETA}};
const MenuPopupResource popups[] = {{"&File", fileItems, 1}, {"&Options", optionItems, 2}};
// Access keys that titles and items share.
const MenuItemResource gameItems[] = {
    {"&Save", CMD_SAVE}, {"&Slow", CMD_SLOW}, {"S&top", CMD_STOP}};
const MenuItemResource goItems[] = {{"&Run", CMD_RUN}};
// &Save and &Slow share S, and &Game and &Go share G, while S&top answers to T. The trailing 3 and
// 1 are the item counts, kept by hand.
const MenuPopupResource sameKeyPopups[] = {{"&Game", gameItems, 3}, {"&Go", goItems, 1}};
const MenuResource menus[] = {{TEST_MENU, popups, 2}, {TEST_MENU_SAME_KEYS, sameKeyPopups, 2}};

// Five of the dialogs below share these three controls, so a change here reaches them all, and
// another control means raising each of their counts.
const DialogControlResource dialogControls[] = {
    {"BUTTON", "OK", IDOK, WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 10, 60, 50, 14},
    {"STATIC", "first", 1000, WS_CHILD | WS_VISIBLE | SS_LEFT, 10, 10, 100, 8},
    {"BUTTON", "Group", -1, WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 5, 2, 150, 40},
};
// The About dialog's "Version:", at its place and width: 26 units, which the
// text just fits at 640x480; two lines high, so that a wrap would show.
const DialogControlResource labelControls[] = {
    {"STATIC", "Version:", -1, WS_CHILD | WS_VISIBLE | SS_LEFT, 23, 8, 26, 16},
};
constexpr DWORD DIALOG_STYLE = WS_POPUP | WS_CAPTION | WS_SYSMENU;
const DialogResource dialogs[] = {
    {TEST_DIALOG, "Test Dialog", "MS Sans Serif", 8, DIALOG_STYLE, 0, 0, 160, 80, dialogControls,
     3},
    // Where the template asks to be placed.
    {TEST_DIALOG_AT, "At", "MS Sans Serif", 8, DIALOG_STYLE, 20, 30, 160, 80, dialogControls, 3},
    {TEST_DIALOG_ABSOLUTE, "Absolute", "MS Sans Serif", 8, DIALOG_STYLE | DS_ABSALIGN, 20, 30, 160,
     80, dialogControls, 3},
    {TEST_DIALOG_CENTRED, "Centred", "MS Sans Serif", 8, DIALOG_STYLE | DS_CENTER, 20, 30, 160, 80,
     dialogControls, 3},
    {TEST_DIALOG_TALL, "Tall", "MS Sans Serif", 8, DIALOG_STYLE | DS_MODALFRAME, 20, 30, 160, 280,
     dialogControls, 3},
    {TEST_DIALOG_LABEL, "", "MS Sans Serif", 8, DIALOG_STYLE, 0, 0, 60, 24, labelControls, 1},
};

uint64_t testNow = 0;
uint64_t testClock() { return testNow; }

// A message is logged before it is handled, so whatever DefWindowProcA sends back to the window is
// logged after it. Painting only validates: a window left invalid would get WM_PAINT again and
// again.
LRESULT CALLBACK recordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    received.push_back(Received{window, message, wParam, lParam});
    if (message == WM_PAINT) {
        ValidateRect(window, nullptr);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// An icon of two sizes, each one colour: red at 16, translucent blue at 32.
unsigned char icon16[16 * 16 * 4];
unsigned char icon32[32 * 32 * 4];
// These entries point at the pixel arrays, so the colours filled in later, in SetUp, are seen
// through them.
const IconImageResource iconImages[] = {{16, icon16}, {32, icon32}};
const IconResource icons[] = {{TEST_ICON, iconImages, 2}};

}  // namespace

// 2, 6 and 1 are the lengths of menus, dialogs and icons; a new entry needs its count raised too.
const ModuleResources testResources = {menus, 2, dialogs, 6, nullptr, icons, 1};

// The test program's templates, handed to the layer before the first case,
// as a program's main does.
class ResourcesHandedOver : public ::testing::Environment {
    void SetUp() override {
        for (size_t i = 0; i < sizeof icon16; i += 4) {
            icon16[i] = 255, icon16[i + 1] = 0, icon16[i + 2] = 0, icon16[i + 3] = 255;
        }
        for (size_t i = 0; i < sizeof icon32; i += 4) {
            // Four bytes a pixel, alpha last: 128 of 255 is about half opaque.
            icon32[i] = 0, icon32[i + 1] = 0, icon32[i + 2] = 255, icon32[i + 3] = 128;
        }
        platform_setResources(testResources);
    }
};
// Registered while globals are initialised, before the tests run; googletest owns the environment
// and deletes it.
const ::testing::Environment* const resourcesHandedOver =
    ::testing::AddGlobalTestEnvironment(new ResourcesHandedOver);

// The time is set before the clock is installed, so no stale value is read. A 10 ms timer started
// at 1000 falls due once this is called with 1010.
void setTestClock(uint64_t ms) {
    testNow = ms;
    platform_testing::setClock(testClock);
}

// Both classes are registered on the first call in the process, whichever menu it asks for, and
// later calls reuse them. Checks are EXPECT because ASSERT cannot be used in a function that
// returns a value.
HWND createTestWindow(bool withMenu) {
    static bool registered = false;
    if (!registered) {
        registered = true;
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = recordingProc;
        windowClass.hInstance = module_instance();
        windowClass.lpszClassName = "TestWithMenu";
        windowClass.lpszMenuName = MAKEINTRESOURCEA(TEST_MENU);
        EXPECT_NE(RegisterClassA(&windowClass), 0);
        windowClass.lpszClassName = "TestPlain";
        windowClass.lpszMenuName = nullptr;
        EXPECT_NE(RegisterClassA(&windowClass), 0);
    }
    HWND window =
        CreateWindowExA(0, withMenu ? "TestWithMenu" : "TestPlain", "test", WS_OVERLAPPEDWINDOW, 0,
                        0, 640, 480, nullptr, nullptr, module_instance(), nullptr);
    EXPECT_NE(window, nullptr) << SDL_GetError();
    ShowWindow(window, SW_SHOW);
    return window;
}

void pushKey(HWND window, bool down, SDL_Scancode scancode, SDL_Keycode keycode, Uint16 mod,
             bool repeat) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = SDL_GetWindowID(sdlOf(window));
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = keycode;
    event.key.keysym.mod = mod;
    // SDL copies the event into its queue, so a local will do, and a thread other than the test's
    // may push.
    SDL_PushEvent(&event);
}

void pushClose(HWND window) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SDL_GetWindowID(sdlOf(window));
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&event);
}

PIXELFORMATDESCRIPTOR gameRequest() {
    PIXELFORMATDESCRIPTOR request{};
    request.nSize = sizeof request;
    request.nVersion = 1;
    request.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    request.iPixelType = PFD_TYPE_RGBA;
    request.cColorBits = 24;
    request.cDepthBits = 32;
    return request;
}

// The format is set here because wglCreateContext needs one on the device context first. The
// window has the test menu, whose bar some drawing tests read back.
HWND createWindowWithFormat(const PIXELFORMATDESCRIPTOR& request) {
    HWND window = createTestWindow();
    HDC dc = GetDC(window);
    EXPECT_TRUE(SetPixelFormat(dc, ChoosePixelFormat(dc, &request), &request));
    return window;
}
