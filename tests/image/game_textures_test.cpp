// The two textures that make_textures writes into the run folder at build
// time; the tests run in the build folder.
#include "image/image.h"
#include "tests/support/gl_context.h"

#include <GL/gl.h>

#include <cstdlib>

namespace {

class GameTextures : public GLContextTest {};

bool powerOfTwo(int32_t n) { return n > 0 && (n & (n - 1)) == 0; }

TEST_F(GameTextures, AreBottomUp24BitSquaresThatOpenGLAccepts) {
    const struct {
        const char* path;
        int32_t maxSide;  // marble.bmp is read again every frame
    } files[] = {{"run/red.bmp", 256}, {"run/marble.bmp", 128}};
    for (const auto& file : files) {
        SCOPED_TRACE(file.path);
        BitmapInfoBlock* info = nullptr;
        unsigned char* pixels = loadBitmapFile(file.path, &info);
        ASSERT_NE(pixels, nullptr);
        EXPECT_TRUE(powerOfTwo(info->biWidth));
        EXPECT_EQ(info->biHeight, info->biWidth);
        EXPECT_LE(info->biWidth, file.maxSide);
        EXPECT_EQ(info->biBitCount, 24);
        EXPECT_EQ(info->biCompression, BI_RGB);
        int32_t side = info->biWidth;
        std::free(info);
        std::free(pixels);

        ASSERT_EQ(loadTexture(file.path), 0);
        GLint width = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        EXPECT_EQ(width, side);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

}  // namespace
