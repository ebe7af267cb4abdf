/*
 * Replaces the named file's contents with the given bytes, or does nothing if it cannot be opened.
 */
#include "tests/image/bmp_files.h"

#include <cstdio>

void writeFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    FILE* file = std::fopen(name.c_str(), "wb");
    if (file) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
}
