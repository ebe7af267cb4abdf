// A pointer and a keyboard on a Wayland compositor's seat, as a player's
// desk has them, for the end-to-end tests on sway, whose headless seat has
// neither: xdotool's part on an X display. The pointer is wlroots' virtual
// pointer (zwlr_virtual_pointer_v1, whose two interfaces are described here
// from the protocol's published definition, virtual-pointer-unstable-v1,
// which Debian ships in no package of headers); the keyboard a virtual
// keyboard with the US layout (tools/measure/wayland_keys.h). Both live for
// the whole run: a client's keyboard focus, and with it the window's
// activation, comes and goes with the seat's keyboard, so one that came and
// went with each key would move the focus away and back each time.
//   quorvax_wayland_seat [STEP...]
// Steps, from the arguments, then (with none there) one a line from
// standard input until it ends:
//   move X Y          the pointer to the output's pixel X, Y (the first
//                     output's mode: its own pixels whatever its scale)
//   press [B]         button B down: left (by default), right or middle
//   release [B]       and up
//   click [B]         down and up
//   key NAME          the key of that XKB key name (Up, Return, Escape,
//                     Alt_L, h...) pressed and released
//   keydown NAME      pressed, and held until
//   keyup NAME        released
//   pause MS          nothing for MS milliseconds
// Each step is taken by the compositor before the next; after each, one
// line "done STEP" on standard output. Exit code 1, and one line on stderr,
// where the compositor offers no virtual pointer or keyboard or a step is
// not understood.
#include "tools/measure/wayland_keys.h"

#include <linux/input-event-codes.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

extern const wl_interface virtualPointerInterface;

const wl_interface* managerCreateTypes[] = {&wl_seat_interface, &virtualPointerInterface};
const wl_message managerRequests[] = {{"create_virtual_pointer", "?on", managerCreateTypes}};
const wl_interface managerInterface = {
    "zwlr_virtual_pointer_manager_v1", 1, 1, managerRequests, 0, nullptr};

const wl_interface* noTypes[] = {nullptr, nullptr, nullptr, nullptr, nullptr};
// The requests one a line, in the protocol's order: their index is their opcode.
// clang-format off
const wl_message pointerRequests[] = {
    {"motion", "uff", noTypes},
    {"motion_absolute", "uuuuu", noTypes},
    {"button", "uuu", noTypes},
    {"axis", "uuf", noTypes},
    {"frame", "", noTypes},
    {"axis_source", "u", noTypes},
    {"axis_stop", "uu", noTypes},
    {"axis_discrete", "uufi", noTypes},
    {"destroy", "", noTypes},
};
// clang-format on
const wl_interface virtualPointerInterface = {"zwlr_virtual_pointer_v1", 1, 9,
                                              pointerRequests,           0, nullptr};

enum PointerRequest : uint32_t { MOTION_ABSOLUTE = 1, BUTTON = 2, FRAME = 4, DESTROY = 8 };

struct Globals {
    wl_seat* seat = nullptr;
    wl_output* output = nullptr;
    wl_proxy* manager = nullptr;
    int width = 0, height = 0;  // the output's current mode
};

void waylandSeat_mode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height,
                      int32_t) {
    auto* globals = static_cast<Globals*>(data);
    if (flags & WL_OUTPUT_MODE_CURRENT) {
        globals->width = width;
        globals->height = height;
    }
}

void waylandSeat_geometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t,
                          const char*, const char*, int32_t) {}
void waylandSeat_done(void*, wl_output*) {}
void waylandSeat_scale(void*, wl_output*, int32_t) {}
void waylandSeat_text(void*, wl_output*, const char*) {}  // name, description: version 4

const wl_output_listener outputListener = {waylandSeat_geometry, waylandSeat_mode,
                                           waylandSeat_done,     waylandSeat_scale,
                                           waylandSeat_text,     waylandSeat_text};

