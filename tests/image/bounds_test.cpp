// What a hostile bitmap may cost: files that are not files, data that cannot
// be what its header declares, and sides or sizes beyond the bounds, each
// beside its neighbour just inside the bound. Every case is read, converted
// and loaded as a texture, and no load may hold more than its budget.
#include "image/image.h"
#include "tests/image/allocation_counter.h"
#include "tests/support/gl_context.h"
#include "tools/generators/bmp_writer.h"

#include <GL/gl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Pixel data of exactly `bytes` bytes, announced in the header.
std::vector<uint8_t> withPixels(BmpFields f, size_t bytes) {
    f.sizeImage = uint32_t(bytes);
    f.pixels.assign(bytes, 0x11);
    return bmpBytes(f);
}

// The sides' full rows, with a colour table that brings the info block,
// the pixels and the RGB copy to `total` bytes.
std::vector<uint8_t> loadOf(int64_t total, int32_t width, int32_t height) {
    BmpFields f = bmpHeader(width, height);
    int64_t rows = bmpRowBytes(f) * height;
    f.colourTable.assign(size_t(total - 2 * rows - 40), 0);
    return bmpBytes(f);
}

// The budget counts the bytes asked for; the allocator may round each of
// the three blocks up by as much as a page.
constexpr int64_t ROUNDING = 3 * 4096;

enum Kind { BYTES, PIPE, FULL_PIPE, FOLDER, DEVICE };

struct Case {
    const char* name;
    std::vector<uint8_t> file;
    bool read;    // loadBitmapFile gives pixels
    int texture;  // what loadTexture gives
    Kind kind = BYTES;
};

// One side, the other 1: a row that becomes a 1D texture.
std::vector<uint8_t> row(int32_t width) {
    return withPixels(bmpHeader(width, 1), size_t(bmpRowBytes(bmpHeader(width, 1))));
}

class BoundedLoad : public GLContextTest {
protected:
    ScopedWorkingDirectory dir;

    int pipeEnd = -1;  // keeps a full pipe's bytes in it
    void TearDown() override { closePipe(); }
    void closePipe() {
        if (pipeEnd >= 0) {
            ::close(pipeEnd);
            pipeEnd = -1;
        }
    }

    // Puts the case in place as in.bmp.
    void stage(const Case& c) {
        closePipe();
        std::remove("in.bmp");
        ::rmdir("in.bmp");
        switch (c.kind) {
        case BYTES:
            ASSERT_TRUE(writeBytes("in.bmp", c.file));
            break;
        case PIPE:  // nobody ever writes to it
            ASSERT_EQ(::mkfifo("in.bmp", 0600), 0);
            break;
        case FULL_PIPE:  // the whole file waits in it to be read
            ASSERT_EQ(::mkfifo("in.bmp", 0600), 0);
            pipeEnd = ::open("in.bmp", O_RDWR | O_NONBLOCK);
            ASSERT_GE(pipeEnd, 0);
            ASSERT_EQ(::write(pipeEnd, c.file.data(), c.file.size()), ssize_t(c.file.size()));
            break;
        case FOLDER:
            ASSERT_EQ(::mkdir("in.bmp", 0700), 0);
            break;
        case DEVICE:
            ASSERT_EQ(::symlink("/dev/zero", "in.bmp"), 0);
            break;
        }
    }
};

