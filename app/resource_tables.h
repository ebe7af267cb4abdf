// The program's menu and dialog templates and its icon as tables: on Linux the program
// hands them to the layer as it starts; the Windows build prints them as a
// resource script at build time.
#pragma once

#include "platform/resource_types.h"

extern const ModuleResources gameResources;
// The icon, at each size: drawn at build time by tools/generators' make_icons.
extern const IconResource gameIcons[];
