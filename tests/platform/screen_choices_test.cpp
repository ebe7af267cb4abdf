// The screen's choices kept between games (the file read strictly, written
// in one step), and Alt+Enter and F11 switching the full screen to a window
// and back while the program runs.
#include "platform/ddraw.h"
#include "tests/platform/platform_test.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// What a parsed text should give. The rectangle is x, y, width, height, so a size of 800x624
// placed at 10,-20 is written {10, -20, 800, 624}.
struct Read {
    ScreenKind screen;
    NativeRect window;
    bool integerScale;
    int display;
};

// Turns the options into one line, so that a single comparison covers them and a failure shows
// both sides. For {10, -20, 800, 624}, scaling by whole numbers on display 1, the part after the
// screen's number is "800x624+10+-20 1 1". A field left out here, such as displayKept, is not
// compared by the tests that use it.
std::string describe(const LayerOptions& options) {
    std::ostringstream text;
    text << static_cast<int>(options.screen) << " " << options.window.width << "x"
         << options.window.height << "+" << options.window.x << "+" << options.window.y << " "
         << options.integerScale << " " << options.display;
    return text.str();
}

}  // namespace

TEST(ScreenChoicesFile, ReadsOnlyWhatItKnowsAndLeavesTheRestAside) {
    struct Case {
        const char* text;
        bool parses;
        Read read;        // where it parses
        const char* why;  // where it does not: a part of the reason
    };
    // Also what "screen=full" and "display = pointer" must give: full is the scaled screen, and
    // the pointer's monitor is kept as -1. The number -1 itself is refused in a file.
    const Read defaults{ScreenKind::scaled, {}, false, -1};
    // The refused rows hold the edges of the format: values are case-sensitive, numbers take
    // neither a plus sign nor a hex prefix, a key may come once, and a place needs a size. A size
    // without a place is accepted and leaves the place at 0,0.
    const Case cases[] = {
        {"", true, defaults, ""},
        {"# nothing but a comment\n\n   \n", true, defaults, ""},
        {"screen = window\nwindow-size = 800x624\nwindow-place = 10,-20\n"
         "integer-scale = yes\ndisplay = 1\n",
         true,
         {ScreenKind::window, {10, -20, 800, 624}, true, 1},
         ""},
        {"  screen=full  \r\ndisplay = pointer\r\n", true, defaults, ""},
        {"window-size = 640x504\n", true, {ScreenKind::scaled, {0, 0, 640, 504}, false, -1}, ""},
        {"screen = Window\n", false, {}, "line 1"},
        {"screen = window\nfullscreen = yes\n", false, {}, "\"fullscreen\" is not a setting"},
        {"screen window\n", false, {}, "not \"key = value\""},
        {"display = 1\ndisplay = 2\n", false, {}, "a second time"},
        {"display = -1\n", false, {}, "not a value of display"},
        {"display = 64\n", false, {}, "not a value of display"},
        {"display = +1\n", false, {}, "not a value of display"},
        {"display = 0x1\n", false, {}, "not a value of display"},
        {"integer-scale = 1\n", false, {}, "not a value of integer-scale"},
        {"window-size = 0x480\n", false, {}, "not a value of window-size"},
        {"window-size = 640x99999\n", false, {}, "not a value of window-size"},
        {"window-size = 640 x 480\n", false, {}, "not a value of window-size"},
        {"window-size = 99999999999x480\n", false, {}, "not a value of window-size"},
        {"window-size = 640x480\nwindow-place = 10\n", false, {}, "not a value of window-place"},
        {"window-place = 10,20\n", false, {}, "window-place without window-size"},
        {"screen = $(rm -rf ~)\n", false, {}, "not a value of screen"},
    };
    for (const Case& c : cases) {
        // Made anew for each row, so that what one text set cannot pass for the result of the
        // next.
        LayerOptions options;
        std::string why;
        EXPECT_EQ(settings_parse(c.text, &options, &why), c.parses) << c.text << ": " << why;
        if (c.parses) {
            // Starts from the defaults and replaces the four fields describe prints, so both sides
            // go through the same formatting.
            LayerOptions expected;
            expected.screen = c.read.screen;
            expected.window = c.read.window;
            expected.integerScale = c.read.integerScale;
            expected.display = c.read.display;
            EXPECT_EQ(describe(options), describe(expected)) << c.text;
        } else {
            EXPECT_NE(why.find(c.why), std::string::npos) << c.text << ": " << why;
            // A refusal must undo good lines too: in "screen = window" followed by "fullscreen =
            // yes" the first line is valid, yet the window must not be kept.
            EXPECT_EQ(describe(options), describe(LayerOptions{})) << "left as it was: " << c.text;
        }
    }
    // Bounded: a file far larger than ours, and one with a NUL in it, are not read.
    LayerOptions options;
    std::string why;
    // One long comment line, which would parse as nothing at all if it were short, so its length
    // is the only ground for refusing it.
    EXPECT_FALSE(settings_parse(std::string(5000, '#'), &options, &why));
    // The length is given because the text holds a NUL: 11 characters of "display = 1", the NUL
    // and the newline make 13. Without it the string would end at the NUL and be a valid setting.
    EXPECT_FALSE(settings_parse(std::string("display = 1\0\n", 13), &options, &why));
}

