// A virtual keyboard on a Wayland compositor. The protocol's two interfaces
// are described here from its published definition (virtual-keyboard-
// unstable-v1: a manager that makes a keyboard for a seat; the keyboard
// takes an XKB keymap, then keys and modifiers), which Debian ships in no
// package of headers.
#include "tools/measure/wayland_keys.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

extern const wl_interface virtualKeyboardInterface;

const wl_interface* managerCreateTypes[] = {&wl_seat_interface, &virtualKeyboardInterface};
const wl_message managerRequests[] = {{"create_virtual_keyboard", "on", managerCreateTypes}};
const wl_interface managerInterface = {
    "zwp_virtual_keyboard_manager_v1", 1, 1, managerRequests, 0, nullptr};

const wl_interface* noTypes[] = {nullptr, nullptr, nullptr, nullptr};
const wl_message keyboardRequests[] = {
    {"keymap", "uhu", noTypes},
    {"key", "uuu", noTypes},
    {"modifiers", "uuuu", noTypes},
    {"destroy", "", noTypes},
};
const wl_interface virtualKeyboardInterface = {"zwp_virtual_keyboard_v1", 1, 4,
                                               keyboardRequests,          0, nullptr};

enum KeyboardRequest : uint32_t { KEYMAP = 0, KEY = 1, DESTROY = 3 };

struct Globals {
    wl_seat* seat = nullptr;
    wl_proxy* manager = nullptr;
};

void waylandKeys_announced(void* data, wl_registry* registry, uint32_t name, const char* interface,
                           uint32_t) {
    auto* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !globals->seat) {
        globals->seat =
            static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (std::strcmp(interface, managerInterface.name) == 0) {
        globals->manager =
            static_cast<wl_proxy*>(wl_registry_bind(registry, name, &managerInterface, 1));
    }
}

void waylandKeys_gone(void*, wl_registry*, uint32_t) {}

const wl_registry_listener registryListener = {waylandKeys_announced, waylandKeys_gone};

uint32_t waylandKeys_milliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint32_t>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

}  // namespace

struct WaylandKeyboard {
    wl_display* display = nullptr;
    wl_proxy* keyboard = nullptr;
};

WaylandKeyboard* waylandKeys_open() {
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        return nullptr;
    }
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, &globals);
    wl_display_roundtrip(display);
    wl_registry_destroy(registry);
    // The keymap, as text in shared memory: the US layout of evdev's codes.
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    xkb_rule_names names{"evdev", "pc105", "us", "", ""};
    xkb_keymap* keymap =
        context ? xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS) : nullptr;
    char* text = keymap ? xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1) : nullptr;
    if (!globals.seat || !globals.manager || !text) {
        std::free(text);
        if (keymap) xkb_keymap_unref(keymap);
        if (context) xkb_context_unref(context);
        wl_display_disconnect(display);
        return nullptr;
    }
    size_t size = std::strlen(text) + 1;
    int fd = memfd_create("quorvax-keymap", MFD_CLOEXEC);
    bool written = fd >= 0 && write(fd, text, size) == static_cast<ssize_t>(size);
    std::free(text);
    xkb_keymap_unref(keymap);
    xkb_context_unref(context);
    auto* keyboard = new WaylandKeyboard{display, nullptr};
    keyboard->keyboard = wl_proxy_marshal_constructor(globals.manager, 0, &virtualKeyboardInterface,
                                                      globals.seat, nullptr);
    if (written) {
        wl_proxy_marshal(keyboard->keyboard, KEYMAP, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                         static_cast<uint32_t>(size));
    }
    if (fd >= 0) {
        close(fd);
    }
    wl_display_roundtrip(display);
    return keyboard;
}

void waylandKeys_send(WaylandKeyboard* keyboard, uint32_t evdevCode, bool pressed) {
    wl_proxy_marshal(keyboard->keyboard, KEY, waylandKeys_milliseconds(), evdevCode,
                     pressed ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
    wl_display_flush(keyboard->display);
}

bool waylandKeys_sync(WaylandKeyboard* keyboard) {
    return wl_display_roundtrip(keyboard->display) >= 0;
}

void waylandKeys_close(WaylandKeyboard* keyboard) {
    if (!keyboard) {
        return;
    }
    wl_proxy_marshal(keyboard->keyboard, DESTROY);
    wl_proxy_destroy(keyboard->keyboard);
    wl_display_roundtrip(keyboard->display);
    wl_display_disconnect(keyboard->display);
    delete keyboard;
}