void waylandSeat_announced(void* data, wl_registry* registry, uint32_t name, const char* interface,
                           uint32_t) {
    auto* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !globals->seat) {
        globals->seat =
            static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (std::strcmp(interface, wl_output_interface.name) == 0 && !globals->output) {
        globals->output =
            static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 2));
        wl_output_add_listener(globals->output, &outputListener, globals);
    } else if (std::strcmp(interface, managerInterface.name) == 0) {
        globals->manager =
            static_cast<wl_proxy*>(wl_registry_bind(registry, name, &managerInterface, 1));
    }
}

void waylandSeat_gone(void*, wl_registry*, uint32_t) {}

const wl_registry_listener registryListener = {waylandSeat_announced, waylandSeat_gone};

uint32_t waylandSeat_milliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint32_t>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

// A button's name as the evdev code the compositor takes; 0 for none known.
uint32_t waylandSeat_button(const std::string& name) {
    if (name.empty() || name == "left") return BTN_LEFT;
    if (name == "right") return BTN_RIGHT;
    if (name == "middle") return BTN_MIDDLE;
    return 0;
}

struct Seat {
    wl_display* display = nullptr;
    wl_proxy* pointer = nullptr;
    Globals globals;
    WaylandKeyboard* keyboard = nullptr;
    xkb_context* context = nullptr;
    xkb_keymap* keymap = nullptr;  // the keyboard's layout, for the keys' names
};

// The evdev code of the key whose first symbol has that name in the
// keyboard's layout; 0 for none.
uint32_t waylandSeat_keyCode(const Seat& seat, const std::string& name) {
    xkb_keysym_t wanted = xkb_keysym_from_name(name.c_str(), XKB_KEYSYM_NO_FLAGS);
    if (wanted == XKB_KEY_NoSymbol) {
        return 0;
    }
    for (xkb_keycode_t code = xkb_keymap_min_keycode(seat.keymap);
         code <= xkb_keymap_max_keycode(seat.keymap); ++code) {
        const xkb_keysym_t* symbols = nullptr;
        if (xkb_keymap_key_get_syms_by_level(seat.keymap, code, 0, 0, &symbols) > 0 &&
            symbols[0] == wanted) {
            return code - 8;  // XKB numbers evdev's codes from 8
        }
    }
    return 0;
}

