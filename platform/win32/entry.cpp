// The start of a program on the layer: the command line after the program's
// name, handed to the program's WinMain with the module's instance.
#include "internal.h"
#include "platform/program.h"
#include "standard_descriptors.h"

int platform_runWinMain(int argc, char** argv, WinMainFunction winMain) {
    platform_openClosedStandardDescriptors();
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) {
            commandLine += ' ';
        }
        commandLine += argv[i];
    }
    return winMain(module_instance(), nullptr, commandLine.data(), SW_SHOWDEFAULT);
}
