// The process entry point: hands control to the program's WinMain with the
// module's instance and the command line after the program name, and returns
// its result as the exit code.
#include "platform/internal.h"

int main(int argc, char** argv) {
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) {
            commandLine += ' ';
        }
        commandLine += argv[i];
    }
    return WinMain(module_instance(), nullptr, commandLine.data(), SW_SHOWDEFAULT);
}
