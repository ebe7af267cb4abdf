// The screen's configuration through RandR, read, compared and put back.
#include "x11/screen_setting.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

// Extension first, then version: the CRTC and output requests used below came with RandR 1.2, so
// 1.1 is turned down, 1.2 passes on its minor number, and 2.0 would pass on its major one.
bool screenSetting_hasRandr(Display* display) {
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    return XRRQueryExtension(display, &eventBase, &errorBase) &&
           XRRQueryVersion(display, &major, &minor) && (major > 1 || minor >= 2);
}

bool screenSetting_sameCrtc(const CrtcSetting& a, const CrtcSetting& b) {
    // Two dark CRTCs count as equal whatever position, rotation or outputs are noted for them;
    // otherwise a leftover position would make an unlit CRTC look changed.
    if (a.mode == None && b.mode == None) {
        return true;
    }
    // The outputs compare element by element, so both lists must be in the same order;
    // screenSetting_read sorts them for this. Size and rate are left out because the mode's id
    // stands for them.
    return a.mode == b.mode && a.x == b.x && a.y == b.y && a.rotation == b.rotation &&
           a.outputs == b.outputs;
}

const XRRModeInfo* screenSetting_find(const XRRScreenResources* resources, RRMode id) {
    // None matches no mode, so a dark CRTC gives null. The pointer returned lies inside
    // `resources` and dies with XRRFreeScreenResources.
    for (int i = 0; id != None && i < resources->nmode; ++i) {
        if (resources->modes[i].id == id) {
            return &resources->modes[i];
        }
    }
    return nullptr;
}

// The refresh rate in millihertz.
long screenSetting_rate(const XRRModeInfo& mode) {
    // The multiplication is done in double so that it cannot overflow. A dot clock of 40000000
    // over 1056 x 628 gives 60316.54, and adding a half before the cut makes that 60317
    // millihertz. A mode without timings has zero totals and gets rate 0 rather than a division by
    // zero.
    double pixels = static_cast<double>(mode.hTotal) * mode.vTotal;
    return pixels > 0 ? static_cast<long>(mode.dotClock * 1000.0 / pixels + 0.5) : 0;
}

bool screenSetting_sideways(Rotation rotation) {
    // The value is a mask that may carry reflection bits as well, so the quarter turns are tested
    // as bits and not by equality.
    return (rotation & (RR_Rotate_90 | RR_Rotate_270)) != 0;
}

// The CRTC's size on the screen: a turned CRTC is as wide as its mode is high.
void screenSetting_extent(const CrtcSetting& crtc, int* width, int* height) {
    // A 1920x1080 mode turned by 90 degrees takes 1080 across and 1920 down. The position needs no
    // such swap, being already in screen coordinates.
    bool sideways = screenSetting_sideways(crtc.rotation);
    *width = sideways ? crtc.modeHeight : crtc.modeWidth;
    *height = sideways ? crtc.modeWidth : crtc.modeHeight;
}

// The output's own modes, in its order (the preferred first).
struct OutputModes {
    std::string name;
    // How many modes at the front of the list are preferred, not an index: above 0 means that
    // modes[0] is a preferred one.
    int preferred = 0;
    std::vector<RRMode> modes;
};

bool screenSetting_output(Display* display, XRRScreenResources* resources, RROutput output,
                        OutputModes* found) {
    // Everything wanted is copied out so that Xlib's record can be freed here. On failure `found`
    // is left untouched, and its empty name makes screenSetting_fit fall back to the numeric id.
    XRROutputInfo* info = XRRGetOutputInfo(display, resources, output);
    if (!info) {
        return false;
    }
    found->name.assign(info->name, info->nameLen);
    found->preferred = info->npreferred;
    found->modes.assign(info->modes, info->modes + info->nmode);
    XRRFreeOutputInfo(info);
    return true;
}

// Asked before screenSetting_output, because a request about an output the server no longer has
// can raise an X error, and under the trap one error is enough to make screenSetting_apply report
// failure.
bool screenSetting_hasOutput(const XRRScreenResources* resources, RROutput output) {
    return std::find(resources->outputs, resources->outputs + resources->noutput, output) !=
           resources->outputs + resources->noutput;
}

