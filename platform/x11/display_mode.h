// The X screen's configuration as RandR sees it: the screen's size and what
// each CRTC shows. The desktop's own is read before the game first changes
// the mode, and put back from wherever the game ends: the layer's exit and
// signal paths, and the watcher process that outlives a killed game.
// Xlib only: nothing here touches SDL or OpenGL.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <string>
#include <vector>

struct CrtcSetting {
    RRCrtc crtc = 0;
    RRMode mode = None;  // None: the CRTC is off
    int x = 0, y = 0;
    Rotation rotation = RR_Rotate_0;
    std::vector<RROutput> outputs;  // sorted
};

struct ScreenSetting {
    int width = 0, height = 0;  // pixels
    int widthMM = 0, heightMM = 0;
    std::vector<CrtcSetting> crtcs;
};

// Reads the screen's configuration now; false where the display has no
// RandR 1.2 or more.
bool x11mode_read(Display* display, ScreenSetting* setting);

// Whether the screen shows exactly the setting now.
bool x11mode_inForce(Display* display, const ScreenSetting& setting);

// Puts the setting back, the server grabbed meanwhile: the CRTCs that must
// change go dark first, then the screen takes its size, then the CRTCs their
// modes (a CRTC cannot be larger than the screen, nor the screen shrink under
// a CRTC). Every X error on the way is reported on stderr after `who`;
// returns whether all of it took.
bool x11mode_apply(Display* display, const ScreenSetting& setting, const char* who);

// The setting as lines of text, ending in "end", and back; a text that is
// cut short or garbled reads as false.
std::string x11mode_toText(const ScreenSetting& setting);
bool x11mode_fromText(const std::string& text, ScreenSetting* setting);
