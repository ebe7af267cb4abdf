// The screen's configuration through RandR, read, compared and put back.
#include "x11/display_mode.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace {

// Version 1.2 is the floor because the CRTC and output requests used below came with it: 1.1 fails
// the test, 1.2 and any 2.x pass.
bool x11mode_hasRandr(Display* display) {
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    return XRRQueryExtension(display, &eventBase, &errorBase) &&
           XRRQueryVersion(display, &major, &minor) && (major > 1 || minor >= 2);
}

// Two CRTCs that are both off count as equal whatever position or rotation they still carry. The
// outputs are compared in order, which works because x11mode_read sorts them and the text form
// keeps that order.
bool x11mode_sameCrtc(const CrtcSetting& a, const CrtcSetting& b) {
    if (a.mode == None && b.mode == None) {
        return true;
    }
    return a.mode == b.mode && a.x == b.x && a.y == b.y && a.rotation == b.rotation &&
           a.outputs == b.outputs;
}

// The current size of the screen, asked of the server: the size Xlib keeps
// in the Display is only updated by events that this connection may not read.
bool x11mode_screenSize(Display* display, int* width, int* height) {
    ::Window root = 0;
    int x = 0, y = 0;
    unsigned int w = 0, h = 0, border = 0, depth = 0;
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
    Display* display = nullptr;
    const char* who = "";
    int errors = 0;
    XErrorHandler previous = nullptr;
};
// Global because Xlib hands an error handler no pointer of the caller's. x11mode_apply fills it,
// so only one apply may run at a time; outside one, its display is null and matches no connection.
ErrorTrap trap;

// Formats into a buffer and writes it at once: this also runs inside a
// signal handler, where stdio's lock may be held by the interrupted code.
int x11mode_onError(Display* display, XErrorEvent* error) {
    if (display != trap.display) {
        return trap.previous ? trap.previous(display, error) : 0;
    }
    // The count is how x11mode_apply learns of errors in requests that return nothing.
    ++trap.errors;
    char text[96] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    char line[256];
    int length = std::snprintf(line, sizeof line,
                               "%s: giving the desktop its display mode back: X error %s "
                               "(request %d.%d)\n",
                               trap.who, text, error->request_code, error->minor_code);
    if (length > 0) {
        // snprintf returns the length the whole text would have had, so a line of 300 characters
        // is capped here to the 255 that are in the buffer.
        ssize_t written = write(STDERR_FILENO, line, std::min<size_t>(length, sizeof line - 1));
        (void)written;
    }
    // Xlib ignores the value; returning at all lets the remaining steps go on, where Xlib's
    // default handler would end the process.
    return 0;
}

void x11mode_report(const char* who, const char* what) {
    char line[256];
    int length = std::snprintf(line, sizeof line,
                               "%s: giving the desktop its display mode back: %s\n", who, what);
    if (length > 0) {
        ssize_t written = write(STDERR_FILENO, line, std::min<size_t>(length, sizeof line - 1));
        (void)written;
    }
}

}  // namespace

// Gathers everything in a local first, so that a failure leaves the caller's setting as it was.
bool x11mode_read(Display* display, ScreenSetting* setting) {
    if (!x11mode_hasRandr(display)) {
        return false;
    }
    ScreenSetting read;
    if (!x11mode_screenSize(display, &read.width, &read.height)) {
        return false;
    }
    // The physical size is only carried along for XRRSetScreenSize; x11mode_inForce does not
    // compare it.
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
        if (!info) {
            // A CRTC the server gives no information on is left out of the record, so it is later
            // neither compared nor set.
            continue;
        }
        CrtcSetting crtc;
        crtc.crtc = resources->crtcs[i];
        crtc.mode = info->mode;
        crtc.x = info->x;
        crtc.y = info->y;
        crtc.rotation = info->rotation;
        crtc.outputs.assign(info->outputs, info->outputs + info->noutput);
        // Sorted so that the same outputs listed in another order do not look like a change.
        std::sort(crtc.outputs.begin(), crtc.outputs.end());
        read.crtcs.push_back(crtc);
        XRRFreeCrtcInfo(info);
    }
    XRRFreeScreenResources(resources);
    *setting = read;
    return true;
}

// Only the CRTCs named in the setting are looked at; others on the screen do not matter. A failed
// read counts as not in force.
bool x11mode_inForce(Display* display, const ScreenSetting& setting) {
    ScreenSetting now;
    if (!x11mode_read(display, &now) || now.width != setting.width ||
        now.height != setting.height) {
        return false;
    }
    for (const CrtcSetting& wanted : setting.crtcs) {
        auto found = std::find_if(now.crtcs.begin(), now.crtcs.end(),
                                  [&](const CrtcSetting& c) { return c.crtc == wanted.crtc; });
        if (found == now.crtcs.end() || !x11mode_sameCrtc(*found, wanted)) {
            return false;
        }
    }
    return true;
}

