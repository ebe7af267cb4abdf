// A texture that cannot be loaded is reported once per file. The enemy's
// texture is loaded at every draw, and a modal box opened at every draw
// would stack one box over the last while the game keeps painting.
#include "models/models.h"

#include "platform/win32.h"

#include <cstring>
#include <vector>

std::vector<const char*> reportedTextureFiles;

namespace {

bool alreadyReported(const char* fileName) {
    for (const char* reported : reportedTextureFiles) {
        if (std::strcmp(reported, fileName) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

void reportTextureFailure(const char* fileName) {
    if (alreadyReported(fileName)) {
        return;
    }
    // Recorded before the box opens: the game keeps painting under it.
    reportedTextureFiles.push_back(fileName);
    MessageBoxA(nullptr, "Could not load Texture", nullptr, MB_OK | MB_ICONINFORMATION);
}
