// Where the game's data files are found.
#pragma once

#include "platform/win32.h"

// Room for any path findDataFile gives.
constexpr DWORD DATA_PATH_SIZE = 4096;

// The file to open for a data file that the game names by its bare name.
// A file of that name in the working folder wins, as it always has, so that
// a player can try textures of their own; otherwise the installed copy, in
// share/games/quorvax/ beside the program's folder; otherwise the one in the
// program's own folder, where a build that is simply unpacked keeps it.
// Returns fileName itself when it is there, when it is a path rather than a
// bare name, or when no copy is found anywhere (the open then fails on the
// name the player knows); else path, filled in.
const char* findDataFile(const char* fileName, char* path, DWORD size);