bool screenSetting_hasCrtc(const XRRScreenResources* resources, RRCrtc crtc) {
    return std::find(resources->crtcs, resources->crtcs + resources->ncrtc, crtc) !=
           resources->crtcs + resources->ncrtc;
}

// "800x600 at 60.0 Hz", or "800x600" where the mode has no timings (Xvfb's own).
std::string screenSetting_describe(int width, int height, long rate) {
    char text[64];
    if (rate > 0) {
        std::snprintf(text, sizeof text, "%dx%d at %.1f Hz", width, height, rate / 1000.0);
    } else {
        std::snprintf(text, sizeof text, "%dx%d", width, height);
    }
    return text;
}

std::string screenSetting_describe(const XRRModeInfo& mode) {
    return screenSetting_describe(static_cast<int>(mode.width), static_cast<int>(mode.height),
                                screenSetting_rate(mode));
}

// Works from the recorded size and rate, not from the mode id, so a mode the server has since
// dropped can still be named in a message.
std::string screenSetting_describe(const CrtcSetting& crtc) {
    return screenSetting_describe(crtc.modeWidth, crtc.modeHeight, crtc.modeRate);
}

// Of the modes every output of the CRTC has, the one of the recorded size
// whose rate is nearest; else the first output's preferred one; else its
// first. Null where the outputs share none.
const XRRModeInfo* screenSetting_standIn(const CrtcSetting& crtc, XRRScreenResources* resources,
                                       const std::vector<OutputModes>& outputs) {
    // Whether each of the CRTC's outputs lists the mode: a CRTC drives all its outputs with one
    // mode, so a mode missing from one of them is no use.
    auto common = [&](RRMode id) {
        for (const OutputModes& output : outputs) {
            if (std::find(output.modes.begin(), output.modes.end(), id) == output.modes.end()) {
                return false;
            }
        }
        return true;
    };
    const XRRModeInfo* best = nullptr;
    // Walking the first output's list is enough, since a shared mode must be in it. The caller
    // must pass at least one output, each with at least one mode; screenSetting_fit drops the
    // others beforehand.
    for (RRMode id : outputs.front().modes) {
        const XRRModeInfo* mode = screenSetting_find(resources, id);
        if (!mode || !common(id) || static_cast<int>(mode->width) != crtc.modeWidth ||
            static_cast<int>(mode->height) != crtc.modeHeight) {
            continue;
        }
        // The comparison is strict, so of two equally near rates the one listed earlier stays.
        // With 59940 recorded, 60000 is 60 away and 50000 is 9940 away, so 60000 wins.
        if (!best || std::labs(screenSetting_rate(*mode) - crtc.modeRate) <
                         std::labs(screenSetting_rate(*best) - crtc.modeRate)) {
            best = mode;
        }
    }
    if (best) {
        return best;
    }
    const OutputModes& first = outputs.front();
    if (first.preferred > 0 && common(first.modes[0])) {
        return screenSetting_find(resources, first.modes[0]);
    }
    for (RRMode id : first.modes) {
        if (common(id)) {
            return screenSetting_find(resources, id);
        }
    }
    return nullptr;
}

