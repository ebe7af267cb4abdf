// Prints the program's menu and dialog templates as a Windows resource
// script, from the same tables that the Linux layer reads, so the Windows
// build never keeps a second copy of them; the icon from the file named.
//   quorvax_resource_script [ICON.ico] > quorvax.rc
#include "app/resource_tables.h"

#include <cstdio>
#include <string>

namespace {

// A resource-script string: quotes doubled, backslashes escaped.
std::string quoted(const char* text) {
    std::string out = "\"";
    for (const char* c = text; *c; ++c) {
        if (*c == '"') {
            out += "\"\"";
        } else if (*c == '\\') {
            out += "\\\\";
        } else {
            out += *c;
        }
    }
    return out + "\"";
}

void printMenu(const MenuResource& menu) {
    std::printf("%u MENU\nBEGIN\n", menu.id);
    for (int p = 0; p < menu.popupCount; ++p) {
        const MenuPopupResource& popup = menu.popups[p];
        std::printf("    POPUP %s\n    BEGIN\n", quoted(popup.text).c_str());
        for (int i = 0; i < popup.itemCount; ++i) {
            std::printf("        MENUITEM %s, %u\n", quoted(popup.items[i].text).c_str(),
                        popup.items[i].command);
        }
        std::printf("    END\n");
    }
    std::printf("END\n\n");
}

// Styles go out as numbers: the script needs no system header to be read.
void printDialog(const DialogResource& dialog) {
    std::printf("%u DIALOG %d, %d, %d, %d\n", dialog.id, dialog.x, dialog.y, dialog.cx, dialog.cy);
    std::printf("STYLE 0x%08lX\n", static_cast<unsigned long>(dialog.style));
    std::printf("CAPTION %s\n", quoted(dialog.caption).c_str());
    std::printf("FONT %u, %s\n", dialog.pointSize, quoted(dialog.fontName).c_str());
    std::printf("BEGIN\n");
    for (int c = 0; c < dialog.controlCount; ++c) {
        const DialogControlResource& control = dialog.controls[c];
        std::printf("    CONTROL %s, %d, %s, 0x%08lX, %d, %d, %d, %d\n",
                    quoted(control.text).c_str(), control.id, quoted(control.className).c_str(),
                    static_cast<unsigned long>(control.style), control.x, control.y, control.cx,
                    control.cy);
    }
    std::printf("END\n\n");
}

}  // namespace

int main(int argc, char** argv) {
    std::printf("// Made at build time from the program's resource tables; not kept by hand.\n\n");
    // The icon is a file beside the script, drawn by make_icons at each size
    // its table has.
    if (argc > 1) {
        for (int i = 0; i < gameResources.iconCount; ++i) {
            std::printf("%u ICON %s\n\n", gameResources.icons[i].id, quoted(argv[1]).c_str());
        }
    }
    for (int i = 0; i < gameResources.menuCount; ++i) {
        printMenu(gameResources.menus[i]);
    }
    for (int i = 0; i < gameResources.dialogCount; ++i) {
        printDialog(gameResources.dialogs[i]);
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
