// The desktop's screen setting: read from the test display, compared, put
// back, and carried as text to the watcher.
// GoogleTest before Xlib, whose None and Bool macros would rename its own.
#include <gtest/gtest.h>

#include "platform/x11/screen_setting.h"

#include <string>

namespace {

ScreenSetting twoCrtcs() {
    ScreenSetting setting;
    setting.width = 1024;
    setting.height = 768;
    setting.widthMM = 270;
    setting.heightMM = 203;
    CrtcSetting on;
    on.crtc = 63;
    on.mode = 64;
    on.rotation = RR_Rotate_0;
    on.outputs = {65, 70};
    CrtcSetting off;
    off.crtc = 66;
    setting.crtcs = {on, off};
    return setting;
}

TEST(ScreenSettingText, ReadsBackWhatWasWrittenAndNothingCutShort) {
    ScreenSetting written = twoCrtcs();
    std::string text = screenSetting_toText(written);
    ScreenSetting read;
    ASSERT_TRUE(screenSetting_fromText(text, &read));
    EXPECT_EQ(screenSetting_toText(read), text);
    EXPECT_EQ(read.crtcs[0].outputs, written.crtcs[0].outputs);

    // A game killed while telling its watcher leaves part of the text: the
    // watcher must then do nothing rather than set half a setting.
    for (size_t cut = 0; cut < text.size() - 1; ++cut) {
        EXPECT_FALSE(screenSetting_fromText(text.substr(0, cut), &read)) << "cut at " << cut;
    }
    for (const char* garbled :
         {"screen 0 768 1 1\nend\n", "screen 1024 768 1 1\ncrtc 1 2\nend\n",
          "screen 1024 768 1 1\ncrtc 1 2 0 0 1 3 5\nend\n", "mode 1024 768\nend\n"}) {
        EXPECT_FALSE(screenSetting_fromText(garbled, &read)) << garbled;
    }
}

class ScreenSettingOnDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        ASSERT_TRUE(screenSetting_read(display, &now));
    }
    void TearDown() override {
        if (display) {
            XCloseDisplay(display);
        }
    }
    Display* display = nullptr;
    ScreenSetting now;
};

TEST_F(ScreenSettingOnDisplay, IsInForceAsReadAndNotOtherwise) {
    EXPECT_EQ(now.width, DisplayWidth(display, DefaultScreen(display)));
    EXPECT_TRUE(screenSetting_inForce(display, now));
    ScreenSetting wider = now;
    wider.width += 8;
    EXPECT_FALSE(screenSetting_inForce(display, wider));
    ASSERT_FALSE(now.crtcs.empty());
    ScreenSetting moved = now;
    moved.crtcs[0].x += 8;
    EXPECT_FALSE(screenSetting_inForce(display, moved));
    // What is in force already is left alone, and that succeeds.
    EXPECT_TRUE(screenSetting_apply(display, now, "test"));
    EXPECT_TRUE(screenSetting_inForce(display, now));
}

TEST_F(ScreenSettingOnDisplay, SaysWhatIsGoneAndLeavesWhatIsThere) {
    // A CRTC the server does not have: it is said to be gone, never hidden,
    // and nothing that is there is touched on the way.
    ScreenSetting unknown = now;
    CrtcSetting missing;
    missing.crtc = 0x7ffffff0;
    missing.mode = now.crtcs[0].mode;
    missing.outputs = now.crtcs[0].outputs;
    unknown.crtcs.push_back(missing);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(screenSetting_apply(display, unknown, "test"));
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("test: giving the desktop its display mode back: CRTC 2147483632 is gone"),
              std::string::npos)
        << said;
    EXPECT_EQ(said.find("X error"), std::string::npos) << said;
    EXPECT_TRUE(screenSetting_inForce(display, now));
}

}  // namespace
