// The one module of the process: its instance handle, how it reports a
// failure, and the lookup of menu and dialog templates in the program's
// resources.
#include "internal.h"
#include "platform/program.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

PlatformModule theModule;
const ModuleResources* programResources = nullptr;  // as the program handed them over

// Resources are named by integer identifiers only; no template carries a name.
bool module_nameIs(LPCSTR name, WORD id) {
    return IS_INTRESOURCE(name) && static_cast<WORD>(reinterpret_cast<UINT_PTR>(name)) == id;
}

}  // namespace

HINSTANCE module_instance() { return &theModule; }

void platform_setResources(const ModuleResources& resources) { programResources = &resources; }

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

const char* module_displayName() {
    const char* name = std::getenv("DISPLAY");
    return name ? name : "";
}

const MenuResource* module_findMenu(HINSTANCE instance, LPCSTR name) {
    if (!programResources || (instance != &theModule && instance != nullptr)) {
        return nullptr;
    }
    for (int i = 0; i < programResources->menuCount; ++i) {
        if (module_nameIs(name, programResources->menus[i].id)) {
            return &programResources->menus[i];
        }
    }
    return nullptr;
}

const DialogResource* module_findDialog(HINSTANCE instance, LPCSTR name) {
    if (!programResources || (instance != &theModule && instance != nullptr)) {
        return nullptr;
    }
    for (int i = 0; i < programResources->dialogCount; ++i) {
        if (module_nameIs(name, programResources->dialogs[i].id)) {
            return &programResources->dialogs[i];
        }
    }
    return nullptr;
}
