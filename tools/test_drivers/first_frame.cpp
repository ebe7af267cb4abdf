// Runs the game, as `quorvax` does, until its first frame is on the screen,
// writes that frame (the whole window, menu bar included) as a binary PPM
// and closes the game. Given a frame number and menu commands, it chooses the
// commands as soon as the game runs and saves that frame instead. With
// --hold, the game stands still that long once the frame is written, so that
// the screen can be captured with that frame on it; with --gl-present, a
// scaled screen's present blits with GL even on a software renderer (on
// Wayland: into the picture's own EGL surface). Where
// the layer chooses among ways to present, the way taken is said on standard
// output ("present way: wayland-egl"). Options after "--" are the layer's,
// as the game takes them.
//   quorvax_first_frame [--gl-present] [--hold SECONDS] OUT.ppm [FRAME [COMMAND...]] [-- OPTION...]
// Run it in the folder that holds the textures.
#include "app/resource_tables.h"
#include "platform/observe.h"
#include "platform/program.h"
#include "platform/testing.h"
#include "platform/win32.h"

#include <GL/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

const char* outputPath = nullptr;
double holdSeconds = 0;
long frameToSave = 1;
long framesSwapped = 0;
std::vector<WPARAM> commands;
bool commandsChosen = false;
bool saved = false;

bool writePpm(const char* path, int width, int height, const std::vector<unsigned char>& rgb) {
    std::FILE* file = std::fopen(path, "wb");
    if (!file) {
        return false;
    }
    std::fprintf(file, "P6\n%d %d\n255\n", width, height);
    // OpenGL's rows run bottom-up, the file's top-down.
    bool ok = true;
    for (int row = height - 1; row >= 0 && ok; --row) {
        ok = std::fwrite(&rgb[static_cast<size_t>(row) * width * 3], 3, width, file) ==
             static_cast<size_t>(width);
    }
    return std::fclose(file) == 0 && ok;
}

// The game's menu commands, chosen once its window takes messages.
void chooseCommands(const MSG& message) {
    if (commandsChosen || !message.hwnd) {
        return;
    }
    commandsChosen = true;
    for (WPARAM command : commands) {
        PostMessageA(message.hwnd, WM_COMMAND, command, 0);
    }
}

// Swaps enough to show a held frame whole: a scaled screen may show a
// picture over several swaps (in bands), no more often than the monitor
// refreshes, so the last picture shown whole can be a few frames older than
// the frame saved.
constexpr int SWAPS_TO_SHOW_WHOLE = 40;
constexpr auto SWAP_SPACING = std::chrono::milliseconds(25);

void saveFrame(HDC dc) {
    if (++framesSwapped != frameToSave) {
        return;
    }
    // The window's outer size, as WinMain creates it: the menu bar is drawn
    // above the client area, into the same drawable.
    const int width = 640;
    const int height = 480;
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    saved = glGetError() == GL_NO_ERROR && writePpm(outputPath, width, height, rgb);
    if (holdSeconds > 0) {
        for (int swap = 0; swap < SWAPS_TO_SHOW_WHOLE; ++swap) {
            SwapBuffers(dc);  // the same picture again, counted as later frames
            std::this_thread::sleep_for(SWAP_SPACING);
        }
        std::this_thread::sleep_for(std::chrono::duration<double>(holdSeconds));
    }
    PostMessageA(GetActiveWindow(), WM_CLOSE, 0, 0);
}

void sayPresentWay(const char* way, const char* why) {
    std::printf("present way: %s%s%s\n", way, why ? ": " : "", why ? why : "");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    int first = 1;
    if (argc > first && std::strcmp(argv[first], "--gl-present") == 0) {
        platform_testing::setPresentWithGL(true);
        ++first;
    }
    if (argc > first + 1 && std::strcmp(argv[first], "--hold") == 0) {
        holdSeconds = std::atof(argv[first + 1]);
        first += 2;
    }
    if (argc <= first) {
        std::fprintf(stderr,
                     "usage: %s [--gl-present] [--hold SECONDS] OUT.ppm [FRAME [COMMAND...]] "
                     "[-- OPTION...]\n",
                     argv[0]);
        return 2;
    }
    std::vector<char*> layerArguments{argv[0]};
    outputPath = argv[first];
    for (int i = first + 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            layerArguments.insert(layerArguments.end(), argv + i + 1, argv + argc);
            break;
        }
        if (i == first + 1) {
            frameToSave = std::atol(argv[i]);
        } else {
            commands.push_back(static_cast<WPARAM>(std::atol(argv[i])));
        }
    }
    platform_observe::setDispatchObserver(chooseCommands);
    platform_observe::setSwapObserver(saveFrame);
    platform_observe::setPresentWayObserver(sayPresentWay);
    platform_setResources(gameResources);
    platform_runWinMain(static_cast<int>(layerArguments.size()), layerArguments.data(), WinMain);
    if (!saved) {
        std::fprintf(stderr, "%s: no frame was saved\n", argv[0]);
        return 1;
    }
    return 0;
}
