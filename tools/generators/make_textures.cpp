// make_textures DIR: writes the game's two textures, red.bmp (red sandstone
// blocks) and marble.bmp (veined marble), into DIR. Both are drawn from
// procedural noise with fixed seeds, so every build writes the same bytes.
// Both tile seamlessly: every noise lattice and wave wraps at the image side.
#include "tools/generators/bmp_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const double TWO_PI = 6.283185307179586;

struct Image {
    int side;
    std::vector<unsigned char> rgb;  // rows bottom first, 3 bytes a pixel
};

uint32_t hash(uint32_t x, uint32_t y, uint32_t seed) {
    uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

double unitHash(uint32_t x, uint32_t y, uint32_t seed) { return hash(x, y, seed) / 4294967295.0; }

// Value noise in [0, 1] on a lattice of `cells` cells that wraps around.
double valueNoise(double x, double y, int cells, uint32_t seed) {
    int x0 = int(std::floor(x));
    int y0 = int(std::floor(y));
    double fx = x - x0;
    double fy = y - y0;
    // Smoothstep weights hide the lattice lines.
    double sx = fx * fx * (3 - 2 * fx);
    double sy = fy * fy * (3 - 2 * fy);
    auto at = [&](int i, int j) {
        return unitHash(uint32_t(((i % cells) + cells) % cells),
                        uint32_t(((j % cells) + cells) % cells), seed);
    };
    double top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    double bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return top + (bottom - top) * sy;
}

// Fractal sum of octaves, each twice as fine and half as strong; u and v run
// over [0, 1) across the image. Result in [0, 1].
double fbm(double u, double v, int baseCells, int octaves, uint32_t seed) {
    double sum = 0;
    double weight = 0.5;
    double total = 0;
    int cells = baseCells;
    for (int octave = 0; octave < octaves; ++octave) {
        sum += weight * valueNoise(u * cells, v * cells, cells, seed + octave);
        total += weight;
        weight *= 0.5;
        cells *= 2;
    }
    return sum / total;
}

unsigned char channel(double value) {
    if (value < 0) {
        value = 0;
    }
    if (value > 255) {
        value = 255;
    }
    return static_cast<unsigned char>(value + 0.5);
}

void setPixel(Image& image, int x, int y, double r, double g, double b) {
    unsigned char* p = &image.rgb[3 * (size_t(y) * image.side + x)];
    p[0] = channel(r);
    p[1] = channel(g);
    p[2] = channel(b);
}

// Red sandstone blocks in running bond: 4 blocks across, 8 courses up, each
// course shifted half a block, with pale mortar joints.
Image makeRed() {
    // 128 texels a side: the scenery list defines this image again in every
    // frame, so its size is paid for at every paint.
    const int side = 128;
    const int blockWidth = 32;
    const int blockHeight = 16;
    const double joint = 1.5;
    Image image{side, std::vector<unsigned char>(3 * side * side)};
    for (int y = 0; y < side; ++y) {
        int course = y / blockHeight;
        int shift = (course % 2) * blockWidth / 2;
        for (int x = 0; x < side; ++x) {
            double u = double(x) / side;
            double v = double(y) / side;
            int bx = (x + shift) % side;
            int block = bx / blockWidth;
            int inX = bx % blockWidth;
            int inY = y % blockHeight;
            double grain = fbm(u, v, 8, 5, 11);
            double wear = fbm(u, v, 32, 2, 17);
            double speckle = unitHash(uint32_t(x), uint32_t(y), 5) - 0.5;
            // Distance to the nearest joint, for the mortar and a soft bevel;
            // fine noise chips the block edges.
            int edge =
                std::min(std::min(inX, blockWidth - 1 - inX), std::min(inY, blockHeight - 1 - inY));
            if (edge + 1.5 * (wear - 0.5) < joint) {
                double m = 170 + 40 * (grain - 0.5) + 14 * speckle;
                setPixel(image, x, y, m + 12, m, m - 18);
                continue;
            }
            // Each block its own shade; wavy strata run along the courses.
            double tone = 0.85 + 0.3 * unitHash(uint32_t(block), uint32_t(course), 3);
            double strata = 0.5 + 0.5 * std::sin(TWO_PI * (6 * v + 0.6 * fbm(u, v, 4, 3, 23)));
            double bevel = edge < joint + 2 ? 0.82 + 0.09 * (edge - joint) : 1.0;
            double pit = unitHash(uint32_t(x), uint32_t(y), 9) > 0.985 ? 0.8 : 1.0;
            double shade =
                pit * tone * bevel * (0.72 + 0.4 * grain + 0.1 * strata) + 0.12 * speckle;
            setPixel(image, x, y, 178 * shade, 72 * shade + 10 * strata, 50 * shade);
        }
    }
    return image;
}

// White marble with grey-green veins: a diagonal wave bent by turbulence,
// sharpened where it crosses zero.
Image makeMarble() {
    const int side = 128;
    Image image{side, std::vector<unsigned char>(3 * side * side)};
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            double u = double(x) / side;
            double v = double(y) / side;
            double turbulence = fbm(u, v, 4, 4, 41);
            // Whole periods along both axes keep the wave seamless.
            double wave = std::sin(TWO_PI * (u + v + 1.6 * turbulence));
            double vein = std::pow(1 - std::fabs(wave), 5);
            double fine = std::pow(
                1 - std::fabs(std::sin(TWO_PI * (3 * v - u + 1.5 * fbm(u, v, 4, 3, 57)))), 12);
            double cloud = fbm(u, v, 4, 4, 73);
            double base = 226 + 36 * (cloud - 0.5);
            double dark = 0.7 * vein + 0.35 * fine;
            setPixel(image, x, y, base - dark * 150 + 4, base - dark * 136 + 2, base - dark * 124);
        }
    }
    return image;
}

// An uncompressed 24-bit bottom-up BMP. Power-of-two sides make every row
// a whole number of 4-byte words, so rows need no fill.
bool writeBitmap(const std::string& path, const Image& image) {
    return writeBytes(path, bmpBytes(rgbBitmap(image.side, image.side, image.rgb)));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_textures DIR\n");
        return 2;
    }
    std::string dir = argv[1];
    if (!writeBitmap(dir + "/red.bmp", makeRed()) ||
        !writeBitmap(dir + "/marble.bmp", makeMarble())) {
        std::fprintf(stderr, "make_textures: cannot write into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
