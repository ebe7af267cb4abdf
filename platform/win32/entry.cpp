// The start of a program on the layer: the layer's own options read off the
// command line, and the rest of it, after "--", handed to the program's
// WinMain with the module's instance.
#include "interfaces/standard_descriptors.h"
#include "platform/program.h"
#include "win32/win32_rules.h"
#include "win32/win32_state.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>  // program_invocation_short_name
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

EntryState& entry_state() { return win32State().entry; }

// Exit codes: 2 for a command line the program cannot take, as for any
// command; 1 for a help or version that could not be written.
constexpr int BAD_COMMAND_LINE = 2;
constexpr int OUTPUT_FAILED = 1;

// The most of a word a message quotes: a whole word may be any length (one
// of 100 kB is as easy to type as one of 10 bytes) and stderr is one line.
constexpr size_t QUOTED_CHARACTERS = 60;

// The length of the well-formed UTF-8 sequence at text that encodes a
// printable character, or 0: a byte of no such sequence is written escaped.
size_t entry_printableSequence(const unsigned char* text) {
    unsigned char lead = text[0];
    if (lead < 0x80) {
        return lead >= 0x20 && lead != 0x7f ? 1 : 0;
    }
    size_t length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc2 ? 2 : 0;
    if (length == 0 || lead > 0xf4) {
        return 0;  // a continuation byte, an overlong lead, or past U+10FFFF
    }
    unsigned long point = lead & (0x7f >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((text[i] & 0xc0) != 0x80) {
            return 0;  // cut short (the terminating zero included)
        }
        point = point << 6 | (text[i] & 0x3f);
    }
    static const unsigned long least[] = {0, 0, 0x80, 0x800, 0x10000};
    bool encodable = point >= least[length] && point <= 0x10ffff &&
                     (point < 0xd800 || point > 0xdfff);  // no overlong forms, no surrogates
    bool control = point >= 0x80 && point <= 0x9f;        // the C1 controls
    return encodable && !control ? length : 0;
}

// text as a message shows it: in quotes, each byte that is not part of a
// printable character written \xHH (a backslash and a quote escaped too), cut
// after QUOTED_CHARACTERS characters with "..." after the closing quote.
std::string entry_quote(const char* text) {
    std::string quoted = "\"";
    const auto* at = reinterpret_cast<const unsigned char*>(text);
    size_t characters = 0;
    while (*at && characters < QUOTED_CHARACTERS) {
        size_t length = entry_printableSequence(at);
        if (length == 0) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", *at);
            quoted += escaped;
            length = 1;
        } else if (*at == '"' || *at == '\\') {
            quoted += '\\';
            quoted += static_cast<char>(*at);
        } else {
            quoted.append(reinterpret_cast<const char*>(at), length);
        }
        at += length;
        ++characters;
    }
    quoted += '"';
    if (*at) {
        quoted += "...";
    }
    return quoted;
}

[[noreturn]] void entry_refuse(const std::string& why) {
    std::fprintf(stderr, "%s: %s (see %s --help)\n", program_invocation_short_name, why.c_str(),
                 program_invocation_short_name);
    std::exit(BAD_COMMAND_LINE);
}

// The highest monitor number --display takes before the monitors are known.
constexpr int MOST_MONITORS = 64;

// What the command line asked for, read whole before any of it is acted on:
// a word the layer cannot take is refused wherever it stands, even after
// --help.
struct CommandLine {
    bool window = false;
    bool modeSwitch = false;
    bool integerScale = false;
    int display = -1;
    bool x11 = false, wayland = false;
    bool help = false;
    bool version = false;
};

void entry_display(CommandLine& line, const char* text) {
    char* end = nullptr;
    errno = 0;
    long number = std::strtol(text, &end, 10);
    bool digits = *text >= '0' && *text <= '9' && !*end;
    if (!digits || errno || number >= MOST_MONITORS) {
        entry_refuse("--display needs a monitor's number from 0 to " +
                     std::to_string(MOST_MONITORS - 1) + ", not " + entry_quote(text));
    }
    line.display = static_cast<int>(number);
}

// The options, one row each: the name; a flag it sets, or the name of the
// value it takes (given as the next word or after "="), what that value is
// and how it is read; and its lines of help.
struct Option {
    const char* name;
    bool CommandLine::*flag;
    const char* value;
    const char* valueIs;
    void (*read)(CommandLine& line, const char* value);
    const char* help;
};

const Option OPTIONS[] = {
    {"--window", &CommandLine::window, nullptr, nullptr, nullptr,
     "play in a window of the desktop's own, resizable; the\n"
     "game draws at the window's size"},
    {"--mode-switch", &CommandLine::modeSwitch, nullptr, nullptr, nullptr,
     "switch the monitor to a real 640x480 mode while the\n"
     "game runs (the desktop's mode comes back at its end)"},
    {"--integer-scale", &CommandLine::integerScale, nullptr, nullptr, nullptr,
     "scale by a whole number only, with sharp square pixels"},
    {"--display", nullptr, "N", "a monitor's number", entry_display,
     "play on monitor N (0 is the first); by default the\n"
     "monitor the pointer is on"},
    {"--wayland", &CommandLine::wayland, nullptr, nullptr, nullptr,
     "play on the Wayland compositor WAYLAND_DISPLAY names"},
    {"--x11", &CommandLine::x11, nullptr, nullptr, nullptr,
     "play on the X display DISPLAY names (by default on\n"
     "Wayland where a compositor answers there, else X11)"},
    {"--help", &CommandLine::help, nullptr, nullptr, nullptr, "show this help and end"},
    {"--version", &CommandLine::version, nullptr, nullptr, nullptr,
     "show the program's version and end"},
};

