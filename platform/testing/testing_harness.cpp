// The tests' harness (see interfaces/harness.h): a clock the tests set, a hook that
// answers message boxes in place of showing them, the observers of
// observe.h, and device contexts over described pixel formats. With nothing
// set it does what the program's own does. The tests, the benchmarks and the
// programs that drive or measure the game link it; the game does not.
#include "testing/testing_harness.h"
#include "interfaces/harness.h"
#include "platform/observe.h"
#include "platform/testing.h"
#include "win32/win32_rules.h"

#include <atomic>
#include <chrono>

namespace {

platform_testing::Clock testsClock = nullptr;
platform_testing::MessageBoxHook messageBoxHook = nullptr;
platform_observe::DispatchObserver dispatchObserver = nullptr;
platform_observe::SwapObserver swapObserver = nullptr;
// Atomic, unlike the other observers, so it can be set or cleared on one thread while another is
// in harness_presented.
std::atomic<platform_observe::PresentObserver> presentObserver{nullptr};
platform_observe::ShownObserver shownObserver = nullptr;
platform_observe::PresentWayObserver presentWayObserver = nullptr;
platform_observe::MessageBoxObserver messageBoxObserver = nullptr;
// Owns its entries: each is made with new in testingBackend_createDescribedDC and leaves the list
// just before it is deleted.
std::vector<HDC> describedDCs;
bool presentWithGL = false;

}  // namespace

// Milliseconds, from the tests' clock as it returns them, else from the steady clock, which
// setting the system's time does not move. Its starting point is arbitrary, so only differences
// mean anything; part milliseconds are cut off (12.9 ms counts as 12).
uint64_t harness_clockNow() {
    if (testsClock) {
        return testsClock();
    }
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool harness_clockRuns() { return !testsClock; }

// The observer runs first, so it is told of a box whether or not a hook answers it. On false,
// result is left untouched and the box is still unanswered.
bool harness_answerMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type, int* result) {
    if (messageBoxObserver) {
        messageBoxObserver(owner, text, caption, type);
    }
    if (!messageBoxHook) {
        return false;
    }
    *result = messageBoxHook(owner, text, caption, type);
    return true;
}

void harness_dispatched(const MSG& msg) {
    if (dispatchObserver) {
        dispatchObserver(msg);
    }
}

void harness_swapped(HDC dc) {
    if (swapObserver) {
        swapObserver(dc);
    }
}

void harness_presented() {
    // Loaded once, so the pointer tested is the pointer called even if another thread clears it in
    // between; an observer being cleared may thus get one last call.
    if (auto observer = presentObserver.load()) {
        observer();
    }
}

bool harness_watchesShown() { return shownObserver != nullptr; }

void harness_shown(bool shown, uint32_t refreshNs) {
    if (shownObserver) {
        shownObserver(shown, refreshNs);
    }
}

void harness_presentWay(const char* way, const char* why) {
    if (presentWayObserver) {
        presentWayObserver(way, why);
    }
}

bool harness_presentWithGL() { return presentWithGL; }

void platform_testing::setPresentWithGL(bool withGL) { presentWithGL = withGL; }

const std::vector<HDC>& harness_describedDCs() { return describedDCs; }

void platform_testing::setClock(Clock clock) { testsClock = clock; }

void platform_testing::setMessageBoxHook(MessageBoxHook hook) { messageBoxHook = hook; }

void platform_observe::setDispatchObserver(DispatchObserver observer) {
    dispatchObserver = observer;
}

void platform_observe::setSwapObserver(SwapObserver observer) { swapObserver = observer; }

void platform_observe::setPresentObserver(PresentObserver observer) { presentObserver = observer; }

void platform_observe::setShownObserver(ShownObserver observer) { shownObserver = observer; }

void platform_observe::setPresentWayObserver(PresentWayObserver observer) {
    presentWayObserver = observer;
}

void platform_observe::setMessageBoxObserver(MessageBoxObserver observer) {
    messageBoxObserver = observer;
}

// dialogView_draw fills both rectangles and sets drawn, so before the first drawing this returns
// false and leaves the outputs alone. They are relative to the owner's client area with the scale
// divided out: at scale 2, an edge drawn 200 pixels from the left is reported as 100.
bool platform_observe::dialogFrame(HWND window, RECT* frame, RECT* screen) {
    Dialog* dialog = dialog_of(window);
    if (!dialog || !dialog->drawn) {
        return false;
    }
    *frame = dialog->frame;
    *screen = dialog->screen;
    return true;
}

bool platform_observe::messageBoxFrame(HWND window, RECT* frame) {
    const MessageBoxShown* box = messageBox_shownIn(window);
    if (!box || !box->drawn) {
        return false;
    }
    *frame = box->frame;
    return true;
}

HDC testingBackend_createDescribedDC(const PIXELFORMATDESCRIPTOR& description) {
    auto* dc = new PlatformDeviceContext;
    dc->described = true;
    dc->description = description;
    dc->pixelFormat = 1;
    describedDCs.push_back(dc);
    return dc;
}

void testingBackend_deleteDescribedDC(HDC dc) {
    // Erasing needs an iterator to a found element, hence the check first. The entry goes before
    // the object, so the list never holds a deleted one.
    if (handles_isLive(describedDCs, dc)) {
        describedDCs.erase(std::find(describedDCs.begin(), describedDCs.end(), dc));
        delete dc;
    }
}

void testingBackend_deleteDescribedDCs() {
    // Each call shortens the list, which would invalidate a range loop's iterators; taking the
    // last entry also means no others shift.
    while (!describedDCs.empty()) {
        testingBackend_deleteDescribedDC(describedDCs.back());
    }
}
