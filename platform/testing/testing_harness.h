// What testing.cpp asks of the tests' harness beyond interfaces/harness.h.
#pragma once

#include "platform/win32.h"

// A device context over a described pixel format, with no window; deleting
// one that is not live does nothing.
HDC testingBackend_createDescribedDC(const PIXELFORMATDESCRIPTOR& description);
void testingBackend_deleteDescribedDC(HDC dc);
void testingBackend_deleteDescribedDCs();
