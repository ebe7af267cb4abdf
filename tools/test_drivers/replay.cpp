// Plays the game from a fixed script and saves chosen frames of its 3D area
// as PNG files. Written against the Win32 calls alone, so that the same source
// runs on our layer and on Windows (or Wine), and the frames can be compared.
//   quorvax_replay OUT_DIR
// Run it in the folder that holds the textures.
//
// The replay is the game's clock: once the game runs, its own tick timer is
// stopped and every tick is a WM_TIMER posted by the replay, followed by the
// script's keys and menu commands for that tick. The queue hands out posted
// messages before WM_PAINT and WM_PAINT before WM_TIMER, so each tick is
// painted once before the replay's own timer comes round again, however fast
// or slow the machine: the frames depend on the script alone.
#include "app/resources.h"
#include "platform/win32.h"
#ifndef _WIN32
#include "app/resource_tables.h"
#include "platform/program.h"
#endif

#include <GL/gl.h>
#include <GL/glu.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The game's tick timer (TICK_TIMER_ID in the game's shell).
constexpr UINT_PTR GAME_TIMER_ID = 101;

enum class Step { KEY_DOWN, KEY_UP, KEY, COMMAND, ABOUT, FRAME };

struct Event {
    long tick;  // after this many ticks
    Step step;
    UINT value;        // virtual key or menu command
    const char* name;  // frame file name, without ".png"
};

// A flight: climb to the asteroids' height, step sideways under one of them,
// turn, tilt the camera, roll and pitch the craft, fire three shots (the first
// takes the asteroid out, a later one the enemy), fly on. Then each toggle of
// the Effects and View menus alone, and Close View with the Z-buffer. Last,
// the About dialog is opened, read and closed with OK, and the game goes on.
std::vector<Event> makeScript() {
    std::vector<Event> script;
    auto at = [&](long tick, Step step, UINT value, const char* name = nullptr) {
        script.push_back(Event{tick, step, value, name});
    };
    at(0, Step::FRAME, 0, "start");
    for (long t = 2; t <= 7; ++t) {
        at(t, Step::KEY, VK_NUMPAD8);  // climb 15 a press, from 5 to 95
    }
    at(8, Step::KEY_DOWN, VK_SHIFT);
    for (long t = 9; t <= 25; ++t) {
        at(t, Step::KEY, VK_LEFT);  // 17 steps of 10 along -x
    }
    at(26, Step::KEY_UP, VK_SHIFT);
    for (long t = 27; t <= 29; ++t) {
        at(t, Step::KEY, VK_LEFT);  // turn left...
    }
    for (long t = 30; t <= 32; ++t) {
        at(t, Step::KEY, VK_RIGHT);  // ...and back
    }
    at(33, Step::KEY, VK_NUMPAD7);
    at(34, Step::KEY, VK_NUMPAD7);
    at(35, Step::KEY, VK_NUMPAD4);
    at(36, Step::KEY, VK_NUMPAD4);
    at(37, Step::KEY, VK_NUMPAD3);
    at(40, Step::KEY, VK_SPACE);
    at(45, Step::KEY, VK_SPACE);
    at(50, Step::KEY, VK_SPACE);
    at(55, Step::KEY, VK_UP);
    at(56, Step::KEY, VK_UP);
    at(60, Step::FRAME, 0, "shots");
    at(100, Step::FRAME, 0, "flight");

    struct Toggle {
        UINT command;
        const char* name;
    };
    const Toggle toggles[] = {
        {CMD_Z_BUFFER, "z-buffer"},         {CMD_CULL_BACK, "cull-back"},
        {CMD_OUTLINE_BACK, "outline-back"}, {CMD_FAR_VIEW, "far-view"},
        {CMD_CLOSE_VIEW, "close-view"},     {CMD_VIEW_3D, "3d-view"},
    };
    long tick = 100;
    for (const Toggle& toggle : toggles) {
        at(tick + 1, Step::COMMAND, toggle.command);
        at(tick + 5, Step::FRAME, 0, toggle.name);
        at(tick + 6, Step::COMMAND, toggle.command);
        tick += 10;
    }
    at(tick + 1, Step::COMMAND, CMD_CLOSE_VIEW);
    at(tick + 1, Step::COMMAND, CMD_Z_BUFFER);
    at(tick + 5, Step::FRAME, 0, "close-view-z-buffer");
    at(tick + 6, Step::ABOUT, CMD_ABOUT);
    at(tick + 15, Step::FRAME, 0, "after-about");
    return script;
}