// The setting made to fit what the server offers now: each difference goes
// into `said`, one line each.
ScreenSetting screenSetting_fit(Display* display, XRRScreenResources* resources,
                              const ScreenSetting& now, const ScreenSetting& wanted,
                              std::vector<std::string>* said) {
    // The copy keeps the recorded screen size and millimetres as the starting point; the CRTC list
    // is rebuilt one by one from those that can still be set.
    ScreenSetting fitted = wanted;
    fitted.crtcs.clear();
    // Set once a CRTC cannot get back the size it was recorded with. The recorded screen size was
    // made for the old layout, so from then on the screen is measured from the CRTCs instead.
    bool moved = false;
    for (CrtcSetting crtc : wanted.crtcs) {
        if (!screenSetting_hasCrtc(resources, crtc.crtc)) {
            // A vanished CRTC that was dark anyway is no loss: it is dropped without a message and
            // without changing how the screen is sized.
            if (crtc.mode != None) {
                said->push_back("CRTC " + std::to_string(crtc.crtc) + " is gone");
                moved = true;
            }
            continue;
        }
        // Kept in the list so that screenSetting_change turns the CRTC off again if something has
        // lit it since.
        if (crtc.mode == None) {
            fitted.crtcs.push_back(crtc);
            continue;
        }
        std::vector<OutputModes> outputs;
        std::vector<RROutput> kept;
        for (RROutput id : crtc.outputs) {
            OutputModes output;
            // A monitor that says it is disconnected may still be driven: only
            // an output gone, or without a mode, is left out.
            if (screenSetting_hasOutput(resources, id) &&
                screenSetting_output(display, resources, id, &output) && !output.modes.empty()) {
                outputs.push_back(output);
                kept.push_back(id);
            } else {
                // The name is known only when the output answered but had no modes; otherwise the
                // message gives its number.
                said->push_back("output " +
                                (output.name.empty() ? std::to_string(id) : output.name) +
                                " is gone");
            }
        }
        if (kept.empty()) {
            // Nothing of what it showed is left: the CRTC stays as it is now,
            // with whatever the player has put on it since.
            moved = true;
            continue;
        }
        // `kept` was filled in the order of the recorded list, so it is still sorted, as
        // screenSetting_sameCrtc needs.
        crtc.outputs = kept;
        const XRRModeInfo* mode = screenSetting_find(resources, crtc.mode);
        // Starts false when the server no longer lists the mode at all, and the loop can then only
        // keep it false. A mode still listed must also be offered by each output that is left.
        bool onEvery = mode != nullptr;
        for (const OutputModes& output : outputs) {
            onEvery = onEvery && std::find(output.modes.begin(), output.modes.end(), crtc.mode) !=
                                     output.modes.end();
        }
        if (!onEvery) {
            mode = screenSetting_standIn(crtc, resources, outputs);
            said->push_back(
                "the desktop's " + screenSetting_describe(crtc) + " on " + outputs.front().name +
                " is gone; " +
                (mode ? screenSetting_describe(*mode) + " instead" : "it stays as it is"));
        }
        if (!mode) {
            moved = true;
            continue;  // no mode its outputs share: as it is now, never dark
        }
        // The size the server gives the mode is what the screen must hold.
        moved = moved || static_cast<int>(mode->width) != crtc.modeWidth ||
                static_cast<int>(mode->height) != crtc.modeHeight;
        crtc.mode = mode->id;
        crtc.modeWidth = static_cast<int>(mode->width);
        crtc.modeHeight = static_cast<int>(mode->height);
        crtc.modeRate = screenSetting_rate(*mode);
        fitted.crtcs.push_back(crtc);
    }

    // The CRTCs left out stay as they are now, and the screen must hold them.
    for (const CrtcSetting& crtc : now.crtcs) {
        // This covers the CRTCs skipped above and those the recorded setting never named. Being
        // copied unchanged from `now`, they compare equal in screenSetting_change and are not
        // touched.
        if (std::none_of(fitted.crtcs.begin(), fitted.crtcs.end(),
                         [&](const CrtcSetting& c) { return c.crtc == crtc.crtc; })) {
            fitted.crtcs.push_back(crtc);
        }
    }

    // The screen: as recorded where every CRTC still fits in it, else just
    // large enough for them; within what the server allows either way.
    int right = 0, bottom = 0;
    for (const CrtcSetting& crtc : fitted.crtcs) {
        // Dark CRTCs take no room, whatever position they still carry.
        if (crtc.mode != None) {
            int w = 0, h = 0;
            screenSetting_extent(crtc, &w, &h);
            right = std::max(right, crtc.x + w);
            bottom = std::max(bottom, crtc.y + h);
        }
    }
    // With two 1920 wide monitors recorded side by side on a 3840 screen and the right one's CRTC
    // gone, `moved` is set and the width becomes 1920. With nothing moved, a recorded screen
    // larger than its CRTCs keeps its extra room.
    int width = moved || right > wanted.width ? right : wanted.width;
    int height = moved || bottom > wanted.height ? bottom : wanted.height;
    int minW = 0, minH = 0, maxW = 0, maxH = 0;
    // If the range cannot be had, the size goes on unclamped. The upper limit is applied first, so
    // the lower one wins should the two ever conflict.
    if (XRRGetScreenSizeRange(display, DefaultRootWindow(display), &minW, &minH, &maxW, &maxH)) {
        width = std::max(minW, std::min(maxW, width));
        height = std::max(minH, std::min(maxH, height));
    }
    // A computed size of zero, as when no CRTC is lit and no minimum applies, leaves the recorded
    // size standing.
    if (width > 0 && height > 0 && (width != wanted.width || height != wanted.height)) {
        said->push_back("the screen is " + std::to_string(width) + "x" + std::to_string(height) +
                        ", not " + std::to_string(wanted.width) + "x" +
                        std::to_string(wanted.height));
        // The millimetres shrink or grow with the pixels, so the dots per inch stay about the
        // same: 508 mm at 1920 pixels becomes 338 mm at 1280, the fraction cut off. A recorded
        // width of 0 gives 0 instead of a division by zero.
        fitted.widthMM = wanted.width ? wanted.widthMM * width / wanted.width : 0;
        fitted.heightMM = wanted.height ? wanted.heightMM * height / wanted.height : 0;
        fitted.width = width;
        fitted.height = height;
    }
    return fitted;
}