TEST(ScreenChoicesFile, WhatItWritesReadsBackTheSame) {
    LayerOptions written;
    written.screen = ScreenKind::window;
    // A negative x is a legal place, so the sign has to survive the writing and the reading.
    written.window = NativeRect{-30, 1100, 1000, 719};
    written.integerScale = true;
    written.display = 2;
    // The defaults go through as well: an empty window and display -1 have no literal form the
    // parser takes, so the writer must express or omit them in a way that reads back the same.
    for (const LayerOptions& options : {written, LayerOptions{}}) {
        LayerOptions read;
        std::string why;
        ASSERT_TRUE(settings_parse(settings_format(options), &read, &why)) << why;
        EXPECT_EQ(describe(read), describe(options));
    }
    // A mode switch is a full screen: the next game starts scaled unless asked again.
    LayerOptions switched;
    switched.screen = ScreenKind::modeSwitch;
    LayerOptions read;
    std::string why;
    ASSERT_TRUE(settings_parse(settings_format(switched), &read, &why));
    EXPECT_EQ(read.screen, ScreenKind::scaled);
}

namespace {

// The config folder pointed at a temporary one for the case, and back after.
class ScreenChoices : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        // An array and not a pointer to a literal, because mkdtemp writes the name it chose over
        // the six X's.
        char pattern[] = "/tmp/screen-choices-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        const char* previous = std::getenv("XDG_CONFIG_HOME");
        // Kept apart from the value, so that a variable set to nothing is put back as empty and
        // one that was not set is unset again.
        hadPrevious = previous != nullptr;
        // Copied before setenv below, which may invalidate the pointer getenv returned.
        if (previous) {
            previousValue = previous;
        }
        setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
        // A copy: entry_options gives access to the program's one set of options, which a case may
        // overwrite and TearDown puts back.
        started = entry_options();
    }
    void TearDown() override {
        entry_options() = started;
        LayerTest::TearDown();  // no later case writes the file
        if (hadPrevious) {
            setenv("XDG_CONFIG_HOME", previousValue.c_str(), 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
        std::filesystem::remove_all(folder);
    }
    // Spelled out here rather than asked of settings_path, so that the tests check that function
    // against an independent path.
    std::string file() const { return folder + "/quorvax/screen.conf"; }
    // Replaces the whole file. The stream is a temporary that closes at the end of its statement,
    // so the text is on disk before a settings_load that follows.
    void write(const std::string& text) {
        std::filesystem::create_directories(folder + "/quorvax");
        std::ofstream(file()) << text;
    }
    std::string folder;
    bool hadPrevious = false;
    std::string previousValue;
    LayerOptions started;
};

// The whole file as text, or an empty string where it cannot be opened.
std::string readAll(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TEST_F(ScreenChoices, TheFileInTheConfigFolderOrNone) {
    EXPECT_EQ(settings_path(), file());
    setenv("XDG_CONFIG_HOME", "relative/folder", 1);  // not absolute: not a config folder
    // Copied while HOME is still set, since the case unsets it further down and has to restore it.
    std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    // The fallback is checked only where the machine running the test has an absolute HOME.
    if (!home.empty() && home[0] == '/') {
        EXPECT_EQ(settings_path(), home + "/.config/quorvax/screen.conf");
    }
    unsetenv("XDG_CONFIG_HOME");
    std::string savedHome = home;
    unsetenv("HOME");
    EXPECT_EQ(settings_path(), "") << "no home, no file";
    // With no path to use, loading gives the defaults and saving does nothing, both without a word
    // on stderr.
    testing::internal::CaptureStderr();
    EXPECT_EQ(describe(settings_load()), describe(LayerOptions{}));
    settings_save(LayerOptions{});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // The fixture restores only XDG_CONFIG_HOME, so HOME has to be put back here or later tests
    // would run without it.
    if (!savedHome.empty()) {
        setenv("HOME", savedHome.c_str(), 1);
    }
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
}

TEST_F(ScreenChoices, ABadFileIsSaidInOneLineAndTheDefaultsStand) {
    struct Case {
        const char* name;
        std::string text;
    };
    // Each text opens with a valid "screen = window", so a reader that kept what it had understood
    // before the bad part would fail the comparison with the defaults. The length 19 is 16
    // characters of that line and three bytes after it, the first a NUL.
    for (const Case& c : {Case{"unknown key", "screen = window\nvolume = 11\n"},
                          Case{"too large", "screen = window\n" + std::string(8000, '#')},
                          Case{"binary", std::string("screen = window\n\0\x01\x02", 19)}}) {
        write(c.text);
        testing::internal::CaptureStderr();
        LayerOptions options = settings_load();
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(describe(options), describe(LayerOptions{})) << c.name;
        // One newline means one line said: silence and a line per problem both fail.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << c.name << ": " << said;
        EXPECT_NE(said.find(file()), std::string::npos) << c.name << ": " << said;
    }
    // A folder where the file would be is no file either, and no end of the game.
    std::filesystem::remove(file());
    std::filesystem::create_directories(file());
    testing::internal::CaptureStderr();
    EXPECT_EQ(describe(settings_load()), describe(LayerOptions{}));
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

TEST_F(ScreenChoices, WrittenInOneStepAndReadAtTheNextStart) {
    testing::internal::CaptureStderr();
    // This load is also what lets the save below write: without a load before it, settings_save
    // leaves the disk alone, as NothingIsWrittenByAProgramThatDidNotReadTheFile checks.
    EXPECT_EQ(describe(settings_load()), describe(LayerOptions{})) << "no file yet";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "no file is nothing to say";
    LayerOptions kept;
    kept.screen = ScreenKind::window;
    kept.window = NativeRect{40, 50, 700, 540};
    kept.integerScale = true;
    settings_save(kept);
    EXPECT_EQ(describe(settings_load()), describe(kept));
    EXPECT_NE(readAll(file()).find("window-size = 700x540"), std::string::npos) << readAll(file());
    // Counted as well as named, so that an empty folder cannot pass the loop unnoticed.
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder + "/quorvax")) {
        ++entries;
        EXPECT_EQ(entry.path().filename(), "screen.conf") << "no temporary file is left";
    }
    EXPECT_EQ(entries, 1);
    struct stat status {};
    ASSERT_EQ(stat((folder + "/quorvax").c_str(), &status), 0);
    // The mask drops the file type bits and leaves the permissions. The folder is the one
    // settings_save made, as this case does not call write, which would have created it with the
    // test's own permissions.
    EXPECT_EQ(status.st_mode & 0777, 0700u) << "the folder made is the player's alone";
}

TEST_F(ScreenChoices, NothingIsWrittenByAProgramThatDidNotReadTheFile) {
    // Nothing in the case has called settings_load, so the save must have no effect even though
    // the config folder is there and writable.
    settings_save(LayerOptions{});
    EXPECT_FALSE(std::filesystem::exists(file()));
}

namespace {

// Full screen as the start showed it: scaled over the monitor, or holding
// the display in the screen's own mode; else a framed window of the desktop's.
bool fullScreen(HWND window) {
    // The flag is part of SDL_WINDOW_FULLSCREEN_DESKTOP too, so either SDL kind of full screen
    // passes the first test. The second covers a display held in the program's own mode.
    return (SDL_GetWindowFlags(sdlOf(window)) & SDL_WINDOW_FULLSCREEN) != 0 || ddraw_holds(window);
}

// The key strokes as the X server gives them: Alt held around Enter, or F11 alone.
void pressSwitch(HWND window, bool altEnter) {
    if (altEnter) {
        pushKey(window, true, SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT);
        pushKey(window, true, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT);
        // A repeat taken for a second press would switch the screen straight back, and the caller
        // would find it unchanged.
        pushKey(window, true, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, true);  // held
        pushKey(window, false, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT);
        pushKey(window, false, SDL_SCANCODE_LALT, SDLK_LALT);
    } else {
        pushKey(window, true, SDL_SCANCODE_F11, SDLK_F11);
        pushKey(window, false, SDL_SCANCODE_F11, SDLK_F11);
    }
}

// Characters count as well as keys, so a stroke that was swallowed as a key but still translated
// into a WM_CHAR is noticed.
bool isKeyMessage(UINT message) {
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN ||
           message == WM_SYSKEYUP || message == WM_CHAR || message == WM_SYSCHAR;
}

}  // namespace

using ScreenSwitch = LayerTest;

TEST_F(ScreenSwitch, AltEnterAndF11SwitchTheFullScreenToAWindowAndBack) {
    struct Case {
        const char* name;
        ScreenKind start;
        int width, height;  // the program's screen
    };
    const Case cases[] = {
        {"scaled", ScreenKind::scaled, 320, 240},
        {"window first", ScreenKind::window, 320, 240},
        {"mode switch", ScreenKind::modeSwitch, 640, 480},
    };
    DestroyWindow(createTestWindow());  // the test's window classes, registered
    for (const Case& c : cases) {
        for (bool altEnterFirst : {true, false}) {
            // Set before the window is created, so that the window and the display mode asked for
            // below start in this kind of screen.
            entry_options().screen = c.start;
            entry_options().window = NativeRect{};  // no window kept from a game before
            std::string name = std::string(c.name) + (altEnterFirst ? ", Alt+Enter" : ", F11");
            // A start in a window adds the menu bar to the height, 240 plus the bar for a screen
            // of 240. In a full screen start the bar lies over the screen and adds nothing.
            int menuHeight = c.start == ScreenKind::window ? MENU_BAR_HEIGHT : 0;
            HWND window =
                CreateWindowExA(0, "TestWithMenu", "test", WS_OVERLAPPEDWINDOW, 0, 0, c.width,
                                c.height, nullptr, nullptr, module_instance(), nullptr);
            ASSERT_NE(window, nullptr);
            ShowWindow(window, SW_SHOW);
            HDC dc = GetDC(window);
            PIXELFORMATDESCRIPTOR request = gameRequest();
            ASSERT_TRUE(SetPixelFormat(dc, ChoosePixelFormat(dc, &request), &request));
            HGLRC context = wglCreateContext(dc);
            ASSERT_TRUE(wglMakeCurrent(dc, context));
            LPDIRECTDRAW directDraw = nullptr;
            ASSERT_EQ(DirectDrawCreate(nullptr, &directDraw, nullptr), DD_OK);
            ASSERT_EQ(directDraw->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN),
                      DD_OK);
            ASSERT_EQ(directDraw->SetDisplayMode(c.width, c.height, 16), DD_OK) << name;
            platform_testing::activateWindow(window);
            drainMessages();
            bool startsFull = c.start != ScreenKind::window;
            ASSERT_EQ(fullScreen(window), startsFull) << name;
            ASSERT_EQ(window->height, c.height + menuHeight);

            // Each key switches, the other key switches back.
            for (bool altEnter : {altEnterFirst, !altEnterFirst}) {
                // Asked of the window at each step, so the same checks serve both directions: a
                // scaled start goes to the window and back, a start in a window goes to full
                // screen and back.
                bool wasFull = fullScreen(window);
                // Only the messages of this one switch may count below.
                received.clear();
                pressSwitch(window, altEnter);
                drainMessages();
                std::string step = name + (altEnter ? ": Alt+Enter" : ": F11") +
                                   (wasFull ? " from full screen" : " from the window");
                EXPECT_EQ(fullScreen(window), !wasFull) << step;
                // A window of the desktop is not scaled. Back in full screen the answer depends on
                // the start: a program that began with a mode switch must return to it, not to the
                // scaled screen.
                EXPECT_EQ(window->scaled, wasFull ? false : c.start != ScreenKind::modeSwitch)
                    << step;
                // The window of the desktop has the program's screen under its
                // menu bar; the full screen has the bar over the screen's top.
                int height = wasFull ? c.height + MENU_BAR_HEIGHT : c.height;
                EXPECT_EQ(window->width, c.width) << step;
                EXPECT_EQ(window->height, height) << step;
                bool sized = false, otherKey = false;
                for (const Received& r : received) {
                    if (r.message == WM_SIZE) {
                        // Each WM_SIZE overwrites the result, so the last one decides. It must
                        // carry the client size: for a screen of 240, the full 240 in a window,
                        // and 240 less the bar in full screen.
                        sized = r.lParam == MAKELPARAM(c.width, height - MENU_BAR_HEIGHT);
                    }
                    // Alt is excepted because its press comes before Enter and cannot yet be known
                    // to belong to the switch.
                    if (isKeyMessage(r.message) && r.wParam != VK_MENU) {
                        otherKey = true;
                    }
                    // Alt's own release is checked by its kind: on Windows a WM_SYSKEYUP of Alt
                    // makes DefWindowProc open the menu, so only that form fails, and a plain
                    // WM_KEYUP is let through.
                    if (isKeyMessage(r.message) && r.wParam == VK_MENU &&
                        r.message == WM_SYSKEYUP) {
                        otherKey = true;  // a released Alt that would open the menu
                    }
                }
                EXPECT_TRUE(sized) << step << ": the program hears its new size";
                EXPECT_FALSE(otherKey) << step << ": neither key is the program's";
                EXPECT_EQ(platform_testing::menuState(window).mode, 0) << step << ": no menu lit";
            }
            // Two switches must end where the start was, which also shows that each key works in
            // both directions over the two orders.
            EXPECT_EQ(fullScreen(window), startsFull) << name;
            directDraw->Release();
            DestroyWindow(window);
        }
    }
    // The options outlive the case, so the last start kind must not reach the tests that follow.
    entry_options() = LayerOptions{};
}

