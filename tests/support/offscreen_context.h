// A window of its own with a legacy (fixed-function) OpenGL context, for the
// tests' fixture and for the benchmarks. Needs an X display.
#pragma once

// True when the context is current; the window lives until closeGLWindow.
bool openGLWindow(int width, int height);
// Makes the context current again, after code that made another one current.
void makeGLWindowCurrent();
void swapGLWindow();
void closeGLWindow();
