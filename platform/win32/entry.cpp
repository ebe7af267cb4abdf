// The start of a program on the layer: the layer's own options read off the
// command line, and the rest of it, after the program's name, handed to the
// program's WinMain with the module's instance.
#include "interfaces/standard_descriptors.h"
#include "platform/program.h"
#include "win32/win32_rules.h"
#include "win32/win32_state.h"

#include <cerrno>  // program_invocation_short_name
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

EntryState& entry_state() { return win32State().entry; }

const char USAGE[] =
    "Usage: %s [OPTION]...\n"
    "Play on the desktop as it is: the game's 640x480 screen is scaled to the\n"
    "whole monitor, keeping its shape, with black bars around it.\n"
    "\n"
    "  --window         play in a window of the desktop's own, resizable; the\n"
    "                   game draws at the window's size\n"
    "  --mode-switch    switch the monitor to a real 640x480 mode while the\n"
    "                   game runs (the desktop's mode comes back at its end)\n"
    "  --integer-scale  scale by a whole number only, with sharp square pixels\n"
    "  --display N      play on monitor N (0 is the first); by default the\n"
    "                   monitor the pointer is on\n"
    "  --help           show this help and end\n";

// Exit code 2, as for any command given options it does not know.
[[noreturn]] void entry_refuse(const char* format, const char* what) {
    std::fprintf(stderr, "%s: ", program_invocation_short_name);
    std::fprintf(stderr, format, what);
    std::fprintf(stderr, " (see %s --help)\n", program_invocation_short_name);
    std::exit(2);
}

// A monitor's number: digits only, and a sensible count of monitors.
int entry_displayNumber(const char* text) {
    char* end = nullptr;
    errno = 0;
    long number = std::strtol(text, &end, 10);
    if (!*text || *end || errno || number < 0 || number > 63 || *text == '-' || *text == '+') {
        entry_refuse("--display needs a monitor's number, not \"%s\"", text);
    }
    return static_cast<int>(number);
}

// Reads the layer's options; what is left (after "--", or any word that is
// no option) goes to the program.
std::vector<const char*> entry_readOptions(int argc, char** argv) {
    entry_state().options = settings_load();  // the command line's options win over its choices
    std::vector<const char*> rest;
    bool window = false, modeSwitch = false;
    int i = 1;
    for (; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--") == 0) {
            ++i;
            break;
        }
        if (arg[0] != '-' || arg[1] == '\0') {
            rest.push_back(arg);
        } else if (std::strcmp(arg, "--help") == 0) {
            std::printf(USAGE, program_invocation_short_name);
            std::exit(0);
        } else if (std::strcmp(arg, "--window") == 0) {
            window = true;
        } else if (std::strcmp(arg, "--mode-switch") == 0) {
            modeSwitch = true;
        } else if (std::strcmp(arg, "--integer-scale") == 0) {
            entry_state().options.integerScale = true;
        } else if (std::strcmp(arg, "--display") == 0) {
            if (i + 1 >= argc) {
                entry_refuse("%s needs a monitor's number", arg);
            }
            entry_state().options.display = entry_displayNumber(argv[++i]);
        } else if (std::strncmp(arg, "--display=", 10) == 0) {
            entry_state().options.display = entry_displayNumber(arg + 10);
        } else {
            entry_refuse("unknown option \"%s\"", arg);
        }
    }
    for (; i < argc; ++i) {
        rest.push_back(argv[i]);
    }
    if (window && modeSwitch) {
        entry_refuse("%s: a window cannot switch the monitor's mode", "--window and --mode-switch");
    }
    if (window || modeSwitch) {
        entry_state().options.screen = window ? ScreenKind::window : ScreenKind::modeSwitch;
    }
    return rest;
}

}  // namespace

LayerOptions& entry_options() { return entry_state().options; }

int platform_runWinMain(int argc, char** argv, WinMainFunction winMain) {
    platform_openClosedStandardDescriptors();
    std::string commandLine;
    std::vector<const char*> words = entry_readOptions(argc, argv);
    for (size_t i = 0; i < words.size(); ++i) {
        if (i > 0) {
            commandLine += ' ';
        }
        commandLine += words[i];
    }
    return winMain(module_instance(), nullptr, commandLine.data(), SW_SHOWDEFAULT);
}
