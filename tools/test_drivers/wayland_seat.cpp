// A pointer and a keyboard on a Wayland compositor's seat, as a player's
// desk has them, for the end-to-end tests on sway and KWin, whose headless
// seats have neither: xdotool's part on an X display. Which way is taken
// goes by the globals the compositor offers. On sway (wlroots) the pointer
// is wlroots' virtual pointer (zwlr_virtual_pointer_v1) and the keyboard a
// virtual keyboard with the US layout; on KWin both are its fake input
// (org_kde_kwin_fake_input), the keys typed into its seat's own layout
// (tools/measure/wayland_keys.h for the keyboards and the fake input). The
// virtual pointer's two interfaces, and xdg-output's two, are described
// here from the protocols' published definitions (virtual-pointer-unstable-v1,
// which Debian ships in no package of headers, and xdg-output-unstable-v1).
// Both live for the whole run: a client's keyboard focus, and with it the
// window's activation, comes and goes with the seat's keyboard, so one that
// came and went with each key would move the focus away and back each time.
//   quorvax_wayland_seat [STEP...]
// Steps, from the arguments, then (with none there) one a line from
// standard input until it ends:
//   move X Y          the pointer to the output's pixel X, Y (the first
//                     output's mode: its own pixels whatever its scale, on
//                     both; on KWin turned into its own units, the pixels
//                     over the scale that xdg-output's logical size tells)
//   press [B]         button B down: left (by default), right or middle
//   release [B]       and up
//   click [B]         down and up
//   key NAME          the key of that XKB key name (Up, Return, Escape,
//                     Alt_L, F11, h...) pressed and released
//   keydown NAME      pressed, and held until
//   keyup NAME        released
//   pause MS          nothing for MS milliseconds
// Each step is taken by the compositor before the next; after each, one
// line "done STEP" on standard output. Exit code 1, and one line on stderr,
// where the compositor offers no way to a pointer or a keyboard or a step
// is not understood.
#include "tools/measure/wayland_keys.h"

#include <linux/input-event-codes.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// xdg-output, for where KWin's units put the output and how many of them it
// is wide: version 1's requests and events.
extern const wl_interface xdgOutputInterface;

const wl_interface* getXdgOutputTypes[] = {&xdgOutputInterface, &wl_output_interface};
const wl_message xdgOutputManagerRequests[] = {{"destroy", "", noTypes},
                                               {"get_xdg_output", "no", getXdgOutputTypes}};
const wl_interface xdgOutputManagerInterface = {"zxdg_output_manager_v1", 1, 2,
                                                xdgOutputManagerRequests, 0, nullptr};

const wl_message xdgOutputRequests[] = {{"destroy", "", noTypes}};
const wl_message xdgOutputEvents[] = {
    {"logical_position", "ii", noTypes}, {"logical_size", "ii", noTypes}, {"done", "", noTypes}};
const wl_interface xdgOutputInterface = {"zxdg_output_v1",  1, 1,
                                         xdgOutputRequests, 3, xdgOutputEvents};

enum XdgOutputRequest : uint32_t { XDG_OUTPUT_DESTROY = 0, GET_XDG_OUTPUT = 1 };

struct Globals {
    wl_seat* seat = nullptr;
    wl_output* output = nullptr;
    wl_proxy* manager = nullptr;              // the virtual pointers', or
    wl_proxy* xdgOutputManager = nullptr;     // for the fake input's units
    int width = 0, height = 0;                // the output's current mode
    int left = 0, top = 0;                    // and in the compositor's units,
    int logicalWidth = 0, logicalHeight = 0;  // where it is and how large
};

void waylandSeat_logicalPosition(void* data, wl_proxy*, int32_t x, int32_t y) {
    auto* globals = static_cast<Globals*>(data);
    globals->left = x;
    globals->top = y;
}

void waylandSeat_logicalSize(void* data, wl_proxy*, int32_t width, int32_t height) {
    auto* globals = static_cast<Globals*>(data);
    globals->logicalWidth = width;
    globals->logicalHeight = height;
}

void waylandSeat_logicalDone(void*, wl_proxy*) {}

