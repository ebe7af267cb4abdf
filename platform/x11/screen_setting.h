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
    // What the mode is, so that one like it can stand in for it once it is
    // gone (a mode deleted, or made again under another id).
    int modeWidth = 0, modeHeight = 0;
    long modeRate = 0;  // millihertz; 0 where unknown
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
bool screenSetting_read(Display* display, ScreenSetting* setting);

// Whether the screen shows exactly the setting now.
bool screenSetting_inForce(Display* display, const ScreenSetting& setting);

// Puts the setting back, the server grabbed meanwhile: the CRTCs that must
// change go dark first, then the screen takes its size, then the CRTCs their
// modes (a CRTC cannot be larger than the screen, nor the screen shrink under
// a CRTC). Where the setting and what the server offers now disagree (a mode,
// an output or a CRTC gone, a screen size out of range), the closest that
// exists is set instead, and each difference is said on stderr. Every X
// error on the way is reported on stderr after `who`; returns whether all of
// it took.
bool screenSetting_apply(Display* display, const ScreenSetting& setting, const char* who);

// A CRTC's place on the screen.
struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
};

enum class ModeTaken { TAKEN, NO_SUCH_MODE, FAILED };

// Sets a width x height mode on the CRTC that shows the point (x, y) of the
// screen, else on the primary output's, else on the first that shows
// anything, and fits the screen to the CRTCs; the other CRTCs stay as they
// are. The caller holds the server grabbed. `before` gets the setting as it
// was, `taken` the CRTC's place now; where its outputs have no such mode,
// `sizes` says which they have ("800x600, 640x400"). X errors are said on
// stderr after `who`.
ModeTaken screenSetting_take(Display* display, int x, int y, int width, int height,
                           ScreenSetting* before, ScreenRect* taken, std::string* sizes,
                           const char* who);

// The primary output's top left on the screen; false where there is no
// primary output, or it shows nothing.
bool screenSetting_primaryOrigin(Display* display, int* x, int* y);

// The setting as lines of text, ending in "end", and back; a text that is
// cut short or garbled reads as false.
std::string screenSetting_toText(const ScreenSetting& setting);
bool screenSetting_fromText(const std::string& text, ScreenSetting* setting);
