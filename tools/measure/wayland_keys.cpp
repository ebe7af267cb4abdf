// A virtual keyboard on a Wayland compositor. The protocols' interfaces are
// described here from their published definitions, which Debian ships in no
// package of headers: virtual-keyboard-unstable-v1 (wlroots' compositors: a
// manager that makes a keyboard for a seat; the keyboard takes an XKB keymap,
// then keys and modifiers) and KWin's fake-input (one object that, once told
// who asks and why, takes the pointer's moves and buttons, and keys by
// their evdev codes from its version 4 on).
// Mutter offers neither to its clients: there the keys go through its remote
// desktop interface on its session bus (MUTTER_BUS, from with-mutter.sh): a
// session made and started, whose NotifyKeyboardKeycode takes evdev codes.
#include "tools/measure/wayland_keys.h"

#include <gio/gio.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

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

const wl_message fakeInputRequests[] = {
    {"authenticate", "ss", noTypes},
    {"pointer_motion", "ff", noTypes},
    {"button", "uu", noTypes},
    {"axis", "uf", noTypes},
    {"touch_down", "2uff", noTypes},
    {"touch_motion", "2uff", noTypes},
    {"touch_up", "2u", noTypes},
    {"touch_cancel", "2", noTypes},
    {"touch_frame", "2", noTypes},
    {"pointer_motion_absolute", "3ff", noTypes},
    {"keyboard_key", "4uu", noTypes},
};
const wl_interface fakeInputInterface = {"org_kde_kwin_fake_input", 4, 11, fakeInputRequests,
                                         0,                         nullptr};

enum FakeInputRequest : uint32_t {
    AUTHENTICATE = 0,
    BUTTON = 2,
    POINTER_MOTION_ABSOLUTE = 9,
    KEYBOARD_KEY = 10
};

struct Globals {
    wl_seat* seat = nullptr;
    wl_proxy* manager = nullptr;
    wl_proxy* fakeInput = nullptr;
};

void waylandKeys_announced(void* data, wl_registry* registry, uint32_t name, const char* interface,
                           uint32_t version) {
    auto* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !globals->seat) {
        globals->seat =
            static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (std::strcmp(interface, managerInterface.name) == 0) {
        globals->manager =
            static_cast<wl_proxy*>(wl_registry_bind(registry, name, &managerInterface, 1));
    } else if (std::strcmp(interface, fakeInputInterface.name) == 0 && version >= 4) {
        globals->fakeInput =
            static_cast<wl_proxy*>(wl_registry_bind(registry, name, &fakeInputInterface, 4));
    }
}

void waylandKeys_gone(void*, wl_registry*, uint32_t) {}

const wl_registry_listener registryListener = {waylandKeys_announced, waylandKeys_gone};

}  // namespace

uint32_t waylandKeys_milliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint32_t>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

struct WaylandKeyboard {
    wl_display* display = nullptr;
    wl_proxy* keyboard = nullptr;   // a virtual keyboard, or
    wl_proxy* fakeInput = nullptr;  // KWin's fake input, or
    GDBusConnection* bus = nullptr;  // mutter's bus, with its remote desktop's
    std::string session;             // session there
};

namespace {

constexpr const char* REMOTE_DESKTOP = "org.gnome.Mutter.RemoteDesktop";
constexpr const char* REMOTE_SESSION = "org.gnome.Mutter.RemoteDesktop.Session";

// A call to mutter's remote desktop, waited for; false where it failed.
bool waylandKeys_call(GDBusConnection* bus, const char* path, const char* interface,
                      const char* method, GVariant* arguments, GVariant** reply = nullptr) {
    GError* error = nullptr;
    GVariant* answer =
        g_dbus_connection_call_sync(bus, REMOTE_DESKTOP, path, interface, method, arguments,
                                    nullptr, G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, &error);
    if (!answer) {
        g_error_free(error);
        return false;
    }
    if (reply) {
        *reply = answer;
    } else {
        g_variant_unref(answer);
    }
    return true;
}

// Keys through mutter's remote desktop; null where MUTTER_BUS names no bus
// that has one. The session lasts as long as this connection to the bus.
WaylandKeyboard* waylandKeys_openRemoteDesktop() {
    const char* address = std::getenv("MUTTER_BUS");
    if (!address || !*address) {
        return nullptr;
    }
    GError* error = nullptr;
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
        address,
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    if (!bus) {
        g_error_free(error);
        return nullptr;
    }
    GVariant* made = nullptr;
    if (!waylandKeys_call(bus, "/org/gnome/Mutter/RemoteDesktop", REMOTE_DESKTOP, "CreateSession",
                          nullptr, &made)) {
        g_object_unref(bus);
        return nullptr;
    }
    const char* path = nullptr;
    g_variant_get(made, "(&o)", &path);
    auto* keyboard = new WaylandKeyboard;
    keyboard->bus = bus;
    keyboard->session = path;
    g_variant_unref(made);
    if (!waylandKeys_call(bus, keyboard->session.c_str(), REMOTE_SESSION, "Start", nullptr)) {
        g_object_unref(bus);
        delete keyboard;
        return nullptr;
    }
    return keyboard;
}

}  // namespace

