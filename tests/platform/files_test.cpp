/*
 * Checks GetModuleFileNameA against the path Linux gives for the running process, and
 * GetFileAttributesA against a temporary folder holding one entry of each kind. The folder and its
 * entries are removed at the end.
 */
#include "platform/win32/win32_rules.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string executable() {
    char* resolved = realpath("/proc/self/exe", nullptr);
    // realpath returns null on failure, which becomes an empty string; otherwise its buffer
    // belongs to the caller and is freed below.
    std::string path = resolved ? resolved : "";
    std::free(resolved);
    return path;
}

TEST(GetModuleFileNameA, GivesTheExecutablesAbsolutePath) {
    char path[4096];
    // A null module and the program's own instance must both name the executable.
    for (HMODULE module : {HMODULE(nullptr), module_instance()}) {
        DWORD length = GetModuleFileNameA(module, path, sizeof path);
        EXPECT_EQ(std::string(path), executable());
        EXPECT_EQ(length, std::strlen(path));
    }
}

TEST(GetModuleFileNameA, CutsALongPathToTheBufferAndSaysSo) {
    std::string whole = executable();
    char path[8];
    std::memset(path, 'x', sizeof path);
    // A size of 5 holds four characters and the terminator, and a cut path returns the size
    // itself, not the length 4.
    EXPECT_EQ(GetModuleFileNameA(nullptr, path, 5), 5u);
    EXPECT_EQ(std::string(path), whole.substr(0, 4));
    EXPECT_EQ(path[5], 'x');  // nothing written past the given size

    EXPECT_EQ(GetModuleFileNameA(nullptr, path, 0), 0u);
    int notAModule;
    // The address of a local variable is no module handle, so the call returns 0.
    EXPECT_EQ(GetModuleFileNameA(reinterpret_cast<HMODULE>(&notAModule), path, sizeof path), 0u);
}

TEST(GetFileAttributesA, TellsFoldersFilesAndOthersApart) {
    char folder[] = "/tmp/quorvax-files-XXXXXX";
    // mkdtemp writes the final name into the array, so the path is copied only afterwards.
    ASSERT_NE(mkdtemp(folder), nullptr);
    std::string base = folder;
    std::string file = base + "/plain.bmp";
    std::FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    ASSERT_EQ(mkfifo((base + "/pipe.bmp").c_str(), 0600), 0);
    ASSERT_EQ(symlink(file.c_str(), (base + "/link.bmp").c_str()), 0);
    ASSERT_EQ(symlink((base + "/gone").c_str(), (base + "/dangling.bmp").c_str()), 0);

    const struct {
        std::string name;
        DWORD attributes;
    } cases[] = {
        {base, FILE_ATTRIBUTE_DIRECTORY},
        {file, FILE_ATTRIBUTE_NORMAL},
        {base + "/link.bmp", FILE_ATTRIBUTE_NORMAL},
        {base + "/pipe.bmp", FILE_ATTRIBUTE_DEVICE},
        {base + "/dangling.bmp", INVALID_FILE_ATTRIBUTES},
        {base + "/missing.bmp", INVALID_FILE_ATTRIBUTES},
        {"", INVALID_FILE_ATTRIBUTES},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetFileAttributesA(c.name.c_str()), c.attributes) << c.name;
    }
    EXPECT_EQ(GetFileAttributesA(nullptr), INVALID_FILE_ATTRIBUTES);

    // rmdir removes only an empty folder, so the entries go first.
    for (const char* name : {"/plain.bmp", "/pipe.bmp", "/link.bmp", "/dangling.bmp"}) {
        unlink((base + name).c_str());
    }
    rmdir(folder);
}

}  // namespace