// Its events in their order, as a client library's listener lays them out.
struct XdgOutputListener {
    void (*logicalPosition)(void*, wl_proxy*, int32_t, int32_t);
    void (*logicalSize)(void*, wl_proxy*, int32_t, int32_t);
    void (*done)(void*, wl_proxy*);
};
const XdgOutputListener xdgOutputListener = {waylandSeat_logicalPosition, waylandSeat_logicalSize,
                                             waylandSeat_logicalDone};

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
    } else if (std::strcmp(interface, xdgOutputManagerInterface.name) == 0) {
        globals->xdgOutputManager =
            static_cast<wl_proxy*>(wl_registry_bind(registry, name, &xdgOutputManagerInterface, 1));
    }
}

void waylandSeat_gone(void*, wl_registry*, uint32_t) {}

const wl_registry_listener registryListener = {waylandSeat_announced, waylandSeat_gone};

// A button's name as the evdev code the compositor takes; 0 for none known.
uint32_t waylandSeat_button(const std::string& name) {
    if (name.empty() || name == "left") return BTN_LEFT;
    if (name == "right") return BTN_RIGHT;
    if (name == "middle") return BTN_MIDDLE;
    return 0;
}

struct Seat {
    wl_display* display = nullptr;
    wl_proxy* pointer = nullptr;  // a virtual pointer; none for the fake input's
    wl_proxy* xdgOutput = nullptr;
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

// The pointer to the output's pixel X, Y.
void waylandSeat_move(Seat& seat, uint32_t x, uint32_t y) {
    const Globals& g = seat.globals;
    if (!seat.pointer) {
        waylandKeys_movePointer(seat.keyboard, g.left + double(x) * g.logicalWidth / g.width,
                                g.top + double(y) * g.logicalHeight / g.height);
        return;
    }
    wl_proxy_marshal(seat.pointer, MOTION_ABSOLUTE, waylandKeys_milliseconds(), x, y,
                     static_cast<uint32_t>(g.width), static_cast<uint32_t>(g.height));
    wl_proxy_marshal(seat.pointer, FRAME);
}

void waylandSeat_sendButton(Seat& seat, uint32_t button, bool pressed) {
    if (!seat.pointer) {
        waylandKeys_sendButton(seat.keyboard, button, pressed);
        return;
    }
    wl_proxy_marshal(seat.pointer, BUTTON, waylandKeys_milliseconds(), button,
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
        waylandSeat_move(seat, static_cast<uint32_t>(x), static_cast<uint32_t>(y));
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
    return waylandKeys_sync(seat.keyboard) && wl_display_roundtrip(seat.display) >= 0;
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
    Globals& g = seat.globals;
    wl_registry_add_listener(registry, &registryListener, &g);
    wl_display_roundtrip(seat.display);
    if (g.output && g.xdgOutputManager) {
        seat.xdgOutput = wl_proxy_marshal_constructor(g.xdgOutputManager, GET_XDG_OUTPUT,
                                                      &xdgOutputInterface, nullptr, g.output);
        wl_proxy_add_listener(
            seat.xdgOutput,
            reinterpret_cast<void (**)(void)>(const_cast<XdgOutputListener*>(&xdgOutputListener)),
            &g);
    }
    wl_display_roundtrip(seat.display);  // the output's mode and logical size
    seat.keyboard = waylandKeys_open();
    bool fakePointer = !g.manager && seat.keyboard && waylandKeys_hasFakePointer(seat.keyboard);
    const char* missing = !g.manager && !fakePointer ? "neither a virtual pointer nor a fake input"
                          : !g.output || g.width <= 0 || g.height <= 0 ? "no output"
                          : fakePointer && (g.logicalWidth <= 0 || g.logicalHeight <= 0)
                              ? "no output's logical size (xdg-output)"
                          : !seat.keyboard ? "no virtual keyboard"
                                           : nullptr;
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
    if (g.manager) {
        seat.pointer =
            wl_proxy_marshal_constructor(g.manager, 0, &virtualPointerInterface, g.seat, nullptr);
    }
    return wl_display_roundtrip(seat.display) >= 0;
}

void waylandSeat_close(Seat& seat) {
    if (seat.pointer) {
        wl_proxy_marshal(seat.pointer, DESTROY);
        wl_proxy_destroy(seat.pointer);
        wl_display_roundtrip(seat.display);
    }
    if (seat.xdgOutput) {
        wl_proxy_marshal(seat.xdgOutput, XDG_OUTPUT_DESTROY);
        wl_proxy_destroy(seat.xdgOutput);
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
