/*
 * Checks loadTexture against a live OpenGL context. Each test writes a BMP under a relative name,
 * loads it, then asks OpenGL for the size and bytes of level 0 of the bound texture. Expected
 * texels are computed from the same bytes that went into the file. Since readBack sees whatever is
 * bound to the target, a read has to follow directly on the load it checks.
 */
#include "image/image.h"
#include "tests/support/gl_context.h"
#include "tools/generators/bmp_writer.h"

#include <GL/gl.h>

#include <vector>

namespace {

class LoadTexture : public GLContextTest {
protected:
    ScopedWorkingDirectory dir;
};

// The file's pixels as the texture should hold them: red, green, blue,
// packed, rows in file order.
std::vector<unsigned char> expectedTexels(const BmpFields& f, const std::vector<uint8_t>& file) {
    std::vector<unsigned char> texels;
    // The pixels follow a 14-byte file header and a 40-byte info header. This holds only without a
    // colour table, so the 8-bit test doesn't come here.
    const uint8_t* pixels = file.data() + 54;
    for (int row = 0; row < f.height; ++row) {
        for (int j = 0; j < f.width; ++j) {
            // Rows are stepped by their padded length: at width 2 a row takes 8 bytes, so row 1,
            // pixel 1 starts at 8 + 3 = 11.
            const uint8_t* bgr = pixels + row * bmpRowBytes(f) + 3 * j;
            texels.insert(texels.end(), {bgr[2], bgr[1], bgr[0]});
        }
    }
    return texels;
}

// The texel count must cover the whole level, because glGetTexImage takes no buffer size.
std::vector<unsigned char> readBack(GLenum target, int texels) {
    std::vector<unsigned char> out(3 * texels);
    // The default alignment of 4 would pad rows of 6 bytes to 8, and four of them would run past
    // the 24 bytes allotted.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(target, 0, GL_RGB, GL_UNSIGNED_BYTE, out.data());
    return out;
}

GLint level0(GLenum target, GLenum parameter) {
    GLint value = 0;
    glGetTexLevelParameteriv(target, 0, parameter, &value);
    return value;
}

TEST_F(LoadTexture, DefinesThe2DImageInRgbOrderRowZeroFirst) {
    BmpFields f;
    f.width = 2;  // rows of 6 colour bytes and 2 fill bytes
    f.height = 4;
    std::vector<uint8_t> file = bmpBytes(f);
    writeBytes("in.bmp", file);

    ASSERT_EQ(loadTexture("in.bmp"), 0);
    EXPECT_EQ(level0(GL_TEXTURE_2D, GL_TEXTURE_WIDTH), 2);
    EXPECT_EQ(level0(GL_TEXTURE_2D, GL_TEXTURE_HEIGHT), 4);
    EXPECT_EQ(readBack(GL_TEXTURE_2D, 8), expectedTexels(f, file));
    GLint minFilter = 0;
    GLint magFilter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
    EXPECT_EQ(minFilter, GL_NEAREST);
    EXPECT_EQ(magFilter, GL_NEAREST);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(LoadTexture, OneRowOrOneColumnBecomesA1DTexture) {
    BmpFields row;
    row.width = 16;
    row.height = 1;
    BmpFields column;
    column.width = 1;  // each pixel padded to 4 bytes in the file
    column.height = 8;
    for (const BmpFields& f : {row, column}) {
        int texels = f.width * f.height;
        // The product equals the width only when the height is 1: 16 for the row, but 8 against 1
        // for the column.
        SCOPED_TRACE(texels == f.width ? "row" : "column");
        std::vector<uint8_t> file = bmpBytes(f);
        writeBytes("in.bmp", file);

        ASSERT_EQ(loadTexture("in.bmp"), 0);
        EXPECT_EQ(level0(GL_TEXTURE_1D, GL_TEXTURE_WIDTH), texels);
        EXPECT_EQ(readBack(GL_TEXTURE_1D, texels), expectedTexels(f, file));
    }
}

TEST_F(LoadTexture, OtherDepthsLoadBlackAtTheirOwnSize) {
    BmpFields f;
    f.width = 32;
    f.height = 32;
    f.bitCount = 8;
    // That is 256 entries of 4 bytes; applying it would turn texels white, and the test expects
    // zeros.
    f.colourTable.assign(1024, 0xFF);  // a white palette, never applied
    writeBytes("in.bmp", bmpBytes(f));

    ASSERT_EQ(loadTexture("in.bmp"), 0);
    EXPECT_EQ(level0(GL_TEXTURE_2D, GL_TEXTURE_WIDTH), 32);
    EXPECT_EQ(readBack(GL_TEXTURE_2D, 32 * 32), std::vector<unsigned char>(3 * 32 * 32, 0));
}

TEST_F(LoadTexture, FailuresReturnMinusOne) {
    BmpFields topDown;
    topDown.height = -2;
    writeBytes("top-down.bmp", bmpBytes(topDown));
    BmpFields rgb;
    writeBytes("known.bmp", bmpBytes(rgb));
    ASSERT_EQ(loadTexture("known.bmp"), 0);
    const std::vector<unsigned char> known = readBack(GL_TEXTURE_2D, 4);

    EXPECT_EQ(loadTexture("top-down.bmp"), -1);
    // The failed load must leave the image loaded before it in place.
    EXPECT_EQ(readBack(GL_TEXTURE_2D, 4), known);

    // A missing file touches no OpenGL state at all, not even the unpack
    // alignment that every load sets first.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    EXPECT_EQ(loadTexture("missing.bmp"), -1);
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 1);
    EXPECT_EQ(readBack(GL_TEXTURE_2D, 4), known);
}

}  // namespace
