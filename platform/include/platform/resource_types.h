// Menu and dialog templates and icons as data, the data a resource script holds. A
// program hands its tables to the layer as it starts (platform/program.h);
// the layer looks menus and dialogs up there by their integer identifiers.
#pragma once

#include "platform/win32.h"

struct MenuItemResource {
    const char* text;  // "&" marks the mnemonic letter
    UINT command;
};

struct MenuPopupResource {
    const char* text;
    const MenuItemResource* items;
    int itemCount;
};

struct MenuResource {
    WORD id;
    const MenuPopupResource* popups;
    int popupCount;
};

// One control of a dialog template; position and size in dialog units.
struct DialogControlResource {
    const char* className;  // "BUTTON" or "STATIC"
    const char* text;
    int id;  // -1 for controls that are never addressed
    DWORD style;
    short x, y, cx, cy;
};

struct DialogResource {
    WORD id;
    const char* caption;
    const char* fontName;
    WORD pointSize;
    DWORD style;
    short x, y, cx, cy;
    const DialogControlResource* controls;
    int controlCount;
};

// One size of an icon: size x size pixels of straight RGBA, the top row first.
struct IconImageResource {
    int size;
    const unsigned char* rgba;
};

// An icon at each size it is drawn at, as an icon file holds it.
struct IconResource {
    WORD id;
    const IconImageResource* images;
    int imageCount;
};

struct ModuleResources {
    const MenuResource* menus;
    int menuCount;
    const DialogResource* dialogs;
    int dialogCount;
    const char* version = nullptr;  // what --version says, as a version resource would
    const IconResource* icons = nullptr;
    int iconCount = 0;
};