TEST_F(ScreenSwitch, TheKeysAreTheProgramsWhereNoFullScreenIsShown) {
    HWND window = createTestWindow();
    platform_testing::activateWindow(window);
    drainMessages();
    received.clear();
    // Both strokes are sent without a full screen to leave, so they must arrive as ordinary keys
    // instead of being taken for the switch.
    pressSwitch(window, false);
    pressSwitch(window, true);
    drainMessages();
    std::vector<std::pair<UINT, WPARAM>> keys;
    for (const Received& r : received) {
        if (r.message == WM_KEYDOWN || r.message == WM_SYSKEYDOWN) {
            keys.emplace_back(r.message, r.wParam);
        }
    }
    // Enter appears twice, once for the press and once for the repeat of the held key. It comes as
    // WM_SYSKEYDOWN because Alt is down, while F11 alone is a plain WM_KEYDOWN.
    std::vector<std::pair<UINT, WPARAM>> expected{{WM_KEYDOWN, VK_F11},
                                                  {WM_SYSKEYDOWN, VK_MENU},
                                                  {WM_SYSKEYDOWN, VK_RETURN},
                                                  {WM_SYSKEYDOWN, VK_RETURN}};
    EXPECT_EQ(keys, expected);
}

// The monitor the last game was played on may be unplugged since: that is
// no refusal, as a --display past the monitors is, but the pointer's
// monitor, said in one line.
TEST_F(ScreenChoices, AKeptMonitorThatIsGoneIsThePointers) {
    // A number the parser accepts, so the load has nothing to say: whether the monitor exists is
    // found out only when a window is made.
    write("display = 9\n");
    testing::internal::CaptureStderr();
    entry_options() = settings_load();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // Tells a number kept in the file from one asked for at the start, which is what decides
    // between falling back and refusing.
    ASSERT_TRUE(entry_options().displayKept);
    // A second capture, so that the line is shown to come from creating the window and not from
    // the load.
    testing::internal::CaptureStderr();
    HWND window = createTestWindow();
    std::string said = testing::internal::GetCapturedStderr();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("no monitor 9"), std::string::npos) << said;
}
