// The ways out that the X11 room's own files take (signals.cpp).
#pragma once

// Whether one of the program's X connections has been lost, on whatever
// thread it was seen.
bool signals_displayLost();

// The process ends as a lost display ends it: one line on stderr, the
// desktop's mode given back where that can still be done, exit code 1. For
// the program's thread only; the present thread stops instead and wakes it.
[[noreturn]] void signals_endForLostDisplay();