TEST_F(BoundedLoad, RefusesWhatCannotBeTrustedAndStaysWithinTheBudget) {
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    ASSERT_GT(maxSide, 0);
    const int32_t longest = maxSide < 16384 ? maxSide : 16384;
    const Case cases[] = {
        {"not a file: a named pipe nobody writes to", {}, false, -1, PIPE},
        {"not a file: a named pipe holding a whole bitmap", bmpBytes(bmpHeader(2, 2)), false, -1,
         FULL_PIPE},
        {"not a file: a folder", {}, false, -1, FOLDER},
        {"not a file: a device", {}, false, -1, DEVICE},
        {"1-bit 16384x16384 over 1 byte", withPixels(bmpHeader(16384, 16384, 1), 1), false, -1},
        {"1-bit 64x64, rows one byte short", withPixels(bmpHeader(64, 64, 1), 8 * 64 - 1), false,
         -1},
        {"1-bit 64x64, rows whole", withPixels(bmpHeader(64, 64, 1), 8 * 64), true, 0},
        {"8-bit 16384x16384 over 16 bytes", withPixels(bmpHeader(16384, 16384, 8), 16), false, -1},
        {"8-bit 16x16, rows one byte short", withPixels(bmpHeader(16, 16, 8), 255), false, -1},
        {"8-bit 16x16, rows whole", withPixels(bmpHeader(16, 16, 8), 256), true, 0},
        {"32-bit 16384x16384 over 16 bytes", withPixels(bmpHeader(16384, 16384, 32), 16), false,
         -1},
        {"32-bit 4x4, rows one byte short", withPixels(bmpHeader(4, 4, 32), 63), false, -1},
        {"32-bit 4x4, rows whole", withPixels(bmpHeader(4, 4, 32), 64), true, 0},
        {"32-bit masks 4x4, rows one byte short", withPixels(bmpHeader(4, 4, 32, 3), 63), false,
         -1},
        {"24-bit 64x64 over 100 bytes", withPixels(bmpHeader(64, 64), 100), false, -1},
        {"24-bit 2x2, rows one byte short", withPixels(bmpHeader(2, 2), 15), false, -1},
        {"24-bit 2x2, rows whole", withPixels(bmpHeader(2, 2), 16), true, 0},
        // Runs of at most 255 pixels in 2 bytes, and 2 bytes to end each row.
        {"8-bit runs 16384x16384 over 10 bytes", withPixels(bmpHeader(16384, 16384, 8, 1), 10),
         false, -1},
        {"8-bit runs 4x4, one byte short of a run a row", withPixels(bmpHeader(4, 4, 8, 1), 15),
         false, -1},
        {"8-bit runs 4x4, a run a row", withPixels(bmpHeader(4, 4, 8, 1), 16), true, 0},
        {"8-bit runs 256x2, one run a row too few", withPixels(bmpHeader(256, 2, 8, 1), 11), false,
         -1},
        {"8-bit runs 256x2, two runs a row", withPixels(bmpHeader(256, 2, 8, 1), 12), true, 0},
        {"4-bit runs 4x2, one byte short", withPixels(bmpHeader(4, 2, 4, 2), 7), false, -1},
        {"4-bit runs 4x2, a run a row", withPixels(bmpHeader(4, 2, 4, 2), 8), true, 0},
        {"another compression, its data unknown", withPixels(bmpHeader(4, 4, 24, 4), 1), true, 0},
        {"load one byte over the budget", loadOf(BITMAP_LOAD_BUDGET + 1, 4096, 2047), false, -1},
        {"load exactly the budget", loadOf(BITMAP_LOAD_BUDGET, 4096, 2047), true, 0},
        {"side one past the longest", row(longest + 1), false, -1},
        {"side the longest", row(longest), true, 0},
    };
    auto openFiles = [] {
        auto entries = std::filesystem::directory_iterator("/proc/self/fd");
        return std::distance(begin(entries), end(entries));
    };
    const auto filesBefore = openFiles();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage(c);
        BitmapInfoBlock* info = nullptr;
        unsigned char* pixels = nullptr;
        int64_t held = 0;
        {
            Counting counted;
            pixels = loadBitmapFile("in.bmp", &info);
            unsigned char* rgb = pixels ? convertToRgb(info, pixels) : nullptr;
            held = counted.peak();
            std::free(rgb);
        }
        EXPECT_EQ(pixels != nullptr, c.read);
        EXPECT_EQ(info != nullptr, c.read);
        std::free(info);
        std::free(pixels);
        EXPECT_LE(held, BITMAP_LOAD_BUDGET + ROUNDING);

        EXPECT_EQ(loadTexture("in.bmp"), c.texture);
    }
    EXPECT_EQ(openFiles(), filesBefore);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(BoundedLoad, TheLongestSideIsTheImplementationsOwn) {
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    if (maxSide > 16384) {
        maxSide = 16384;  // the reader's own bound comes first
    }
    ASSERT_TRUE(writeBytes("in.bmp", row(maxSide)));
    ASSERT_EQ(loadTexture("in.bmp"), 0);
    GLint width = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_1D, 0, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, maxSide);
}

TEST(ConvertToRgbBudget, AnImageWhoseCopyExceedsTheBudgetGivesNoBuffer) {
    BitmapInfoBlock info{};
    info.biWidth = 16384;
    info.biHeight = 16384;
    info.biBitCount = 8;
    Counting counted;
    EXPECT_EQ(convertToRgb(&info, nullptr), nullptr);
    EXPECT_EQ(counted.peak(), 0);
}

}  // namespace