std::vector<Event> script;
size_t next = 0;
std::string outputDir;
HWND game = nullptr;
long ticks = 0;
int failures = 0;
UINT_PTR replayTimer = 0;
std::vector<UINT> checked;  // menu commands whose check mark should be on
bool aboutRequested = false;
HWND aboutDialog = nullptr;  // answered with OK, to be gone by the next step

void fail(const std::string& what) {
    std::fprintf(stderr, "quorvax_replay: %s\n", what.c_str());
    ++failures;
}

// The key message's lParam: repeat count 1 and the transition bits of a key-up.
LPARAM keyBits(bool up) { return up ? static_cast<LPARAM>(0xC0000001u) : 1; }

void post(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!PostMessageA(game, message, wParam, lParam)) {
        fail("PostMessageA failed");
    }
}

// The client area as OpenGL has it: the window's drawable, or its lower part
// where the menu bar shares the drawable. Read from the back buffer after the
// swap: Mesa's software renderer, on our layer and under Wine alike, copies
// the back buffer to the window and keeps it, while its front buffer reads
// back black on our layer. Elsewhere the back buffer after a swap is undefined.
void saveFrame(const char* name) {
    RECT client;
    GetClientRect(game, &client);
    int width = client.right - client.left;
    int height = client.bottom - client.top;
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    if (glGetError() != GL_NO_ERROR) {
        fail(std::string("could not read frame ") + name);
        return;
    }
    std::string path = outputDir + "/" + name + ".png";
    stbi_flip_vertically_on_write(1);  // OpenGL's rows run bottom-up
    if (!stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3)) {
        fail("could not write " + path);
        return;
    }
    std::printf("%s %dx%d tick %ld\n", path.c_str(), width, height, ticks);
}

void toggleChecked(UINT command) {
    for (auto it = checked.begin(); it != checked.end(); ++it) {
        if (*it == command) {
            checked.erase(it);
            return;
        }
    }
    checked.push_back(command);
}

// The check marks of the menu, loaded from the program's resources, follow
// the toggles.
void verifyMenu() {
    HMENU menu = GetMenu(game);
    const UINT commands[] = {CMD_Z_BUFFER, CMD_CULL_BACK,  CMD_OUTLINE_BACK,
                             CMD_FAR_VIEW, CMD_CLOSE_VIEW, CMD_VIEW_3D};
    for (UINT command : commands) {
        bool want = false;
        for (UINT on : checked) {
            want = want || on == command;
        }
        UINT state = GetMenuState(menu, command, MF_BYCOMMAND);
        if (state == static_cast<UINT>(-1) || ((state & MF_CHECKED) != 0) != want) {
            fail("menu item " + std::to_string(command) + " at tick " + std::to_string(ticks) +
                 (want ? " is not checked" : " is checked"));
        }
    }
}

