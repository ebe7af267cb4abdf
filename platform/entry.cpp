// The process entry point: hands control to the program's WinMain and
// returns its result as the exit code.
#include "platform/win32.h"

int main(int, char**) {
    return WinMain(nullptr, nullptr, const_cast<LPSTR>(""), SW_SHOWDEFAULT);
}
