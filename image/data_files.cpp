#include "image/data_files.h"

#include <cstdio>
#include <cstring>

namespace {

// Both separators: Windows takes either, and the program's path uses its own.
bool isSeparator(char c) { return c == '/' || c == '\\'; }

bool isBareName(const char* fileName) {
    for (const char* c = fileName; *c; ++c) {
        if (isSeparator(*c)) {
            return false;
        }
    }
    return *fileName != '\0';
}

// A file that can be opened and read like one: not a folder, pipe or device.
bool isPlainFile(const char* path) {
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES &&
           !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
}

// Relative to the program's folder, in the order they are tried.
const char* const dataFolders[] = {"../share/games/quorvax/", ""};

}  // namespace

const char* findDataFile(const char* fileName, char* path, DWORD size) {
    if (!isBareName(fileName) || isPlainFile(fileName)) {
        return fileName;
    }
    char program[DATA_PATH_SIZE];
    DWORD length = GetModuleFileNameA(nullptr, program, sizeof program);
    if (length == 0 || length >= sizeof program) {
        return fileName;  // no path, or a cut one that would name another folder
    }
    while (length > 0 && !isSeparator(program[length - 1])) {
        --length;
    }
    program[length] = '\0';  // the folder, with its separator
    for (const char* folder : dataFolders) {
        int written = std::snprintf(path, size, "%s%s%s", program, folder, fileName);
        if (written > 0 && static_cast<DWORD>(written) < size && isPlainFile(path)) {
            return path;
        }
    }
    return fileName;
}
