// The file system as the program sees it through Win32: the path of its own
// executable and the attributes of a file.
#include "win32/win32_rules.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

// The executable of the process, as the kernel names it: absolute, with
// every link resolved. Like Windows, a path longer than the buffer is cut
// to size - 1 characters, still terminated, and the result is then the
// buffer's size, so a caller can tell it was cut.
DWORD WINAPI GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size) {
    if (module != nullptr && module != module_instance()) {
        return 0;
    }
    if (size == 0) {
        return 0;
    }
    char path[4096];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    if (length <= 0 || static_cast<size_t>(length) >= sizeof path) {
        return 0;
    }
    if (static_cast<DWORD>(length) >= size) {
        std::memcpy(fileName, path, size - 1);
        fileName[size - 1] = '\0';
        return size;
    }
    std::memcpy(fileName, path, static_cast<size_t>(length));
    fileName[length] = '\0';
    return static_cast<DWORD>(length);
}

// Folders, plain files, and anything else - pipes, sockets, devices - as a
// device. Links are followed, as Windows follows them.
DWORD WINAPI GetFileAttributesA(LPCSTR fileName) {
    struct stat status;
    if (!fileName || stat(fileName, &status) != 0) {
        return INVALID_FILE_ATTRIBUTES;
    }
    if (S_ISDIR(status.st_mode)) {
        return FILE_ATTRIBUTE_DIRECTORY;
    }
    if (!S_ISREG(status.st_mode)) {
        return FILE_ATTRIBUTE_DEVICE;
    }
    return FILE_ATTRIBUTE_NORMAL;
}
