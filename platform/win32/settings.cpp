// The screen as the player last left it, kept between games: full screen or a
// window, the window's size and place, the whole-number scale and the
// monitor, in a small text file of `key = value` lines in the player's
// config folder. The file comes from outside the program: it is read
// strictly and bounded in size, it names no path and no command, and a file
// that is not one of ours is said in one line and left aside, never fatal.
#include "win32/win32_rules.h"
#include "win32/win32_state.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

SettingsState& settings_state() { return win32State().settings; }

// Far more than the file ever holds: a larger one is not ours.
constexpr size_t MOST_BYTES = 4096;
constexpr int MOST_PIXELS = 16384;       // a window's side, as the largest screens have
constexpr int FARTHEST_PLACE = 1 << 20;  // a corner's coordinate on the desktop
constexpr int MOST_MONITORS = 63;

const char FOLDER[] = "quorvax";
const char FILE_NAME[] = "screen.conf";

std::string settings_trim(const std::string& text) {
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return {};
    }
    size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// A whole number of decimal digits, an optional minus first, within
// -limit..limit; no plus sign, no spaces, no other base.
bool settings_number(const std::string& text, int limit, int* value) {
    size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
    if (digits == text.size() || text.size() - digits > 9 ||
        text.find_first_not_of("0123456789", digits) != std::string::npos) {
        return false;
    }
    long number = std::strtol(text.c_str(), nullptr, 10);
    if (number < -limit || number > limit) {
        return false;
    }
    *value = static_cast<int>(number);
    return true;
}

// Two numbers around one separator, as "640x504" and "120,80".
bool settings_pair(const std::string& text, char separator, int lowest, int limit, int* first,
                   int* second) {
    size_t at = text.find(separator);
    return at != std::string::npos && settings_number(text.substr(0, at), limit, first) &&
           settings_number(text.substr(at + 1), limit, second) && *first >= lowest &&
           *second >= lowest;
}

bool settings_yesNo(const std::string& text, bool* value) {
    if (text == "yes" || text == "no") {
        *value = text == "yes";
        return true;
    }
    return false;
}

// The config folder as the XDG base directories name it: XDG_CONFIG_HOME
// where it is an absolute path, else ~/.config; none without a home.
std::string settings_folder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') {
        return std::string(config) + "/" + FOLDER;
    }
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') {
        return std::string(home) + "/.config/" + FOLDER;
    }
    return {};
}

// The folders down to the file, made where missing: private to the player,
// as the XDG base directories ask of a config folder they make.
bool settings_makeFolders(const std::string& folder) {
    for (size_t at = folder.find('/', 1);; at = folder.find('/', at + 1)) {
        std::string part = folder.substr(0, at);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
        if (at == std::string::npos) {
            return true;
        }
    }
}

}  // namespace

bool settings_parse(const std::string& text, LayerOptions* options, std::string* why) {
    if (text.size() > MOST_BYTES) {
        *why = "larger than " + std::to_string(MOST_BYTES) + " bytes";
        return false;
    }
    if (text.find('\0') != std::string::npos) {
        *why = "not text";
        return false;
    }
    LayerOptions read = *options;
    bool hasPlace = false, hasSize = false;
    std::vector<std::string> seen;
    int number = 0;
    size_t start = 0;
    while (start < text.size()) {
        ++number;
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = settings_trim(text.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line[0] == '#') {
            continue;
        }
        auto fail = [&](const std::string& reason) {
            *why = "line " + std::to_string(number) + ": " + reason;
            return false;
        };
        size_t equals = line.find('=');
        if (equals == std::string::npos) {
            return fail("not \"key = value\"");
        }
        std::string key = settings_trim(line.substr(0, equals));
        std::string value = settings_trim(line.substr(equals + 1));
        for (const std::string& earlier : seen) {
            if (earlier == key) {
                return fail("\"" + key + "\" a second time");
            }
        }
        seen.push_back(key);
        bool understood = false;
        if (key == "screen") {
            understood = value == "full" || value == "window";
            read.screen = value == "window" ? ScreenKind::window : ScreenKind::scaled;
        } else if (key == "window-size") {
            understood =
                settings_pair(value, 'x', 1, MOST_PIXELS, &read.window.width, &read.window.height);
            hasSize = true;
        } else if (key == "window-place") {
            understood = settings_pair(value, ',', -FARTHEST_PLACE, FARTHEST_PLACE, &read.window.x,
                                       &read.window.y);
            hasPlace = true;
        } else if (key == "integer-scale") {
            understood = settings_yesNo(value, &read.integerScale);
        } else if (key == "display") {
            read.display = -1;
            understood =
                value == "pointer" ||
                (settings_number(value, MOST_MONITORS, &read.display) && read.display >= 0);
            read.displayKept = read.display >= 0;
        } else {
            return fail("\"" + key + "\" is not a setting of the screen");
        }
        if (!understood) {
            return fail("\"" + value + "\" is not a value of " + key);
        }
    }
    if (hasPlace && !hasSize) {
        *why = "window-place without window-size";
        return false;
    }
    if (!hasSize) {
        read.window = NativeRect{};
    }
    *options = read;
    return true;
}