// Works in three passes: the CRTCs that differ are turned off, the screen is resized, then they
// are turned on as wanted. RandR rejects a screen too small for an active CRTC, and a CRTC
// reaching outside the screen. Going from 1280x720 back to 2560x1440, the larger mode would not
// fit until the screen has grown; going the other way, the larger mode must be off before the
// screen shrinks.
bool x11mode_apply(Display* display, const ScreenSetting& setting, const char* who) {
    trap.display = display;
    trap.who = who;
    trap.errors = 0;
    trap.previous = XSetErrorHandler(x11mode_onError);
    Window root = DefaultRootWindow(display);
    bool refused = false;

    // Grabbed, nothing else changes the screen between the reading and the
    // setting, and nobody sees the steps in between.
    XGrabServer(display);
    ScreenSetting now;
    XRRScreenResources* resources = nullptr;
    if (x11mode_read(display, &now)) {
        resources = XRRGetScreenResourcesCurrent(display, root);
    } else {
        x11mode_report(who, "the display's RandR cannot be read");
    }
    // A refusal is remembered but does not stop the other CRTCs from being set.
    auto setCrtc = [&](const CrtcSetting& crtc) {
        Status status = XRRSetCrtcConfig(
            display, resources, crtc.crtc, CurrentTime, crtc.x, crtc.y, crtc.mode, crtc.rotation,
            const_cast<RROutput*>(crtc.outputs.data()), static_cast<int>(crtc.outputs.size()));
        refused = refused || status != RRSetConfigSuccess;
    };
    // Points into the caller's setting. It stays empty when the display could not be read, so the
    // later passes then do nothing and the function still ungrabs the server and restores the
    // handler.
    std::vector<const CrtcSetting*> changing;
    for (const CrtcSetting& wanted : setting.crtcs) {
        auto found = std::find_if(now.crtcs.begin(), now.crtcs.end(),
                                  [&](const CrtcSetting& c) { return c.crtc == wanted.crtc; });
        if (resources && (found == now.crtcs.end() || !x11mode_sameCrtc(*found, wanted))) {
            changing.push_back(&wanted);
            // Only a CRTC that is lit now needs turning off; RandR wants no outputs with a mode of
            // None.
            if (found != now.crtcs.end() && found->mode != None) {
                CrtcSetting dark = *found;
                dark.mode = None;
                dark.x = dark.y = 0;
                dark.rotation = RR_Rotate_0;
                dark.outputs.clear();
                setCrtc(dark);
            }
        }
    }
    if (resources && (now.width != setting.width || now.height != setting.height)) {
        XRRSetScreenSize(display, root, setting.width, setting.height, setting.widthMM,
                         setting.heightMM);
    }
    for (const CrtcSetting* wanted : changing) {
        // One that is wanted off was already turned off in the first pass.
        if (resources && wanted->mode != None) {
            setCrtc(*wanted);
        }
    }
    if (resources) {
        XRRFreeScreenResources(resources);
    }
    XUngrabServer(display);
    // XRRSetScreenSize has no reply, so its error may still be on the way; the sync brings it in
    // while the trap is in place, and sends the ungrab.
    XSync(display, False);

    XSetErrorHandler(trap.previous);
    trap.display = nullptr;
    // With errors counted, x11mode_onError has already written a line; this covers a refusal that
    // came only as a status.
    if (refused && trap.errors == 0) {
        x11mode_report(who, "the server refused a CRTC's configuration");
    }
    return resources && !refused && trap.errors == 0;
}

// One line for the screen, one per CRTC, then "end". A CRTC line gives id, mode, x, y, rotation,
// the number of outputs and the outputs: "crtc 63 70 0 0 1 2 66 67" has two outputs, 66 and 67.
std::string x11mode_toText(const ScreenSetting& setting) {
    std::ostringstream text;
    text << "screen " << setting.width << ' ' << setting.height << ' ' << setting.widthMM << ' '
         << setting.heightMM << '\n';
    for (const CrtcSetting& crtc : setting.crtcs) {
        text << "crtc " << crtc.crtc << ' ' << crtc.mode << ' ' << crtc.x << ' ' << crtc.y << ' '
             << crtc.rotation << ' ' << crtc.outputs.size();
        for (RROutput output : crtc.outputs) {
            text << ' ' << output;
        }
        text << '\n';
    }
    text << "end\n";
    return text.str();
}

// Accepts only a complete text: an unknown or empty line, a missing field or no "screen" line
// before "end" gives false and leaves the caller's setting untouched. Whatever follows "end" is
// not read.
bool x11mode_fromText(const std::string& text, ScreenSetting* setting) {
    std::istringstream lines(text);
    std::string line;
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
            // The count is bounded before the resize, so a garbled number cannot ask for a huge
            // allocation: 64 passes, 65 does not.
            if (!(fields >> crtc.crtc >> crtc.mode >> crtc.x >> crtc.y >> crtc.rotation >> count) ||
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
            if (!haveScreen) {
                return false;
            }
            *setting = read;
            return true;
        } else {
            return false;
        }
    }
    return false;  // no "end": the text was cut short
}
