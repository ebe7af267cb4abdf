#include "image/data_files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

void touch(const fs::path& path) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr) << path;
    std::fclose(file);
}

// Runs each case in an empty working folder of its own; beside the test
// program lies a data file that only the program's folder holds.
class FindDataFile : public testing::Test {
protected:
    void SetUp() override {
        programFolder = fs::canonical("/proc/self/exe").parent_path();
        beside = "quorvax-beside-" + std::to_string(getpid()) + ".bmp";
        touch(programFolder / beside);
        previous = fs::current_path();
        char folder[] = "/tmp/quorvax-data-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        working = folder;
        fs::current_path(working);
    }
    void TearDown() override {
        fs::current_path(previous);
        fs::remove_all(working);
        fs::remove(programFolder / beside);
    }
    std::string find(const std::string& name) {
        char path[DATA_PATH_SIZE];
        return findDataFile(name.c_str(), path, sizeof path);
    }

    fs::path programFolder, previous, working;
    std::string beside;
};

TEST_F(FindDataFile, TheWorkingFolderWinsThenTheProgramsFolder) {
    EXPECT_EQ(find(beside), (programFolder / beside).string());
    touch(working / beside);
    EXPECT_EQ(find(beside), beside);
}

TEST_F(FindDataFile, KeepsTheNameWhenThereIsNothingBetterToOpen) {
    fs::create_directory(working / "folder.bmp");
    ASSERT_EQ(mkfifo("pipe.bmp", 0600), 0);
    const std::string cases[] = {
        "missing.bmp",                         // nowhere: the failure names the bare name
        "folder.bmp",                          // a folder is no file
        "pipe.bmp",                            // nor is a pipe
        "./" + beside,                         // a path is taken as it stands
        (working / "elsewhere.bmp").string(),  //
        "",
    };
    for (const std::string& name : cases) {
        EXPECT_EQ(find(name), name) << name;
    }
}

TEST_F(FindDataFile, APipeInTheWorkingFolderDoesNotHideTheInstalledFile) {
    ASSERT_EQ(mkfifo(beside.c_str(), 0600), 0);
    EXPECT_EQ(find(beside), (programFolder / beside).string());
}

TEST_F(FindDataFile, APathThatDoesNotFitTheBufferIsNotUsed) {
    char path[8];
    EXPECT_STREQ(findDataFile(beside.c_str(), path, sizeof path), beside.c_str());
}

}  // namespace