// The current size of the screen, asked of the server: the size Xlib keeps
// in the Display is only updated by events that this connection may not read.
bool screenSetting_screenSize(Display* display, int* width, int* height) {
    ::Window root = 0;
    int x = 0, y = 0;
    unsigned int w = 0, h = 0, border = 0, depth = 0;
    // The root window's geometry is the screen's size. The position, border and depth are handed
    // back by the same call and not used.
    if (!XGetGeometry(display, DefaultRootWindow(display), &root, &x, &y, &w, &h, &border,
                      &depth)) {
        return false;
    }
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

// Every X error met while the setting is applied is reported, never
// swallowed. Errors of other connections go to the handler that was there.
struct ErrorTrap {
    // The connection whose errors are counted; null while no trap is set.
    Display* display = nullptr;
    // Only the pointer is kept, so the caller's text must last until screenSetting_untrap.
    const char* who = "";
    int errors = 0;
    XErrorHandler previous = nullptr;
};
// Global because Xlib's error handler gets no argument of the caller's. There is one trap for the
// process, so traps must not be nested: each screenSetting_trapErrors is closed by its
// screenSetting_untrap before the next.
ErrorTrap trap;

// Formats into a buffer and writes it at once: this also runs while the
// game ends for a lost display, inside Xlib's handler of the call that saw
// it go, where stdio's lock may be held.
int screenSetting_onError(Display* display, XErrorEvent* error) {
    // Xlib has one error handler for all connections of the process, so errors of another
    // connection, such as the one the game draws with, can land here too.
    if (display != trap.display) {
        return trap.previous ? trap.previous(display, error) : 0;
    }
    ++trap.errors;
    char text[96] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    char line[256];
    int length = std::snprintf(line, sizeof line,
                               "%s: giving the desktop its display mode back: X error %s "
                               "(request %d.%d)\n",
                               trap.who, text, error->request_code, error->minor_code);
    if (length > 0) {
        // snprintf returns the length the whole text would have had, which may be more than the
        // buffer: for 300 the write is held to the 255 characters that are really there.
        ssize_t written = write(STDERR_FILENO, line, std::min<size_t>(length, sizeof line - 1));
        (void)written;
    }
    // Returning lets the remaining requests go on, where Xlib's default handler would end the
    // process with the mode half changed.
    return 0;
}

// Writes straight to the descriptor for the same reason as screenSetting_onError: it too can run
// while stdio's lock is held.
void screenSetting_report(const char* who, const char* what) {
    char line[256];
    int length = std::snprintf(line, sizeof line,
                               "%s: giving the desktop its display mode back: %s\n", who, what);
    if (length > 0) {
        ssize_t written = write(STDERR_FILENO, line, std::min<size_t>(length, sizeof line - 1));
        (void)written;
    }
}

}  // namespace