// The row named by word ("--display" or "--display=1"), and where its
// value follows "=" (null where it does not).
const Option* entry_findOption(const char* word, const char** inlineValue) {
    for (const Option& option : OPTIONS) {
        size_t length = std::strlen(option.name);
        if (std::strncmp(word, option.name, length) != 0) {
            continue;
        }
        if (word[length] == '\0') {
            *inlineValue = nullptr;
            return &option;
        }
        if (word[length] == '=' && option.value) {
            *inlineValue = word + length + 1;
            return &option;
        }
    }
    return nullptr;
}

void entry_printUsage() {
    std::printf(
        "Usage: %s [OPTION]...\n"
        "Play on the desktop as it is: the game's 640x480 screen is scaled to the\n"
        "whole monitor, keeping its shape, with black bars around it.\n\n",
        program_invocation_short_name);
    constexpr int COLUMN = 19;  // where the help starts, past the longest name
    for (const Option& option : OPTIONS) {
        std::string name = option.name;
        if (option.value) {
            name = name + " " + option.value;
        }
        std::printf("  %-*s", COLUMN - 2, name.c_str());
        for (const char* line = option.help; *line;) {
            const char* end = std::strchr(line, '\n');
            size_t length = end ? static_cast<size_t>(end - line) : std::strlen(line);
            std::printf("%.*s\n", static_cast<int>(length), line);
            line += length;
            if (*line == '\n') {
                ++line;
                std::printf("%*s", COLUMN, "");
            }
        }
    }
}

// Ends with the help or the version written, or with 1 and a line on
// stderr where standard output was closed or could not take them: a help
// lost on the way is no success.
[[noreturn]] void entry_answer(bool outputWasOpen, const CommandLine& line) {
    const char* what = line.help ? "the help" : "the version";
    if (!outputWasOpen) {
        std::fprintf(stderr, "%s: cannot write %s: standard output is closed\n",
                     program_invocation_short_name, what);
        std::exit(OUTPUT_FAILED);
    }
    if (line.help) {
        entry_printUsage();
    } else {
        const char* version = module_version();
        std::printf("%s %s\n", program_invocation_short_name, version ? version : "(no version)");
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "%s: cannot write %s: %s\n", program_invocation_short_name, what,
                     std::strerror(errno));
        std::exit(OUTPUT_FAILED);
    }
    std::exit(0);
}

// Reads the layer's options; what follows "--" goes to the program.
std::vector<const char*> entry_readOptions(int argc, char** argv, bool outputWasOpen) {
    CommandLine line;
    int i = 1;
    for (; i < argc; ++i) {
        const char* word = argv[i];
        if (std::strcmp(word, "--") == 0) {
            ++i;
            break;
        }
        const char* value = nullptr;
        const Option* option = entry_findOption(word, &value);
        if (!option && word[0] == '-' && word[1] != '\0') {
            entry_refuse("unknown option " + entry_quote(word));
        }
        if (!option) {
            entry_refuse("unexpected word " + entry_quote(word) + ": the game takes options only");
        }
        if (option->value && !value) {
            if (i + 1 >= argc) {
                entry_refuse(std::string(option->name) + " needs " + option->valueIs);
            }
            value = argv[++i];
        }
        if (option->flag) {
            line.*option->flag = true;
        } else {
            option->read(line, value);
        }
    }
    std::vector<const char*> rest(argv + i, argv + argc);
    if (line.window && line.modeSwitch) {
        entry_refuse("--window and --mode-switch: a window cannot switch the monitor's mode");
    }
    if (line.x11 && line.wayland) {
        entry_refuse("--x11 and --wayland: the game plays on one of them");
    }
    if (line.help || line.version) {
        entry_answer(outputWasOpen, line);
    }
    // Only what the command line names changes the options: what it leaves
    // unsaid keeps the value the options had before it was read, the
    // screen's choices the last game left.
    LayerOptions& options = entry_state().options;
    options = settings_load();
    if (line.window) {
        options.screen = ScreenKind::window;
    } else if (line.modeSwitch) {
        options.screen = ScreenKind::modeSwitch;
    }
    if (line.integerScale) {
        options.integerScale = true;
    }
    if (line.display >= 0) {
        options.display = line.display;
        options.displayKept = false;
    }
    if (line.x11 || line.wayland) {
        options.system = line.x11 ? DisplaySystem::x11 : DisplaySystem::wayland;
    }
    return rest;
}

}  // namespace

LayerOptions& entry_options() { return entry_state().options; }

void entry_refuseMonitor(int asked, int count) {
    entry_refuse("--display " + std::to_string(asked) + ": there is no monitor " +
                 std::to_string(asked) + " (the display has monitors 0 to " +
                 std::to_string(count - 1) + ")");
}

int platform_runWinMain(int argc, char** argv, WinMainFunction winMain) {
    // Asked before the closed descriptors are opened on /dev/null, where a
    // help would vanish.
    bool outputWasOpen = fcntl(STDOUT_FILENO, F_GETFD) != -1;
    platform_openClosedStandardDescriptors();
    std::string commandLine;
    std::vector<const char*> words = entry_readOptions(argc, argv, outputWasOpen);
    for (size_t i = 0; i < words.size(); ++i) {
        if (i > 0) {
            commandLine += ' ';
        }
        commandLine += words[i];
    }
    return winMain(module_instance(), nullptr, commandLine.data(), SW_SHOWDEFAULT);
}
