// The few places where the layer asks what is not the Win32 rules' to decide:
// the clock that timers are measured by, whether a message box is answered
// without being shown, who watches the messages, swaps and presents, and the
// device contexts that have no window. Each is a call into the back end that
// the program is linked with: the program's own (backend/program_backend.cpp: the
// steady clock, every box shown, nobody watching, no such device context),
// which quorvax_platform brings along, or the tests' (testing/backend.cpp),
// whose object files, linked into a test or a measuring program, define
// these very calls first, so the program's is never taken from its archive.
#pragma once

#include "platform/win32.h"

#include <cstdint>
#include <vector>

// ---- The clock ----
uint64_t backend_clockNow();  // milliseconds
// Whether the clock runs by itself and reads the steady clock's milliseconds:
// then timers fall due at a moment of the steady clock, and an empty queue
// waits for them. A clock that does not run is never waited for.
bool backend_clockRuns();

// ---- Message boxes ----
// Sees a box before it is shown; true when the back end answered it itself
// with *result, and it is not to be shown.
bool backend_answerMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type, int* result);

// ---- What is watched ----
void backend_dispatched(const MSG& msg);  // each message DispatchMessageA is handed, before it
void backend_swapped(HDC dc);             // each buffer swap, after it
void backend_presented();                 // each picture put on the screen, on any thread

// ---- The present of a scaled window ----
// Whether the present thread is to blit with GL even where OpenGL is a
// software renderer, which it otherwise scales past on the processor: the
// tests ask for it, to see both ways put the same picture on the screen.
bool backend_presentWithGL();

// ---- Device contexts over a described pixel format, with no window ----
const std::vector<HDC>& backend_describedDCs();
