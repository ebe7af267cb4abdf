// The one module of the process: its instance handle, how it reports a
// failure, the start of the video under its windows, and the lookup of menu and dialog templates in
// the program's resources.
#include "platform/program.h"
#include "win32/win32_rules.h"
#include "win32/win32_state.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

ModuleState& module_state() { return win32State().module; }

// Resources are named by integer identifiers only; no template carries a name.
bool module_nameIs(LPCSTR name, WORD id) {
    return IS_INTRESOURCE(name) && static_cast<WORD>(reinterpret_cast<UINT_PTR>(name)) == id;
}

// The program's resources answer for its own instance, and for none.
bool module_holdsResources(HINSTANCE instance) {
    return module_state().resources && (instance == &module_state().module || instance == nullptr);
}

// The template of that name among the program's menus or its dialogs.
template <typename Resource>
const Resource* module_find(const Resource* table, int count, LPCSTR name) {
    for (int i = 0; i < count; ++i) {
        if (module_nameIs(name, table[i].id)) {
            return &table[i];
        }
    }
    return nullptr;
}

}  // namespace

HINSTANCE module_instance() { return &module_state().module; }

void platform_setResources(const ModuleResources& resources) {
    module_state().resources = &resources;
}

// An icon of the program's resources is loaded once, and that handle is
// the icon's for the process, as a shared icon is on Windows.
HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name) {
    const IconResource* resource =
        module_holdsResources(instance) && module_state().resources->icons
            ? module_find(module_state().resources->icons, module_state().resources->iconCount,
                          name)
            : nullptr;
    if (!resource) {
        return nullptr;
    }
    for (PlatformIcon& icon : module_state().icons) {
        if (icon.resource == resource) {
            return &icon;
        }
    }
    module_state().icons.push_back(PlatformIcon{resource});
    return &module_state().icons.back();
}

// The process has one module: every name, and none, is the program's own.
HMODULE WINAPI GetModuleHandleA(LPCSTR) { return module_instance(); }

void module_reportFailure(const char* format, ...) {
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, text);
}

const char* module_version() {
    return module_state().resources ? module_state().resources->version : nullptr;
}

const char* module_displayName() {
    const char* name = std::getenv("DISPLAY");
    return name ? name : "";
}

bool module_onWayland() { return video_isStarted() && video_driver() == VideoDriver::WAYLAND; }

namespace {

const char* module_waylandName() {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    return name ? name : "";
}

// SDL's Wayland driver, where the player forced it or WAYLAND_DISPLAY names
// a compositor; false where it did not start (said where it was forced, or
// where the compositor answers but cannot have the game: *said).
bool module_startWayland(DisplaySystem system, bool* said) {
    if (system == DisplaySystem::x11 ||
        (system == DisplaySystem::chosen && !*module_waylandName())) {
        return false;
    }
    CompositorAnswer answer = waylandConnection_probe();
    if (answer == CompositorAnswer::ANSWERS &&
        video_init(module_displayName(), VideoDriver::WAYLAND)) {
        return true;
    }
    if (answer == CompositorAnswer::NO_SEAT || answer == CompositorAnswer::NO_SHELL) {
        // Said whether or not X11 follows: the player named this compositor.
        module_reportFailure(
            answer == CompositorAnswer::NO_SEAT
                ? "the Wayland compositor \"%s\" has no seat (no keyboard, no pointer): "
                  "the game cannot play there%s"
                : "the Wayland compositor \"%s\" offers no windows of the desktop's kind "
                  "(xdg-shell): the game cannot play there%s",
            module_waylandName(), system == DisplaySystem::chosen ? "; trying X11" : "");
        *said = true;
        return false;
    }
    if (system == DisplaySystem::wayland) {
        if (answer == CompositorAnswer::ANSWERS) {
            module_reportFailure("cannot play on the Wayland compositor \"%s\": %s",
                                 module_waylandName(), video_error());
        } else if (*module_waylandName()) {
            module_reportFailure("cannot play on the Wayland compositor \"%s\": none answers there",
                                 module_waylandName());
        } else {
            module_reportFailure("no Wayland compositor to play on: WAYLAND_DISPLAY is not set");
        }
    }
    return false;
}

}  // namespace

bool module_startVideo() {
    if (video_isStarted()) {
        return true;
    }
    if (module_state().videoFailed) {
        return false;  // said once, however many calls need the video
    }
    // The menu font is built meanwhile, on a thread of its own.
    overlay_prepareFonts();
    DisplaySystem system = entry_options().system;
    bool waylandSaid = false;
    if (module_startWayland(system, &waylandSaid)) {
        return true;
    }
    module_state().videoFailed = true;
    if (system == DisplaySystem::wayland) {
        return false;  // said why already
    }
    // The display may go at any moment from the first X call on: its loss
    // ends the process in one way, whichever connection sees it.
    signals_armDisplayLoss();
    if (video_init(module_displayName(), VideoDriver::X11)) {
        module_state().videoFailed = false;
        return true;
    }
    // Where a compositor was named and did not answer either, both are said.
    const char* alsoWayland =
        system == DisplaySystem::chosen && *module_waylandName() && !waylandSaid
            ? ", and no Wayland compositor answers at WAYLAND_DISPLAY"
            : "";
    if (*module_displayName() == '\0') {
        module_reportFailure("no X display to open: DISPLAY is not set%s", alsoWayland);
        return false;
    }
    int screens = 0;
    switch (xConnection_whyNoDisplay(module_displayName(), &screens)) {
    case DisplayTrouble::NO_SERVER:
        module_reportFailure(
            "cannot open the X display \"%s\": no X server answers there, "
            "or it refused the connection%s",
            module_displayName(), alsoWayland);
        break;
    case DisplayTrouble::NO_SUCH_SCREEN:
        module_reportFailure(
            "cannot open the X display \"%s\": its server has no such screen "
            "(it has %d, numbered from 0)",
            module_displayName(), screens);
        break;
    case DisplayTrouble::OTHER:
        module_reportFailure("cannot start on the X display \"%s\": %s", module_displayName(),
                             video_error());
        break;
    }
    return false;
}

const MenuResource* module_findMenu(HINSTANCE instance, LPCSTR name) {
    return module_holdsResources(instance) ? module_find(module_state().resources->menus,
                                                         module_state().resources->menuCount, name)
                                           : nullptr;
}

const DialogResource* module_findDialog(HINSTANCE instance, LPCSTR name) {
    return module_holdsResources(instance)
               ? module_find(module_state().resources->dialogs,
                             module_state().resources->dialogCount, name)
               : nullptr;
}
