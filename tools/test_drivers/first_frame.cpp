// Runs the game, as `quorvax` does, until its first frame is on the screen,
// writes that frame (the whole window, menu bar included) as a binary PPM
// and closes the game. Given a frame number and menu commands, it chooses the
// commands as soon as the game runs and saves that frame instead.
//   quorvax_first_frame OUT.ppm [FRAME [COMMAND...]]
// Run it in the folder that holds the textures.
#include "app/resource_tables.h"
#include "platform/observe.h"
#include "platform/program.h"
#include "platform/win32.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

const char* outputPath = nullptr;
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

void saveFrame(HDC) {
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
    PostMessageA(GetActiveWindow(), WM_CLOSE, 0, 0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT.ppm [FRAME [COMMAND...]]\n", argv[0]);
        return 2;
    }
    outputPath = argv[1];
    if (argc > 2) {
        frameToSave = std::atol(argv[2]);
    }
    for (int i = 3; i < argc; ++i) {
        commands.push_back(static_cast<WPARAM>(std::atol(argv[i])));
    }
    platform_observe::setDispatchObserver(chooseCommands);
    platform_observe::setSwapObserver(saveFrame);
    char noArguments[] = "";
    platform_setResources(gameResources);
    WinMain(GetModuleHandleA(nullptr), nullptr, noArguments, SW_SHOWDEFAULT);
    if (!saved) {
        std::fprintf(stderr, "%s: no frame was saved\n", argv[0]);
        return 1;
    }
    return 0;
}