bool screenSetting_read(Display* display, ScreenSetting* setting) {
    if (!screenSetting_hasRandr(display)) {
        return false;
    }
    // Filled in on the side and copied out at the very end, so a read that fails leaves the
    // caller's setting as it was.
    ScreenSetting read;
    if (!screenSetting_screenSize(display, &read.width, &read.height)) {
        return false;
    }
    read.widthMM = DisplayWidthMM(display, DefaultScreen(display));
    read.heightMM = DisplayHeightMM(display, DefaultScreen(display));
    // The current resources, not a fresh probe of the outputs, which can take
    // a real display a long time.
    XRRScreenResources* resources =
        XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display));
    if (!resources) {
        return false;
    }
    for (int i = 0; i < resources->ncrtc; ++i) {
        XRRCrtcInfo* info = XRRGetCrtcInfo(display, resources, resources->crtcs[i]);
        // A CRTC the server gives no answer for is missing from the result. A setting that names
        // it then counts as not in force.
        if (!info) {
            continue;
        }
        CrtcSetting crtc;
        crtc.crtc = resources->crtcs[i];
        crtc.mode = info->mode;
        crtc.x = info->x;
        crtc.y = info->y;
        crtc.rotation = info->rotation;
        crtc.outputs.assign(info->outputs, info->outputs + info->noutput);
        // The server's order carries no meaning here, and sorting makes two readings of the same
        // outputs compare equal.
        std::sort(crtc.outputs.begin(), crtc.outputs.end());
        // A dark CRTC has no mode to find, so its size and rate keep their initial values.
        if (const XRRModeInfo* mode = screenSetting_find(resources, crtc.mode)) {
            crtc.modeWidth = static_cast<int>(mode->width);
            crtc.modeHeight = static_cast<int>(mode->height);
            crtc.modeRate = screenSetting_rate(*mode);
        }
        read.crtcs.push_back(crtc);
        XRRFreeCrtcInfo(info);
    }
    XRRFreeScreenResources(resources);
    *setting = read;
    return true;
}

bool screenSetting_inForce(Display* display, const ScreenSetting& setting) {
    ScreenSetting now;
    if (!screenSetting_read(display, &now) || now.width != setting.width ||
        now.height != setting.height) {
        return false;
    }
    // Only the CRTCs the setting names are checked; another one lit since does not count against
    // it. The millimetres are not compared either.
    for (const CrtcSetting& wanted : setting.crtcs) {
        auto found = std::find_if(now.crtcs.begin(), now.crtcs.end(),
                                  [&](const CrtcSetting& c) { return c.crtc == wanted.crtc; });
        if (found == now.crtcs.end() || !screenSetting_sameCrtc(*found, wanted)) {
            return false;
        }
    }
    return true;
}

namespace {

void screenSetting_trapErrors(Display* display, const char* who) {
    trap.display = display;
    trap.who = who;
    trap.errors = 0;
    // The earlier handler is kept for two uses: errors of other connections are passed to it, and
    // screenSetting_untrap puts it back.
    trap.previous = XSetErrorHandler(screenSetting_onError);
}

// The errors met since screenSetting_trapErrors, once every request has been answered.
int screenSetting_untrap(Display* display) {
    // X errors arrive some time after the request that caused them. Waiting for the server first
    // brings them in while this handler is still installed; otherwise they would be missed in the
    // count and go to the earlier handler.
    XSync(display, False);
    XSetErrorHandler(trap.previous);
    trap.display = nullptr;
    return trap.errors;
}

// From `now` to `setting`, with the server grabbed: the CRTCs that change go
// dark, the screen takes its size, the CRTCs their modes. False where the
// server refused a CRTC.
bool screenSetting_change(Display* display, XRRScreenResources* resources, const ScreenSetting& now,
                        const ScreenSetting& setting) {
    Window root = DefaultRootWindow(display);
    bool refused = false;
    auto setCrtc = [&](const CrtcSetting& crtc) {
        Status status = XRRSetCrtcConfig(
            display, resources, crtc.crtc, CurrentTime, crtc.x, crtc.y, crtc.mode, crtc.rotation,
            const_cast<RROutput*>(crtc.outputs.data()), static_cast<int>(crtc.outputs.size()));
        // One refusal is remembered while the later CRTCs are still tried, so as much of the
        // setting as possible takes effect. X errors are counted apart, by the trap.
        refused = refused || status != RRSetConfigSuccess;
    };
    // The pointers go into `setting`, which must not change until the second loop is done.
    std::vector<const CrtcSetting*> changing;
    for (const CrtcSetting& wanted : setting.crtcs) {
        auto found = std::find_if(now.crtcs.begin(), now.crtcs.end(),
                                  [&](const CrtcSetting& c) { return c.crtc == wanted.crtc; });
        if (found == now.crtcs.end() || !screenSetting_sameCrtc(*found, wanted)) {
            changing.push_back(&wanted);
            // Only a lit CRTC has to be turned off. A CRTC that is to end dark is finished here,
            // as the last loop passes over it.
            if (found != now.crtcs.end() && found->mode != None) {
                CrtcSetting dark = *found;
                dark.mode = None;
                dark.x = dark.y = 0;
                dark.rotation = RR_Rotate_0;
                // RandR rejects a request that has outputs but no mode, so the list must be
                // emptied along with the mode.
                dark.outputs.clear();
                setCrtc(dark);
            }
        }
    }
    // CRTCs that do not change stay lit through this step, so the new size has to hold them as
    // well; both callers measure it over the whole list and not just over what changes.
    if (now.width != setting.width || now.height != setting.height) {
        XRRSetScreenSize(display, root, setting.width, setting.height, setting.widthMM,
                         setting.heightMM);
    }
    for (const CrtcSetting* wanted : changing) {
        if (wanted->mode != None) {
            setCrtc(*wanted);
        }
    }
    return !refused;
}

}  // namespace

