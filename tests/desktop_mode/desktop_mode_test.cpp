// The game's mode and the desktop's on a 1024x768 desktop that also offers
// 640x480: what code that steps away from the screen and back calls, each
// call twice, as focus changes may call them. Run on such a display only
// (see CMakeLists.txt).
#include <gtest/gtest.h>

#include "platform/ddraw.h"
#include "platform/win32/win32_rules.h"
#include "platform/x11/screen_setting.h"

#include <X11/Xlib.h>

#include <string>

namespace {

// The size of the screen, asked of the server through a connection of the
// test's own.
std::string screenSize() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        return "no display";
    }
    ::Window root = 0;
    int x = 0, y = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;
    XGetGeometry(display, DefaultRootWindow(display), &root, &x, &y, &width, &height, &border,
                 &depth);
    XCloseDisplay(display);
    return std::to_string(width) + "x" + std::to_string(height);
}

LRESULT CALLBACK plainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST(DesktopMode, GivenBackAndTakenAgainAsOftenAsAsked) {
    ASSERT_EQ(screenSize(), "1024x768") << "needs a 1024x768 desktop with a 640x480 mode";
    entry_options().screen = ScreenKind::modeSwitch;  // the real mode, as --mode-switch asks
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = plainProc;
    windowClass.lpszClassName = "DesktopModeTest";
    ASSERT_NE(RegisterClassA(&windowClass), 0);
    HWND window = CreateWindowExA(0, "DesktopModeTest", "test", WS_POPUP, 0, 0, 640, 480, nullptr,
                                  nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    ShowWindow(window, SW_SHOW);

    EXPECT_FALSE(ddraw_reapplyGameMode()) << "no mode held yet";
    ddraw_restoreDesktopMode();
    EXPECT_EQ(screenSize(), "1024x768");

    LPDIRECTDRAW directDraw = nullptr;
    ASSERT_EQ(DirectDrawCreate(nullptr, &directDraw, nullptr), DD_OK);
    ASSERT_EQ(directDraw->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
    ASSERT_EQ(directDraw->SetDisplayMode(640, 480, 16), DD_OK);
    EXPECT_EQ(screenSize(), "640x480");

    for (int round = 0; round < 2; ++round) {
        for (int twice = 0; twice < 2; ++twice) {
            ddraw_restoreDesktopMode();
            EXPECT_EQ(screenSize(), "1024x768") << "round " << round << ", call " << twice;
        }
        for (int twice = 0; twice < 2; ++twice) {
            EXPECT_TRUE(ddraw_reapplyGameMode());
            EXPECT_EQ(screenSize(), "640x480") << "round " << round << ", call " << twice;
        }
    }

    // Releasing the object gives the desktop back, and the hold with it.
    EXPECT_EQ(directDraw->Release(), 0u);
    EXPECT_EQ(screenSize(), "1024x768");
    EXPECT_FALSE(ddraw_reapplyGameMode());
    EXPECT_EQ(screenSize(), "1024x768");
    DestroyWindow(window);
}

}  // namespace

namespace {

// What a recorded setting meets at restore time, against what the server
// offers now, on the same 1024x768 display with its 640x480_60 mode: each
// case spoils the setting read now in one way, puts it back, and says what
// the screen must show after and what stderr must say.
struct FitCase {
    const char* name;
    void (*spoil)(ScreenSetting* setting, const XRRScreenResources* resources);
    const char* screenAfter;
    const char* said;  // a part of stderr
};

CrtcSetting& litCrtc(ScreenSetting* setting) {
    for (CrtcSetting& crtc : setting->crtcs) {
        if (crtc.mode != None) {
            return crtc;
        }
    }
    return setting->crtcs.front();
}

RRMode modeNamed(const XRRScreenResources* resources, const char* name) {
    for (int i = 0; i < resources->nmode; ++i) {
        if (std::string(resources->modes[i].name) == name) {
            return resources->modes[i].id;
        }
    }
    return None;
}

constexpr RRMode GONE_MODE = 0x7ffffff;

const FitCase FIT_CASES[] = {
    {"a mode gone, one of its size and rate still there",
     [](ScreenSetting* s, const XRRScreenResources*) {
         CrtcSetting& crtc = litCrtc(s);
         crtc.mode = GONE_MODE;
         crtc.modeWidth = 640;
         crtc.modeHeight = 480;
         crtc.modeRate = 60000;
         s->width = 640;
         s->height = 480;
     },
     "640x480", "640x480 at 60.0 Hz instead"},
    {"a mode gone, none of its size left",
     [](ScreenSetting* s, const XRRScreenResources*) {
         CrtcSetting& crtc = litCrtc(s);
         crtc.mode = GONE_MODE;
         crtc.modeWidth = 800;
         crtc.modeHeight = 600;
         s->width = 800;
         s->height = 600;
     },
     "1024x768", "the desktop's 800x600 on screen is gone; 1024x768 instead"},
    {"a CRTC gone",
     [](ScreenSetting* s, const XRRScreenResources*) {
         CrtcSetting ghost = litCrtc(s);
         ghost.crtc = 0x7fffff0;
         s->crtcs.push_back(ghost);
     },
     "1024x768", "CRTC 134217712 is gone"},
    {"every output of the CRTC gone: it stays lit as it is",
     [](ScreenSetting* s, const XRRScreenResources* r) {
         CrtcSetting& crtc = litCrtc(s);
         crtc.outputs = {0x7fffff1};
         crtc.mode = modeNamed(r, "640x480_60");
     },
     "640x480", "output 134217713 is gone"},
    {"a screen larger than the server allows",
     [](ScreenSetting* s, const XRRScreenResources*) { s->width = 40000; }, "1024x768",
     "the screen is 1024x768, not 40000x768"},
};

TEST(DesktopMode, ARecordedSettingFitsWhatTheServerOffersNow) {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XRRScreenResources* resources =
        XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display));
    ASSERT_NE(resources, nullptr);
    ASSERT_NE(modeNamed(resources, "640x480_60"), None) << "needs a 640x480_60 mode";
    for (const FitCase& fit : FIT_CASES) {
        // Each case starts from the game's 640x480, as a restore does.
        ScreenSetting desktop, game;
        ASSERT_TRUE(screenSetting_read(display, &desktop));
        game = desktop;
        litCrtc(&game).mode = modeNamed(resources, "640x480_60");
        game.width = 640;
        game.height = 480;
        ASSERT_TRUE(screenSetting_apply(display, game, "test"));
        ASSERT_EQ(screenSize(), "640x480") << fit.name;

        ScreenSetting spoilt = desktop;
        fit.spoil(&spoilt, resources);
        testing::internal::CaptureStderr();
        bool applied = screenSetting_apply(display, spoilt, "test");
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(applied) << fit.name << ": " << said;
        EXPECT_EQ(screenSize(), fit.screenAfter) << fit.name;
        EXPECT_NE(said.find(fit.said), std::string::npos) << fit.name << ": " << said;
        EXPECT_EQ(said.find("X error"), std::string::npos) << fit.name << ": " << said;
        ASSERT_TRUE(screenSetting_apply(display, desktop, "test"));
        ASSERT_EQ(screenSize(), "1024x768");
    }
    XRRFreeScreenResources(resources);
    XCloseDisplay(display);
}

