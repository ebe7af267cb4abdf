// How a program starts on the layer. A Windows loader links the module's
// resources into the program and calls its WinMain; here the program's own
// main does both, through these two calls.
#pragma once

#include "platform/resource_types.h"
#include "platform/win32.h"

// The menu and dialog templates that LoadMenuA, a window class's menu name and
// DialogBoxParamA look up by identifier; kept by reference, so they must
// outlive every window. Until they are handed over, no template is found.
void platform_setResources(const ModuleResources& resources);

// Calls winMain as Windows calls a program's WinMain: with the module's
// instance and the command line after the program's name. Its result is the
// program's exit code.
using WinMainFunction = int(WINAPI*)(HINSTANCE, HINSTANCE, LPSTR, int);
int platform_runWinMain(int argc, char** argv, WinMainFunction winMain);
