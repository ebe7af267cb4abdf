#include "image/image.h"

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <cstdio>
#include <cstdlib>

namespace {

constexpr uint16_t BITMAP_MAGIC = 0x4D42;  // "BM" read little-endian
constexpr uint32_t FILE_HEADER_BYTES = 14;
constexpr uint32_t INFO_HEADER_BYTES = 40;

// The compressions whose pixel data is plain rows, and the two run-length
// ones whose shortest possible data can be worked out from the sides.
constexpr uint32_t ROWS_UNCOMPRESSED = 0;
constexpr uint32_t RUNS_OF_BYTES = 1;    // 8 bits a pixel
constexpr uint32_t RUNS_OF_NIBBLES = 2;  // 4 bits a pixel
constexpr uint32_t ROWS_WITH_MASKS = 3;
constexpr uint32_t ROWS_WITH_ALPHA_MASK = 6;

// One run-length pair, a count and a value, describes at most this many
// pixels, and each row ends with a two-byte mark.
constexpr int64_t LONGEST_RUN = 255;
constexpr int64_t RUN_BYTES = 2;
constexpr int64_t ROW_END_BYTES = 2;

// Far beyond any texture the game uses, and small enough that no length
// built from the sides can overflow: at most 65536 bytes a row, 2^30 in all.
constexpr int64_t MAX_SIDE = 16384;

// A block being read starts this big and doubles as its bytes arrive.
constexpr size_t FIRST_CHUNK = 64 * 1024;

uint16_t readLe16(const unsigned char* bytes) {
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

uint32_t readLe32(const unsigned char* bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
           uint32_t(bytes[3]) << 24;
}

// The 14 bytes of the file header, field by field from their offsets, so
// the layout never depends on how the compiler pads the struct.
BitmapFileHeader parseFileHeader(const unsigned char* bytes) {
    BitmapFileHeader header;
    header.bfType = readLe16(bytes + 0);
    header.bfSize = readLe32(bytes + 2);
    header.bfReserved1 = readLe16(bytes + 6);
    header.bfReserved2 = readLe16(bytes + 8);
    header.bfOffBits = readLe32(bytes + 10);
    return header;
}

// Exactly `length` bytes of the file in a new heap block, or null. The block
// grows only as the bytes arrive, so a header that announces gigabytes in a
// small file costs no more memory than the file holds.
unsigned char* readBlock(FILE* file, size_t length) {
    unsigned char* block = nullptr;
    size_t capacity = 0;
    size_t filled = 0;
    while (filled < length) {
        size_t next = capacity == 0 ? FIRST_CHUNK : capacity * 2;
        capacity = next < length ? next : length;
        unsigned char* grown = static_cast<unsigned char*>(std::realloc(block, capacity));
        if (!grown) {
            std::free(block);
            return nullptr;
        }
        block = grown;
        filled += std::fread(block + filled, 1, capacity - filled, file);
        if (filled < capacity) {
            std::free(block);
            return nullptr;
        }
    }
    return block;
}

bool plainRows(uint32_t compression) {
    return compression == ROWS_UNCOMPRESSED || compression == ROWS_WITH_MASKS ||
           compression == ROWS_WITH_ALPHA_MASK;
}

// The fewest bytes that run-length data can cover the rows with: every row
// in runs of the longest length, and its end mark. Marks that skip pixels or
// end the image early make shorter data possible, but leave the pixels they
// skip undescribed.
int64_t shortestRuns(int64_t width, int64_t height) {
    int64_t runs = (width + LONGEST_RUN - 1) / LONGEST_RUN;
    return height * (runs * RUN_BYTES + ROW_END_BYTES);
}

// The length of the pixel data, or 0 when the header describes no image
// this reader can size safely, or data that cannot be what it declares, or
// a load beyond the budget together with the info block already read.
uint32_t pixelBytes(const BitmapInfoBlock* info, int64_t infoBytes) {
    int64_t width = info->biWidth;
    int64_t height = info->biHeight < 0 ? -int64_t(info->biHeight) : info->biHeight;
    if (width <= 0 || width > MAX_SIDE || height == 0 || height > MAX_SIDE) {
        return 0;
    }
    if (info->biBitCount == 0 || info->biBitCount > 32) {
        return 0;
    }
    // Each row is padded to a whole number of 4-byte words.
    int64_t rowBytes = (info->biBitCount * width + 31) / 32 * 4;
    int64_t allRows = rowBytes * height;
    int64_t length = info->biSizeImage ? info->biSizeImage : allRows;
    if (plainRows(info->biCompression) && length < allRows) {
        return 0;
    }
    bool runs = info->biCompression == RUNS_OF_BYTES || info->biCompression == RUNS_OF_NIBBLES;
    if (runs && length < shortestRuns(width, height)) {
        return 0;
    }
    if (infoBytes + length + rgbBytes(info) > BITMAP_LOAD_BUDGET) {
        return 0;
    }
    return static_cast<uint32_t>(length);
}

// Reads the info block and the pixel data that follow the file header.
unsigned char* readBitmap(FILE* file, BitmapInfoBlock** info) {
    unsigned char headerBytes[FILE_HEADER_BYTES];
    if (std::fread(headerBytes, sizeof headerBytes, 1, file) != 1) {
        return nullptr;
    }
    BitmapFileHeader header = parseFileHeader(headerBytes);
    if (header.bfType != BITMAP_MAGIC || header.bfOffBits < FILE_HEADER_BYTES + INFO_HEADER_BYTES) {
        return nullptr;
    }
    // Any colour table between the info header and the pixels comes along.
    uint32_t infoBytes = header.bfOffBits - FILE_HEADER_BYTES;
    if (infoBytes > BITMAP_LOAD_BUDGET) {
        return nullptr;
    }
    BitmapInfoBlock* block = reinterpret_cast<BitmapInfoBlock*>(readBlock(file, infoBytes));
    if (!block) {
        return nullptr;
    }
    uint32_t length = pixelBytes(block, infoBytes);
    unsigned char* pixels = length ? readBlock(file, length) : nullptr;
    if (!pixels) {
        std::free(block);
        return nullptr;
    }
    *info = block;
    return pixels;
}

// The file as a buffered stream, or null when it cannot be opened or is not
// a regular file. The open itself never waits: a named pipe that nobody
// writes to opens at once, and is turned down with folders and devices
// before a byte is read.
FILE* openRegularFile(const char* fileName) {
#ifdef _WIN32
    int descriptor = _open(fileName, _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    struct _stat status;
    bool regular = descriptor >= 0 && _fstat(descriptor, &status) == 0 &&
                   (status.st_mode & _S_IFMT) == _S_IFREG;
    FILE* file = regular ? _fdopen(descriptor, "rb") : nullptr;
    if (!file && descriptor >= 0) {
        _close(descriptor);
    }
#else
    // Reads of a regular file never wait, so the flag changes nothing once
    // the file is known to be one.
    int descriptor = open(fileName, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat status;
    bool regular = descriptor >= 0 && fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
    FILE* file = regular ? fdopen(descriptor, "rb") : nullptr;
    if (!file && descriptor >= 0) {
        close(descriptor);
    }
#endif
    return file;
}

}  // namespace

unsigned char* loadBitmapFile(const char* fileName, BitmapInfoBlock** info) {
    *info = nullptr;
    FILE* file = openRegularFile(fileName);
    if (!file) {
        return nullptr;
    }
    unsigned char* pixels = readBitmap(file, info);
    std::fclose(file);
    return pixels;
}