// A setting goes to the watcher as text, and comes back whole; cut short or
// garbled, it reads as false.
TEST(DesktopMode, SettingAsTextAndBack) {
    ScreenSetting setting;
    setting.width = 2048;
    setting.height = 768;
    setting.widthMM = 541;
    setting.heightMM = 203;
    CrtcSetting crtc;
    crtc.crtc = 63;
    crtc.mode = 71;
    crtc.modeWidth = 1024;
    crtc.modeHeight = 768;
    crtc.modeRate = 60004;
    crtc.x = 1024;
    crtc.outputs = {65, 66};
    setting.crtcs = {crtc, CrtcSetting{}};
    std::string text = screenSetting_toText(setting);
    ScreenSetting back;
    ASSERT_TRUE(screenSetting_fromText(text, &back));
    EXPECT_EQ(screenSetting_toText(back), text);
    EXPECT_EQ(back.crtcs[0].modeRate, 60004);
    EXPECT_FALSE(screenSetting_fromText(text.substr(0, text.size() - 4), &back)) << "no end";
    EXPECT_FALSE(screenSetting_fromText("screen 1 2 3\nend\n", &back)) << "a field short";
    EXPECT_FALSE(screenSetting_fromText("crtc 1 2 3\nend\n", &back)) << "no screen";
}

}  // namespace