std::string itemText(HWND dialog, int id) {
    char text[256] = "";
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

// The dialog of the program's resources, over the running game, with the
// strings of the OpenGL in use; OK closes it.
void checkAboutDialog() {
    if (aboutDialog) {
        if (IsWindow(aboutDialog)) {
            fail("the About dialog stayed open after OK");
        }
        aboutDialog = nullptr;
    }
    if (!aboutRequested) {
        return;
    }
    aboutRequested = false;
    HWND dialog = GetLastActivePopup(game);
    if (!dialog || dialog == game) {
        fail("the About dialog did not open");
        return;
    }
    auto glText = [](GLenum name) {
        return std::string(reinterpret_cast<const char*>(glGetString(name)));
    };
    auto errorText = std::string(reinterpret_cast<const char*>(gluErrorString(GL_NO_ERROR)));
    const struct {
        int id;
        std::string text;
    } items[] = {
        {IDC_GL_VENDOR, glText(GL_VENDOR)},
        {IDC_GL_RENDERER, glText(GL_RENDERER)},
        {IDC_GL_VERSION, glText(GL_VERSION)},
        {IDC_ERROR_FIRST, errorText},
        {IDC_ERROR_FIRST + 1, ""},
    };
    for (const auto& item : items) {
        if (itemText(dialog, item.id) != item.text) {
            fail("About dialog item " + std::to_string(item.id) + " reads \"" +
                 itemText(dialog, item.id) + "\", not \"" + item.text + "\"");
        }
    }
    std::printf("About dialog: %s | %s\n", itemText(dialog, IDC_GL_RENDERER).c_str(),
                itemText(dialog, IDC_ERROR_FIRST).c_str());
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    aboutDialog = dialog;
}

bool takeOverClock() {
    game = GetActiveWindow();
    if (!game) {
        fail("the game's window is not active");
        return false;
    }
    KillTimer(game, GAME_TIMER_ID);
    MSG pending;
    while (PeekMessageA(&pending, game, WM_TIMER, WM_TIMER, PM_REMOVE)) {
    }
    RECT client;
    GetClientRect(game, &client);
    GLint bits[4] = {};
    glGetIntegerv(GL_RED_BITS, &bits[0]);
    glGetIntegerv(GL_GREEN_BITS, &bits[1]);
    glGetIntegerv(GL_BLUE_BITS, &bits[2]);
    glGetIntegerv(GL_DEPTH_BITS, &bits[3]);
    std::printf("client area %ldx%ld, colour bits %d-%d-%d, depth bits %d\n",
                static_cast<long>(client.right), static_cast<long>(client.bottom), bits[0], bits[1],
                bits[2], bits[3]);
    return true;
}

void finish() {
    KillTimer(nullptr, replayTimer);
    post(WM_COMMAND, CMD_EXIT, 0);
}

// One step of the replay: the frame of the ticks so far is on the screen.
void CALLBACK step(HWND, UINT, UINT_PTR, DWORD) {
    if (!game && !takeOverClock()) {
        KillTimer(nullptr, replayTimer);
        PostQuitMessage(1);
        return;
    }
    verifyMenu();
    checkAboutDialog();
    while (next < script.size() && script[next].tick == ticks && script[next].step == Step::FRAME) {
        saveFrame(script[next].name);
        ++next;
    }
    if (next == script.size()) {
        finish();
        return;
    }
    post(WM_TIMER, GAME_TIMER_ID, 0);
    ++ticks;
    for (; next < script.size() && script[next].tick == ticks && script[next].step != Step::FRAME;
         ++next) {
        const Event& event = script[next];
        switch (event.step) {
        case Step::KEY_DOWN:
            post(WM_KEYDOWN, event.value, keyBits(false));
            break;
        case Step::KEY_UP:
            post(WM_KEYUP, event.value, keyBits(true));
            break;
        case Step::KEY:
            post(WM_KEYDOWN, event.value, keyBits(false));
            post(WM_KEYUP, event.value, keyBits(true));
            break;
        case Step::COMMAND:
            post(WM_COMMAND, event.value, 0);
            toggleChecked(event.value);
            break;
        case Step::ABOUT:
            post(WM_COMMAND, event.value, 0);
            aboutRequested = true;
            break;
        case Step::FRAME:
            break;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
        return 2;
    }
    outputDir = argv[1];
    script = makeScript();
    // Set before the game's window exists, this timer falls due before the
    // game's own, so the replay takes the clock before the first tick.
    replayTimer = SetTimer(nullptr, 0, 10, step);
    char noArguments[] = "";
#ifndef _WIN32
    platform_setResources(gameResources);  // Windows links them into the program
#endif
    int result = WinMain(GetModuleHandleA(nullptr), nullptr, noArguments, SW_SHOWDEFAULT);
    if (next != script.size()) {
        fail("the game ended before the script did");
    }
    if (result != 0) {
        fail("the game's exit code was " + std::to_string(result));
    }
    std::fflush(stdout);
    return failures == 0 ? 0 : 1;
}
