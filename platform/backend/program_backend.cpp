// The program's own back end (see interfaces/backend.h): the steady clock, every message
// box shown, nobody watching, and every device context a window's.
#include "interfaces/backend.h"

#include <chrono>

uint64_t backend_clockNow() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool backend_clockRuns() { return true; }

bool backend_answerMessageBox(HWND, LPCSTR, LPCSTR, UINT, int*) { return false; }

void backend_dispatched(const MSG&) {}

void backend_swapped(HDC) {}

void backend_presented() {}

bool backend_presentWithGL() { return false; }

const std::vector<HDC>& backend_describedDCs() {
    static const std::vector<HDC> none;
    return none;
}
