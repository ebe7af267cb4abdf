// The program's own harness (see interfaces/harness.h): the steady clock,
// every message box shown, nobody watching, and every device context a
// window's.
#include "interfaces/harness.h"

#include <chrono>

uint64_t harness_clockNow() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool harness_clockRuns() { return true; }

bool harness_answerMessageBox(HWND, LPCSTR, LPCSTR, UINT, int*) { return false; }

void harness_dispatched(const MSG&) {}

void harness_swapped(HDC) {}

void harness_presented() {}

bool harness_watchesShown() { return false; }

void harness_shown(bool, uint32_t) {}

void harness_presentWay(const char*, const char*) {}

bool harness_presentWithGL() { return false; }

const std::vector<HDC>& harness_describedDCs() {
    static const std::vector<HDC> none;
    return none;
}