bool screenSetting_apply(Display* display, const ScreenSetting& setting, const char* who) {
    // Set before the grab and undone after the ungrab, so that an error of any request in between
    // is counted.
    screenSetting_trapErrors(display, who);
    Window root = DefaultRootWindow(display);
    bool changed = false;

    // Grabbed, nothing else changes the screen between the reading and the
    // setting, and nobody sees the steps in between.
    XGrabServer(display);
    ScreenSetting now;
    XRRScreenResources* resources = nullptr;
    if (screenSetting_read(display, &now)) {
        // Fetched again because screenSetting_read frees its own copy, and both the fitting and
        // the changing need the server's lists. Under the grab the two agree.
        resources = XRRGetScreenResourcesCurrent(display, root);
    }
    if (resources) {
        std::vector<std::string> said;
        ScreenSetting fitted = screenSetting_fit(display, resources, now, setting, &said);
        for (const std::string& line : said) {
            screenSetting_report(who, line.c_str());
        }
        // What is applied is the fitted setting. Success therefore means that the nearest possible
        // setting took, and screenSetting_inForce on the recorded one can still say no.
        changed = screenSetting_change(display, resources, now, fitted);
        if (!changed) {
            screenSetting_report(who, "the server refused a CRTC's configuration");
        }
        XRRFreeScreenResources(resources);
    } else {
        screenSetting_report(who, "the display's RandR cannot be read");
    }
    XUngrabServer(display);
    // The untrap stands first because && would skip it after a refusal, leaving the handler
    // installed. It also sends the ungrab on its way and waits for it.
    return screenSetting_untrap(display) == 0 && changed;
}

