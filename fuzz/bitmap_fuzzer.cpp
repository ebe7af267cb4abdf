// Feeds arbitrary bytes to the BMP reader as a file, then converts whatever
// it accepts, so the sanitizers watch every read of both blocks.
#include "image/image.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// One in-memory file for the whole run; the reader opens it by name.
int inputFile = -1;
char inputPath[64];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (inputFile < 0) {
        inputFile = memfd_create("bitmap-input", 0);
        if (inputFile < 0) {
            std::abort();
        }
        std::snprintf(inputPath, sizeof inputPath, "/proc/self/fd/%d", inputFile);
    }
    if (ftruncate(inputFile, 0) != 0 ||
        (size > 0 && pwrite(inputFile, data, size, 0) != static_cast<ssize_t>(size))) {
        std::abort();
    }

    BitmapInfoBlock* info = nullptr;
    unsigned char* pixels = loadBitmapFile(inputPath, &info);
    if (pixels) {
        std::free(convertToRgb(info, pixels));
        std::free(info);
        std::free(pixels);
    }
    return 0;
}
