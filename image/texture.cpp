#include "image/image.h"

#include "image/data_files.h"

#include <GL/gl.h>

#include <cstdlib>

namespace {

// Bytes per row of 24-bit pixels, padded to 4 bytes as in the file; the
// unpack alignment of 4 makes OpenGL read the converted rows the same way.
int64_t rowStride(const BitmapInfoBlock* info) {
    return (3 * int64_t(info->biWidth) + 3) & ~int64_t(3);
}

// A one-pixel-wide image holds one pixel every 4 bytes; a 1D texture wants
// its texels 3 bytes apart. Moving forwards never overwrites a pixel that
// is still to be moved.
void packColumn(unsigned char* rgb, int height) {
    for (int i = 1; i < height; ++i) {
        rgb[3 * i + 0] = rgb[4 * i + 0];
        rgb[3 * i + 1] = rgb[4 * i + 1];
        rgb[3 * i + 2] = rgb[4 * i + 2];
    }
}

}  // namespace

int64_t rgbBytes(const BitmapInfoBlock* info) {
    int64_t height = info->biHeight < 0 ? -int64_t(info->biHeight) : info->biHeight;
    return height * rowStride(info);
}

unsigned char* convertToRgb(const BitmapInfoBlock* info, const unsigned char* pixels) {
    int64_t stride = rowStride(info);
    // Rows stored top-down (a negative height) give no size and no buffer.
    int64_t size = int64_t(info->biHeight) * stride;
    if (info->biWidth <= 0 || size <= 0 || size > BITMAP_LOAD_BUDGET) {
        return nullptr;
    }
    unsigned char* rgb = static_cast<unsigned char*>(std::calloc(static_cast<size_t>(size), 1));
    if (!rgb || info->biCompression != BI_RGB || info->biBitCount != 24) {
        return rgb;  // anything but uncompressed 24-bit stays black
    }
    for (int64_t row = 0; row < info->biHeight; ++row) {
        const unsigned char* source = pixels + row * stride;
        unsigned char* target = rgb + row * stride;
        for (int64_t j = 0; j < info->biWidth; ++j) {
            // The file stores blue, green, red.
            target[3 * j + 0] = source[3 * j + 2];
            target[3 * j + 1] = source[3 * j + 1];
            target[3 * j + 2] = source[3 * j + 0];
        }
    }
    return rgb;
}

int loadTexture(const char* fileName) {
    char path[DATA_PATH_SIZE];
    BitmapInfoBlock* info = nullptr;
    unsigned char* pixels = loadBitmapFile(findDataFile(fileName, path, sizeof path), &info);
    if (!pixels) {
        return -1;
    }
    // Sides the implementation would refuse are refused here, before the
    // copy is made.
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    int64_t height = info->biHeight < 0 ? -int64_t(info->biHeight) : info->biHeight;
    bool fits = info->biWidth <= maxSide && height <= maxSide;
    unsigned char* rgb = fits ? convertToRgb(info, pixels) : nullptr;
    if (!rgb) {
        std::free(info);
        std::free(pixels);
        return -1;
    }

    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);

    // 3 as the internal format: three components, the OpenGL 1.0 way.
    GLenum target;
    if (info->biHeight == 1) {
        target = GL_TEXTURE_1D;
        glTexImage1D(target, 0, 3, info->biWidth, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    } else if (info->biWidth == 1) {
        target = GL_TEXTURE_1D;
        packColumn(rgb, info->biHeight);
        glTexImage1D(target, 0, 3, info->biHeight, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    } else {
        target = GL_TEXTURE_2D;
        glTexImage2D(target, 0, 3, info->biWidth, info->biHeight, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    }
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);

    std::free(rgb);
    std::free(info);
    std::free(pixels);
    return 0;
}
