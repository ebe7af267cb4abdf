// The harness: the few places where the layer asks what is not the Win32
// rules' to decide, and where the program and the tests differ: the clock
// that timers are measured by, whether a message box is answered without
// being shown, who watches the messages, swaps, presents and what the
// compositor did with the pictures, and the device
// contexts that have no window. Each is a call into the harness the program
// is linked with: the program's own (harness/program_harness.cpp: the
// steady clock, every box shown, nobody watching, no such device context),
// which quorvax_platform brings along, or the tests' (testing/testing_harness.cpp),
// whose object files, linked into a test or a measuring program, define
// these very calls first, so the program's is never taken from its archive.
#pragma once

#include "platform/win32.h"

#include <cstdint>
#include <vector>

// ---- The clock ----
uint64_t harness_clockNow();  // milliseconds
// Whether the clock runs by itself and reads the steady clock's milliseconds:
// then timers fall due at a moment of the steady clock, and an empty queue
// waits for them. A clock that does not run is never waited for.
bool harness_clockRuns();

// ---- Message boxes ----
// Sees a box before it is shown; true when the harness answered it itself
// with *result, and it is not to be shown.
bool harness_answerMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type, int* result);

// ---- What is watched ----
void harness_dispatched(const MSG& msg);  // each message DispatchMessageA is handed, before it
void harness_swapped(HDC dc);             // each buffer swap, after it
void harness_presented();                 // each picture put on the screen, on any thread
// Whether anyone watches the compositor's word on each picture: only then is
// the compositor asked for it, picture by picture.
bool harness_watchesShown();
// The compositor's word on one picture handed to it: shown on its output
// (which refreshes every `refreshNs`, 0 where it does not say), or never shown.
void harness_shown(bool shown, uint32_t refreshNs);
// The way a scaled window's pictures reach the screen where a room has more
// than one (presenter.h), told as the first picture goes that way; `why` is
// why a better way was given up, or null.
void harness_presentWay(const char* way, const char* why);

// ---- The present of a scaled window ----
// Whether the present thread is to blit with GL even where OpenGL is a
// software renderer, which it otherwise scales past on the processor, and
// the compositor's presenter to copy the picture into an EGL surface of its
// own there, which it otherwise reads back: the tests ask for it, to see
// both ways put the same picture on the screen.
bool harness_presentWithGL();

// ---- Device contexts over a described pixel format, with no window ----
const std::vector<HDC>& harness_describedDCs();