// Gives the CRTC under the point a mode of exactly this size. `before` and `taken` are written
// only on TAKEN; `sizes` is also filled for NO_SUCH_MODE, so the caller can tell what there was to
// choose from.
ModeTaken screenSetting_take(Display* display, int x, int y, int width, int height,
                           ScreenSetting* before, ScreenRect* taken, std::string* sizes,
                           const char* who) {
    ScreenSetting now;
    if (!screenSetting_read(display, &now)) {
        return ModeTaken::FAILED;
    }
    Window root = DefaultRootWindow(display);
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, root);
    if (!resources) {
        return ModeTaken::FAILED;
    }
    // The CRTC the point is on, else the primary output's, else the first lit.
    auto shows = [&](const CrtcSetting& crtc) {
        int w = 0, h = 0;
        screenSetting_extent(crtc, &w, &h);
        // The right and bottom edges are excluded: with 1920 wide monitors at 0 and at 1920, x =
        // 1920 belongs to the second alone.
        return crtc.mode != None && x >= crtc.x && x < crtc.x + w && y >= crtc.y && y < crtc.y + h;
    };
    auto chosen = std::find_if(now.crtcs.begin(), now.crtcs.end(), shows);
    if (chosen == now.crtcs.end()) {
        RROutput primary = XRRGetOutputPrimary(display, root);
        chosen = std::find_if(now.crtcs.begin(), now.crtcs.end(), [&](const CrtcSetting& crtc) {
            return crtc.mode != None && std::find(crtc.outputs.begin(), crtc.outputs.end(),
                                                  primary) != crtc.outputs.end();
        });
    }
    if (chosen == now.crtcs.end()) {
        chosen = std::find_if(now.crtcs.begin(), now.crtcs.end(),
                              [](const CrtcSetting& crtc) { return crtc.mode != None; });
    }
    if (chosen == now.crtcs.end() || chosen->outputs.empty()) {
        XRRFreeScreenResources(resources);
        return ModeTaken::FAILED;
    }
    std::vector<OutputModes> outputs;
    for (RROutput id : chosen->outputs) {
        OutputModes output;
        if (screenSetting_output(display, resources, id, &output)) {
            outputs.push_back(output);
        }
    }
    const XRRModeInfo* mode = nullptr;
    sizes->clear();
    // An empty list stands in when no output answered, as front() must not be called then; `sizes`
    // stays empty and the result is FAILED.
    for (RRMode id : outputs.empty() ? std::vector<RRMode>() : outputs.front().modes) {
        const XRRModeInfo* candidate = screenSetting_find(resources, id);
        if (!candidate) {
            continue;
        }
        std::string size =
            std::to_string(candidate->width) + "x" + std::to_string(candidate->height);
        // One size often comes at several rates and is listed once. The separators on both sides
        // make the search match whole entries: without them 800x600 would be found inside
        // 1800x600.
        if ((", " + *sizes + ", ").find(", " + size + ", ") == std::string::npos) {
            *sizes += (sizes->empty() ? "" : ", ") + size;
        }
        bool everywhere = true;
        for (const OutputModes& output : outputs) {
            everywhere = everywhere && std::find(output.modes.begin(), output.modes.end(), id) !=
                                           output.modes.end();
        }
        // The first fit in the output's own order wins, whatever its rate. The loop still runs on,
        // so that `sizes` is complete.
        if (!mode && everywhere && static_cast<int>(candidate->width) == width &&
            static_cast<int>(candidate->height) == height) {
            mode = candidate;
        }
    }
    if (!mode) {
        XRRFreeScreenResources(resources);
        // With sizes to list, the display works but lacks the one asked for; with none, it could
        // not be asked at all.
        return sizes->empty() ? ModeTaken::FAILED : ModeTaken::NO_SUCH_MODE;
    }

    ScreenSetting game = now;
    // `chosen` points into `now`, and the copy has the same order, so its index finds the same
    // CRTC. The reference stays good because no CRTC is added to `game` afterwards.
    CrtcSetting& crtc = game.crtcs[static_cast<size_t>(chosen - now.crtcs.begin())];
    crtc.mode = mode->id;
    crtc.modeWidth = width;
    crtc.modeHeight = height;
    crtc.modeRate = screenSetting_rate(*mode);
    // Upright, so that width and height are the size on the screen too; a turn kept from the
    // desktop would swap them.
    crtc.rotation = RR_Rotate_0;
    // The screen as large as its CRTCs now: a single one fills it.
    int right = 0, bottom = 0;
    // A lone 1920x1080 monitor at the origin switched to 800x600 gives an 800x600 screen. With a
    // second 1920x1080 one at x = 1920, the screen remains 3840x1080.
    for (const CrtcSetting& each : game.crtcs) {
        if (each.mode != None) {
            int w = 0, h = 0;
            screenSetting_extent(each, &w, &h);
            right = std::max(right, each.x + w);
            bottom = std::max(bottom, each.y + h);
        }
    }
    int minW = 0, minH = 0, maxW = 0, maxH = 0;
    if (XRRGetScreenSizeRange(display, root, &minW, &minH, &maxW, &maxH)) {
        right = std::max(right, minW);
        bottom = std::max(bottom, minH);
    }
    game.widthMM = now.width ? now.widthMM * right / now.width : 0;
    game.heightMM = now.height ? now.heightMM * bottom / now.height : 0;
    game.width = right;
    game.height = bottom;

    screenSetting_trapErrors(display, who);
    bool changed = screenSetting_change(display, resources, now, game);
    int errors = screenSetting_untrap(display);
    XRRFreeScreenResources(resources);
    // A refusal and an X error are separate signals, and either one means that the change did not
    // fully take.
    if (!changed || errors) {
        // Half a change is worse than none: the desktop as it was.
        screenSetting_trapErrors(display, who);
        // Read afresh, because some CRTCs may already be dark or changed; compared with this
        // state, only what really differs from the desktop is set back.
        ScreenSetting half;
        XRRScreenResources* again = XRRGetScreenResourcesCurrent(display, root);
        if (again && screenSetting_read(display, &half)) {
            screenSetting_change(display, again, half, now);
        }
        if (again) {
            XRRFreeScreenResources(again);
        }
        // The count is not needed: the errors were reported as they came, and the outcome is
        // FAILED either way.
        screenSetting_untrap(display);
        return ModeTaken::FAILED;
    }
    *before = now;
    *taken = ScreenRect{crtc.x, crtc.y, width, height};
    return ModeTaken::TAKEN;
}