WaylandKeyboard* waylandKeys_open() {
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        return nullptr;
    }
    if (std::getenv("MUTTER_BUS")) {
        wl_display_disconnect(display);
        return waylandKeys_openRemoteDesktop();
    }
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, &globals);
    wl_display_roundtrip(display);
    wl_registry_destroy(registry);
    if (!globals.manager && globals.fakeInput) {
        // KWin's fake input types into the keymap of its own seat.
        if (globals.seat) {
            wl_seat_destroy(globals.seat);
        }
        wl_proxy_marshal(globals.fakeInput, AUTHENTICATE, "quorvax",
                         "the input of a test or a measure");
        wl_display_roundtrip(display);
        auto* keyboard = new WaylandKeyboard;
        keyboard->display = display;
        keyboard->fakeInput = globals.fakeInput;
        return keyboard;
    }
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
    auto* keyboard = new WaylandKeyboard;
    keyboard->display = display;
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
    if (keyboard->bus) {
        waylandKeys_call(keyboard->bus, keyboard->session.c_str(), REMOTE_SESSION,
                         "NotifyKeyboardKeycode", g_variant_new("(ub)", evdevCode, pressed));
        return;
    }
    uint32_t state = pressed ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED;
    if (keyboard->fakeInput) {
        wl_proxy_marshal(keyboard->fakeInput, KEYBOARD_KEY, evdevCode, state);
    } else {
        wl_proxy_marshal(keyboard->keyboard, KEY, waylandKeys_milliseconds(), evdevCode, state);
    }
    wl_display_flush(keyboard->display);
}

bool waylandKeys_sync(WaylandKeyboard* keyboard) {
    if (keyboard->bus) {
        return true;  // each call to mutter is waited for
    }
    return wl_display_roundtrip(keyboard->display) >= 0;
}

bool waylandKeys_handled(WaylandKeyboard* keyboard) {
    // Mutter answers the call as it takes the key, before its input thread
    // has passed it on: its answer tells nothing of the key's way.
    return !keyboard->bus && waylandKeys_sync(keyboard);
}

bool waylandKeys_hasFakePointer(const WaylandKeyboard* keyboard) {
    return keyboard->fakeInput != nullptr;
}

void waylandKeys_movePointer(WaylandKeyboard* keyboard, double x, double y) {
    wl_proxy_marshal(keyboard->fakeInput, POINTER_MOTION_ABSOLUTE, wl_fixed_from_double(x),
                     wl_fixed_from_double(y));
    wl_display_flush(keyboard->display);
}

void waylandKeys_sendButton(WaylandKeyboard* keyboard, uint32_t evdevButton, bool pressed) {
    wl_proxy_marshal(keyboard->fakeInput, BUTTON, evdevButton,
                     pressed ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
    wl_display_flush(keyboard->display);
}

void waylandKeys_close(WaylandKeyboard* keyboard) {
    if (!keyboard) {
        return;
    }
    if (keyboard->bus) {
        waylandKeys_call(keyboard->bus, keyboard->session.c_str(), REMOTE_SESSION, "Stop",
                         nullptr);
        g_object_unref(keyboard->bus);
        delete keyboard;
        return;
    }
    if (keyboard->fakeInput) {
        wl_proxy_destroy(keyboard->fakeInput);  // the interface has no request to end it
    } else {
        wl_proxy_marshal(keyboard->keyboard, DESTROY);
        wl_proxy_destroy(keyboard->keyboard);
    }
    wl_display_roundtrip(keyboard->display);
    wl_display_disconnect(keyboard->display);
    delete keyboard;
}
