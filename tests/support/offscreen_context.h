// A window of its own with a legacy (fixed-function) OpenGL context, for the
// tests' fixture and for the benchmarks. Needs an X display; the Windows
// build of the tests has its own, made with Win32 calls (tests/wine/).
#pragma once

// True when the context is current; the window lives until closeGLWindow.
bool openGLWindow(int width, int height);
// Makes the context current again, after code that made another one current.
void makeGLWindowCurrent();
void swapGLWindow();
void closeGLWindow();
// Why the window or its context could not be had; empty when unknown.
const char* glWindowError();
