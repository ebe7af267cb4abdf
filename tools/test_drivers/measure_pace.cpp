// Runs the whole game and measures how fast each action steps while it is
// held: from a key held down through XTest (the X server's own auto-repeat)
// and from one of SDL's virtual pads pushed all the way.
//   quorvax_pace [seconds held]   (in the folder that holds the textures, on an X display)
// Each tick the player is compared with its start and put back there, and
// the shots in play are counted and cleared, so every step is seen and none
// is lost to the arena's edge or an angle's wrap: at most one step a tick.
#include "app/resource_tables.h"
#include "platform/observe.h"
#include "platform/program.h"
#include "platform/win32.h"
#include "world/world.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Trial {
    const char* action;
    KeySym key;       // 0: none
    bool shift;       // Shift held with the key
    int axis;         // SDL_GameControllerAxis pushed, or -1
    Sint16 value;     // how far, in SDL's terms (-20308: half way past the dead zone)
    int button;       // SDL_GameControllerButton held, or -1
    const char* pad;  // what the pad does
};

const Trial trials[] = {
    {"turn", XK_Left, false, -1, 0, -1, ""},
    {"turn", 0, false, SDL_CONTROLLER_AXIS_LEFTX, -32768, -1, "left stick left"},
    {"turn", 0, false, SDL_CONTROLLER_AXIS_LEFTX, -20308, -1, "left stick half way left"},
    {"turn", 0, false, -1, 0, SDL_CONTROLLER_BUTTON_DPAD_LEFT, "d-pad left"},
    {"step sideways", XK_Left, true, -1, 0, -1, ""},
    {"step sideways", 0, false, SDL_CONTROLLER_AXIS_RIGHTX, -32768, -1, "right stick left"},
    {"fly forward", XK_Up, false, -1, 0, -1, ""},
    {"fly forward", 0, false, SDL_CONTROLLER_AXIS_LEFTY, -32768, -1, "left stick up"},
    {"climb", XK_w, false, -1, 0, -1, ""},
    {"climb", 0, false, SDL_CONTROLLER_AXIS_RIGHTY, -32768, -1, "right stick up"},
    {"raise the camera", XK_t, false, -1, 0, -1, ""},
    {"raise the camera", 0, false, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, -1, "right trigger"},
    {"pitch", XK_k, false, -1, 0, -1, ""},
    {"pitch", 0, false, -1, 0, SDL_CONTROLLER_BUTTON_X, "X"},
    {"roll", XK_j, false, -1, 0, -1, ""},
    {"roll", 0, false, -1, 0, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "left shoulder"},
    {"fire", XK_space, false, -1, 0, -1, ""},
    {"fire", 0, false, -1, 0, SDL_CONTROLLER_BUTTON_A, "A"},
};
constexpr int TRIAL_COUNT = sizeof trials / sizeof trials[0];

double heldSeconds = 3.0;
constexpr long SETTLE_TICKS = 150;  // between trials: the pad found, the keys up

Display* xDisplay = nullptr;
SDL_Joystick* pad = nullptr;
GameObject startPlayer;

int trial = -1;
bool holding = false;
long ticksInPhase = 0;
Clock::time_point heldAt;
std::vector<double> stepTimes;  // seconds after the press

struct Result {
    int firstSecond;
    double perSecondAfter;  // from the first second on to the release
};
Result results[TRIAL_COUNT];

void sendKey(KeySym symbol, bool down) {
    XTestFakeKeyEvent(xDisplay, XKeysymToKeycode(xDisplay, symbol), down, CurrentTime);
    XFlush(xDisplay);
}

// Trigger axes of a virtual pad are full axes underneath, released at their lowest.
void setAxis(int axis, Sint16 value) {
    bool trigger =
        axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    SDL_JoystickSetVirtualAxis(pad, axis, trigger ? static_cast<Sint16>(value * 2 - 32767) : value);
}

