// The program's entry on Linux, where no loader links the menu and dialog
// templates into the program or calls WinMain: the program hands its tables
// to the layer, and the layer calls WinMain as Windows would.
#include "app/resource_tables.h"
#include "platform/program.h"

int main(int argc, char** argv) {
    platform_setResources(gameResources);
    return platform_runWinMain(argc, argv, WinMain);
}