std::string settings_format(const LayerOptions& options) {
    std::string text =
        "# Quorvax's screen as it was last left, read as the game starts and\n"
        "# written as it ends. An option on the command line wins over a line here.\n"
        "#\n"
        "# screen: full (the whole monitor) or window\n";
    text += std::string("screen = ") + (options.screen == ScreenKind::window ? "window" : "full") +
            "\n";
    if (options.window.width > 0 && options.window.height > 0) {
        text += "# the window's size in pixels, its menu bar in, and its top left corner\n";
        text += "window-size = " + std::to_string(options.window.width) + "x" +
                std::to_string(options.window.height) + "\n";
        text += "window-place = " + std::to_string(options.window.x) + "," +
                std::to_string(options.window.y) + "\n";
    }
    text += "# integer-scale: yes for whole factors only, with sharp square pixels\n";
    text += std::string("integer-scale = ") + (options.integerScale ? "yes" : "no") + "\n";
    text +=
        "# display: the monitor's number (0 is the first), or pointer: the one\n"
        "# the pointer is on as the game starts\n";
    text += "display = " +
            (options.display >= 0 ? std::to_string(options.display) : std::string("pointer")) +
            "\n";
    return text;
}

std::string settings_path() {
    std::string folder = settings_folder();
    return folder.empty() ? folder : folder + "/" + FILE_NAME;
}

LayerOptions settings_load() {
    LayerOptions options;
    settings_state().kept = true;
    std::string path = settings_path();
    if (path.empty()) {
        return options;
    }
    // No blocking on a pipe or a device put in the file's place.
    int file = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file < 0) {
        if (errno != ENOENT && errno != ENOTDIR) {
            module_reportFailure("%s: %s: the screen starts as it does by default", path.c_str(),
                                 std::strerror(errno));
        }
        return options;
    }
    struct stat status {};
    std::string text;
    std::string why;
    if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
        why = "not a file";
    } else {
        char buffer[MOST_BYTES + 1];
        ssize_t got = 0;
        size_t total = 0;
        while (total < sizeof buffer &&
               (got = read(file, buffer + total, sizeof buffer - total)) > 0) {
            total += static_cast<size_t>(got);
        }
        if (got < 0) {
            why = std::strerror(errno);
        }
        text.assign(buffer, total);
    }
    close(file);
    if (why.empty() && settings_parse(text, &options, &why)) {
        return options;
    }
    module_reportFailure(
        "%s: %s: the file is left aside, and the screen starts as it does by "
        "default",
        path.c_str(), why.c_str());
    return LayerOptions{};
}

void settings_save(const LayerOptions& options) {
    if (!settings_state().kept) {
        return;  // a program that did not start from the file does not write it
    }
    std::string folder = settings_folder();
    if (folder.empty()) {
        return;
    }
    std::string path = folder + "/" + FILE_NAME;
    // Written whole beside the file, then put in its place in one step: a
    // game that ends half-way through leaves the old file, never a torn one.
    std::string temporary = path + ".XXXXXX";
    int file = -1;
    if (settings_makeFolders(folder)) {
        file = mkostemp(temporary.data(), O_CLOEXEC);
    }
    if (file < 0) {
        module_reportFailure("cannot keep the screen's choices in %s: %s", path.c_str(),
                             std::strerror(errno));
        return;
    }
    std::string text = settings_format(options);
    size_t written = 0;
    while (written < text.size()) {
        ssize_t wrote = write(file, text.data() + written, text.size() - written);
        if (wrote <= 0) {
            break;
        }
        written += static_cast<size_t>(wrote);
    }
    fchmod(file, 0644);
    bool whole = written == text.size() && fsync(file) == 0;
    whole = close(file) == 0 && whole;
    if (!whole || rename(temporary.c_str(), path.c_str()) != 0) {
        module_reportFailure("cannot keep the screen's choices in %s: %s", path.c_str(),
                             std::strerror(errno));
        unlink(temporary.c_str());
    }
}