void press(const Trial& t, bool down) {
    if (t.key) {
        if (t.shift && down) {
            sendKey(XK_Shift_L, true);
        }
        sendKey(t.key, down);
        if (t.shift && !down) {
            sendKey(XK_Shift_L, false);
        }
    }
    if (t.axis >= 0) {
        setAxis(t.axis, down ? t.value : 0);
    }
    if (t.button >= 0) {
        SDL_JoystickSetVirtualButton(pad, t.button, down ? 1 : 0);
    }
}

bool samePlace(const GameObject& a, const GameObject& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.rotX == b.rotX && a.rotZ == b.rotZ &&
           a.heading == b.heading && a.viewTilt == b.viewTilt;
}

// Counts the step of the last tick, if any, and puts the world back.
void countStep() {
    int fired = 0;
    for (GameObject& shot : shots) {
        fired += shot.active;
        shot.active = 0;
    }
    bool moved = !samePlace(player[0], startPlayer);
    player[0] = startPlayer;
    if (holding && (moved || fired > 0)) {
        stepTimes.push_back(std::chrono::duration<double>(Clock::now() - heldAt).count());
    }
}

void finishTrial() {
    Result& r = results[trial];
    r.firstSecond = 0;
    int after = 0;
    for (double t : stepTimes) {
        if (t < 1.0) {
            ++r.firstSecond;
        } else {
            ++after;
        }
    }
    double span = std::chrono::duration<double>(Clock::now() - heldAt).count() - 1.0;
    r.perSecondAfter = span > 0 ? after / span : 0;
}

void watchDispatch(const MSG& message) {
    if (message.message != WM_TIMER) {
        return;
    }
    countStep();
    ++ticksInPhase;
    if (holding) {
        if (std::chrono::duration<double>(Clock::now() - heldAt).count() >= heldSeconds) {
            press(trials[trial], false);
            holding = false;
            finishTrial();
            ticksInPhase = 0;
        }
        return;
    }
    if (ticksInPhase < SETTLE_TICKS) {
        return;
    }
    if (++trial == TRIAL_COUNT) {
        PostMessageA(message.hwnd, WM_CLOSE, 0, 0);
        return;
    }
    stepTimes.clear();
    holding = true;
    heldAt = Clock::now();
    press(trials[trial], true);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        heldSeconds = std::atof(argv[1]);
    }
    xDisplay = XOpenDisplay(nullptr);
    int event = 0, error = 0, major = 0, minor = 0;
    if (!xDisplay || !XTestQueryExtension(xDisplay, &event, &error, &major, &minor)) {
        std::fprintf(stderr, "quorvax_pace: needs an X display with XTest\n");
        return 1;
    }
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        std::fprintf(stderr, "quorvax_pace: %s\n", SDL_GetError());
        return 1;
    }
    int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                                           SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    pad = device >= 0 ? SDL_JoystickOpen(device) : nullptr;
    if (!pad) {
        std::fprintf(stderr, "quorvax_pace: no virtual pad: %s\n", SDL_GetError());
        return 1;
    }
    randomState = 1;
    initPlayer();
    startPlayer = player[0];
    platform_observe::setDispatchObserver(watchDispatch);
    char noArguments[] = "";
    platform_setResources(gameResources);
    int result = WinMain(GetModuleHandleA(nullptr), nullptr, noArguments, SW_SHOWDEFAULT);

    std::printf("| action | held | steps in the first second | steps a second after it |\n");
    std::printf("|---|---|---|---|\n");
    for (int i = 0; i < TRIAL_COUNT; ++i) {
        const Trial& t = trials[i];
        char what[64];
        if (t.key) {
            std::snprintf(what, sizeof what, "key %s%s", t.shift ? "Shift+" : "",
                          XKeysymToString(t.key));
        } else {
            std::snprintf(what, sizeof what, "pad %s", t.pad);
        }
        std::printf("| %s | %s | %d | %.1f |\n", t.action, what, results[i].firstSecond,
                    results[i].perSecondAfter);
    }
    XCloseDisplay(xDisplay);
    return result;
}