void waylandSeat_sendButton(Seat& seat, uint32_t button, bool pressed) {
    wl_proxy_marshal(seat.pointer, BUTTON, waylandSeat_milliseconds(), button,
                     pressed ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
    wl_proxy_marshal(seat.pointer, FRAME);
}

bool waylandSeat_number(const std::string& word, long* value) {
    char* end = nullptr;
    *value = std::strtol(word.c_str(), &end, 10);
    return !word.empty() && end && *end == '\0' && *value >= 0;
}

// One step, its words split; false where it is not understood.
bool waylandSeat_step(Seat& seat, const std::vector<std::string>& words) {
    const std::string& verb = words[0];
    const Globals& g = seat.globals;
    if (verb == "move" && words.size() == 3) {
        long x = 0, y = 0;
        if (!waylandSeat_number(words[1], &x) || !waylandSeat_number(words[2], &y) || x > g.width ||
            y > g.height) {
            return false;
        }
        wl_proxy_marshal(seat.pointer, MOTION_ABSOLUTE, waylandSeat_milliseconds(),
                         static_cast<uint32_t>(x), static_cast<uint32_t>(y),
                         static_cast<uint32_t>(g.width), static_cast<uint32_t>(g.height));
        wl_proxy_marshal(seat.pointer, FRAME);
    } else if ((verb == "press" || verb == "release" || verb == "click") && words.size() <= 2) {
        uint32_t button = waylandSeat_button(words.size() == 2 ? words[1] : "");
        if (!button) {
            return false;
        }
        if (verb != "release") waylandSeat_sendButton(seat, button, true);
        if (verb != "press") waylandSeat_sendButton(seat, button, false);
    } else if ((verb == "key" || verb == "keydown" || verb == "keyup") && words.size() == 2) {
        uint32_t code = waylandSeat_keyCode(seat, words[1]);
        if (!code) {
            return false;
        }
        if (verb != "keyup") waylandKeys_send(seat.keyboard, code, true);
        if (verb != "keydown") waylandKeys_send(seat.keyboard, code, false);
        return waylandKeys_sync(seat.keyboard);
    } else if (verb == "pause" && words.size() == 2) {
        long milliseconds = 0;
        if (!waylandSeat_number(words[1], &milliseconds)) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        return true;
    } else {
        return false;
    }
    return wl_display_roundtrip(seat.display) >= 0;
}

std::vector<std::string> waylandSeat_words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

bool waylandSeat_isVerb(const std::string& word) {
    for (const char* verb :
         {"move", "press", "release", "click", "key", "keydown", "keyup", "pause"}) {
        if (word == verb) return true;
    }
    return false;
}

// The steps of the arguments: each a verb and the words up to the next one.
std::vector<std::string> waylandSeat_argumentSteps(int argc, char** argv) {
    std::vector<std::string> steps;
    for (int i = 1; i < argc; ++i) {
        if (waylandSeat_isVerb(argv[i]) || steps.empty()) {
            steps.emplace_back(argv[i]);
        } else {
            steps.back() += std::string(" ") + argv[i];
        }
    }
    return steps;
}

// The seat's pointer and keyboard; false, having said why, where the
// compositor offers either not.
bool waylandSeat_open(Seat& seat) {
    seat.display = wl_display_connect(nullptr);
    if (!seat.display) {
        std::fprintf(stderr, "quorvax_wayland_seat: no Wayland compositor to connect to\n");
        return false;
    }
    wl_registry* registry = wl_display_get_registry(seat.display);
    wl_registry_add_listener(registry, &registryListener, &seat.globals);
    wl_display_roundtrip(seat.display);
    wl_display_roundtrip(seat.display);  // the output's mode
    const Globals& g = seat.globals;
    const char* missing = !g.manager                                   ? "no virtual pointer"
                          : !g.output || g.width <= 0 || g.height <= 0 ? "no output"
                                                                       : nullptr;
    if (!missing) {
        seat.keyboard = waylandKeys_open();
        missing = seat.keyboard ? nullptr : "no virtual keyboard";
    }
    xkb_rule_names names{"evdev", "pc105", "us", "", ""};
    seat.context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    seat.keymap = seat.context
                      ? xkb_keymap_new_from_names(seat.context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS)
                      : nullptr;
    if (!missing && !seat.keymap) {
        missing = "no keyboard layout to name the keys by";
    }
    if (missing) {
        std::fprintf(stderr, "quorvax_wayland_seat: the compositor offers %s\n", missing);
        return false;
    }
    seat.pointer =
        wl_proxy_marshal_constructor(g.manager, 0, &virtualPointerInterface, g.seat, nullptr);
    return wl_display_roundtrip(seat.display) >= 0;
}

void waylandSeat_close(Seat& seat) {
    if (seat.pointer) {
        wl_proxy_marshal(seat.pointer, DESTROY);
        wl_proxy_destroy(seat.pointer);
        wl_display_roundtrip(seat.display);
    }
    waylandKeys_close(seat.keyboard);
    if (seat.keymap) xkb_keymap_unref(seat.keymap);
    if (seat.context) xkb_context_unref(seat.context);
    if (seat.display) wl_display_disconnect(seat.display);
}

}  // namespace

int main(int argc, char** argv) {
    Seat seat;
    if (!waylandSeat_open(seat)) {
        waylandSeat_close(seat);
        return 1;
    }
    std::vector<std::string> steps = waylandSeat_argumentSteps(argc, argv);
    bool fromInput = steps.empty();
    int status = 0;
    std::string line;
    for (size_t next = 0;; ++next) {
        if (fromInput) {
            if (!std::getline(std::cin, line)) break;
        } else if (next < steps.size()) {
            line = steps[next];
        } else {
            break;
        }
        std::vector<std::string> words = waylandSeat_words(line);
        if (words.empty()) continue;
        if (!waylandSeat_step(seat, words)) {
            std::fprintf(stderr, "quorvax_wayland_seat: cannot take the step \"%s\"\n",
                         line.c_str());
            status = 1;
            break;
        }
        std::printf("done %s\n", line.c_str());
        std::fflush(stdout);
    }
    waylandSeat_close(seat);
    return status;
}
