// The program's menu and dialog templates, the data a resource script holds.
#include "app/resources.h"
#include "app/resource_tables.h"

namespace {

// An ampersand marks the access key of the letter after it. The id comes back in the low word of
// WM_COMMAND, where onCommand switches on it.
const MenuItemResource fileItems[] = {
    {"E&xit", CMD_EXIT},
};

const MenuItemResource effectsItems[] = {
    {"&Z Buffer", CMD_Z_BUFFER},
    {"&Cull Back", CMD_CULL_BACK},
    {"&Outline Back", CMD_OUTLINE_BACK},
};

// Far View and Close View are separate toggles: choosing one leaves the other as it was, so both
// can be checked.
const MenuItemResource viewItems[] = {
    {"&Far View", CMD_FAR_VIEW},
    {"&Close View", CMD_CLOSE_VIEW},
    {"&3d View", CMD_VIEW_3D},
};

// The About command had no way in from the menu; Help carries it.
const MenuItemResource helpItems[] = {
    {"&About...", CMD_ABOUT},
};

// Each count is written by hand and must match its item array, so a new item needs its count
// raised too.
const MenuPopupResource mainPopups[] = {
    {"&File", fileItems, 1},
    {"&Effects", effectsItems, 3},
    {"&View", viewItems, 3},
    {"&Help", helpItems, 1},
};

// registerWindowClass names this id as the class menu, which is how the main window gets its menu
// bar.
const MenuResource menus[] = {
    {MENU_MAIN, mainPopups, 4},
};

// The only style here with WS_TABSTOP, so OK takes the first focus.
constexpr DWORD BUTTON_STYLE = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
constexpr DWORD TEXT_STYLE = WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT;
constexpr DWORD GROUP_STYLE = WS_CHILD | WS_VISIBLE | BS_GROUPBOX;

// Controls with id -1 are fixed captions. fillStrings and fillErrors reach the others by adding an
// index to a first id, so 1000 to 1003 and 1007 to 1012 must stay consecutive.
const DialogControlResource aboutControls[] = {
    {"BUTTON", "OK", IDOK, BUTTON_STYLE, 90, 249, 50, 14},
    {"STATIC", "vendor", IDC_GL_VENDOR, TEXT_STYLE, 61, 29, 153, 8},
    {"BUTTON", "glGetString", -1, GROUP_STYLE, 7, 11, 217, 102},
    {"STATIC", "Vendor:", -1, TEXT_STYLE, 23, 29, 26, 8},
    {"STATIC", "Renderer:", -1, TEXT_STYLE, 17, 44, 32, 8},
    {"STATIC", "Version:", -1, TEXT_STYLE, 23, 59, 26, 8},
    {"STATIC", "Extensions:", -1, TEXT_STYLE, 12, 74, 37, 8},
    {"STATIC", "Renderer", IDC_GL_RENDERER, TEXT_STYLE, 61, 44, 152, 8},
    {"STATIC", "Version", IDC_GL_VERSION, TEXT_STYLE, 61, 59, 150, 8},
    {"STATIC", "Extensions", IDC_GL_EXTENSIONS, TEXT_STYLE, 61, 74, 156, 36},
    {"BUTTON", "gluGetString", -1, GROUP_STYLE, 7, 117, 217, 55},
    {"STATIC", "Version:", -1, TEXT_STYLE, 15, 137, 35, 8},
    {"STATIC", "Extensions:", -1, TEXT_STYLE, 15, 153, 37, 8},
    {"STATIC", "Version", IDC_GLU_VERSION, TEXT_STYLE, 61, 137, 153, 8},
    {"STATIC", "Extensions", IDC_GLU_EXTENSIONS, TEXT_STYLE, 61, 153, 153, 12},
    {"BUTTON", "Errors", -1, GROUP_STYLE, 7, 177, 217, 64},
    {"STATIC", "", 1007, TEXT_STYLE, 18, 195, 89, 8},
    {"STATIC", "", 1008, TEXT_STYLE, 18, 208, 89, 8},
    {"STATIC", "", 1009, TEXT_STYLE, 18, 221, 89, 8},
    {"STATIC", "", 1010, TEXT_STYLE, 115, 195, 103, 8},
    {"STATIC", "", 1011, TEXT_STYLE, 115, 208, 103, 8},
    {"STATIC", "", 1012, TEXT_STYLE, 115, 221, 103, 8},
};

// Sizes are in dialog units, which follow the font. The group boxes end at 7 + 217 = 224, leaving
// a margin of 7 in the width of 231.
const DialogResource dialogs[] = {
    {DIALOG_ABOUT, "About OpenGL", "MS Sans Serif", 8,
     WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 0, 0, 231, 270, aboutControls,
     static_cast<int>(sizeof aboutControls / sizeof aboutControls[0])},
};

}  // namespace

// The extern declaration in resource_tables.h gives this const external linkage; without that
// include it would be local to this file.
const ModuleResources gameResources = {menus, 1, dialogs, 1, QUORVAX_VERSION, gameIcons, 1};