bool screenSetting_primaryOrigin(Display* display, int* x, int* y) {
    if (!screenSetting_hasRandr(display)) {
        return false;
    }
    Window root = DefaultRootWindow(display);
    RROutput primary = XRRGetOutputPrimary(display, root);
    // With no primary output set there is nothing to look up, and the null leads to the same false
    // as a failed request.
    XRRScreenResources* resources = primary ? XRRGetScreenResourcesCurrent(display, root) : nullptr;
    if (!resources) {
        return false;
    }
    bool found = false;
    XRROutputInfo* output = XRRGetOutputInfo(display, resources, primary);
    // An output that no CRTC drives shows nothing and so has no origin.
    if (output && output->crtc) {
        if (XRRCrtcInfo* crtc = XRRGetCrtcInfo(display, resources, output->crtc)) {
            found = crtc->mode != None;
            *x = crtc->x;
            *y = crtc->y;
            XRRFreeCrtcInfo(crtc);
        }
    }
    if (output) {
        XRRFreeOutputInfo(output);
    }
    XRRFreeScreenResources(resources);
    return found;
}

// A CRTC's line might read "crtc 63 71 1920 1080 60000 0 0 1 1 66": id, mode, size, rate,
// position, rotation, number of outputs, then the outputs. screenSetting_fromText reads the fields
// in this same order, so the two must change together.
std::string screenSetting_toText(const ScreenSetting& setting) {
    std::ostringstream text;
    text << "screen " << setting.width << ' ' << setting.height << ' ' << setting.widthMM << ' '
         << setting.heightMM << '\n';
    for (const CrtcSetting& crtc : setting.crtcs) {
        text << "crtc " << crtc.crtc << ' ' << crtc.mode << ' ' << crtc.modeWidth << ' '
             << crtc.modeHeight << ' ' << crtc.modeRate << ' ' << crtc.x << ' ' << crtc.y << ' '
             << crtc.rotation << ' ' << crtc.outputs.size();
        for (RROutput output : crtc.outputs) {
            text << ' ' << output;
        }
        text << '\n';
    }
    text << "end\n";
    return text.str();
}

bool screenSetting_fromText(const std::string& text, ScreenSetting* setting) {
    std::istringstream lines(text);
    std::string line;
    // Built up on the side: the caller's setting is written only once "end" is reached.
    ScreenSetting read;
    bool haveScreen = false;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        if (kind == "screen") {
            haveScreen = static_cast<bool>(fields >> read.width >> read.height >> read.widthMM >>
                                           read.heightMM) &&
                         read.width > 0 && read.height > 0;
            if (!haveScreen) {
                return false;
            }
        } else if (kind == "crtc") {
            CrtcSetting crtc;
            size_t count = 0;
            // The count is checked before the list is resized, so a garbled number cannot ask for
            // a huge amount of memory. Fewer outputs than the count promises also fails the read.
            if (!(fields >> crtc.crtc >> crtc.mode >> crtc.modeWidth >> crtc.modeHeight >>
                  crtc.modeRate >> crtc.x >> crtc.y >> crtc.rotation >> count) ||
                count > 64) {
                return false;
            }
            crtc.outputs.resize(count);
            for (RROutput& output : crtc.outputs) {
                if (!(fields >> output)) {
                    return false;
                }
            }
            read.crtcs.push_back(crtc);
        } else if (kind == "end") {
            // The "screen" line may come anywhere before "end" but must be there, as a setting
            // without a size could not be applied. Text after "end" is not read.
            if (!haveScreen) {
                return false;
            }
            *setting = read;
            return true;
        } else {
            // An unknown word fails the whole text, and so does an empty line, whose kind is
            // empty.
            return false;
        }
    }
    return false;  // no "end": the text was cut short
}
