// A 640x480 window with a legacy OpenGL context current, for programs that
// are not GoogleTest suites (the benchmarks). Needs an X display.
#pragma once

// True when the context is current; the window lives until closeGLWindow.
bool openGLWindow(int width, int height);
void swapGLWindow();
void closeGLWindow();
