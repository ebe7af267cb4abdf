// make_icons DIR SIZE...: draws the player's craft with the game's own model
// code into an offscreen OpenGL buffer (OSMesa, no display needed) and writes
// one icon for each SIZE as DIR/SIZExSIZE.png, transparent around the craft.
// Each icon is drawn four times as large and averaged down, for smooth edges.
#include "models/models.h"

#include <GL/gl.h>
#include <GL/osmesa.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int OVERSAMPLING = 4;

// The craft seen from above its wings, its nose to the upper right and its
// body turned about its own axis so that two of its sides show. Every vertex
// lies within 28.3 units of the middle of the craft (a wing tip), so a
// square 29 units to each side holds it at any turn.
void drawCraft(int side) {
    glViewport(0, 0, side, side);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-29, 29, -29, 29, -50, 50);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(-45, 0, 0, 1);
    glRotatef(30, 1, 0, 0);
    glRotatef(30, 0, 1, 0);
    glTranslatef(0, -20, 0);

    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glShadeModel(GL_SMOOTH);
    drawPlayerCraft();
    glFinish();
}

// Averages each OVERSAMPLING-square block of the RGBA image (rows bottom
// first) into one pixel, top row first. The clear colour is transparent
// black, so the sums are premultiplied; the colour is divided back out.
std::vector<unsigned char> shrink(const std::vector<unsigned char>& big, int size) {
    const int bigSide = size * OVERSAMPLING;
    std::vector<unsigned char> icon(size_t(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            unsigned sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < OVERSAMPLING; ++dy) {
                for (int dx = 0; dx < OVERSAMPLING; ++dx) {
                    size_t at =
                        4 * (size_t(y * OVERSAMPLING + dy) * bigSide + x * OVERSAMPLING + dx);
                    for (int c = 0; c < 4; ++c) {
                        sum[c] += big[at + c];
                    }
                }
            }
            unsigned char* out = &icon[4 * (size_t(size - 1 - y) * size + x)];
            out[3] = static_cast<unsigned char>(sum[3] / (OVERSAMPLING * OVERSAMPLING));
            for (int c = 0; c < 3; ++c) {
                out[c] =
                    sum[3] ? static_cast<unsigned char>((sum[c] * 255 + sum[3] / 2) / sum[3]) : 0;
            }
        }
    }
    return icon;
}

bool writeIcon(const std::string& dir, int size) {
    const int bigSide = size * OVERSAMPLING;
    std::vector<unsigned char> big(size_t(bigSide) * bigSide * 4);
    OSMesaContext context = OSMesaCreateContextExt(OSMESA_RGBA, 16, 0, 0, nullptr);
    if (!context || !OSMesaMakeCurrent(context, big.data(), GL_UNSIGNED_BYTE, bigSide, bigSide)) {
        std::fprintf(stderr, "make_icons: no offscreen OpenGL context\n");
        return false;
    }
    drawCraft(bigSide);
    OSMesaDestroyContext(context);

    std::vector<unsigned char> icon = shrink(big, size);
    std::string name = dir + "/" + std::to_string(size) + "x" + std::to_string(size) + ".png";
    if (!stbi_write_png(name.c_str(), size, size, 4, icon.data(), size * 4)) {
        std::fprintf(stderr, "make_icons: cannot write %s\n", name.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_icons DIR SIZE...\n");
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        int size = std::atoi(argv[i]);
        if (size < 16 || size > 1024) {
            std::fprintf(stderr, "make_icons: size %s not in 16..1024\n", argv[i]);
            return 2;
        }
        if (!writeIcon(argv[1], size)) {
            return 1;
        }
    }
    return 0;
}
