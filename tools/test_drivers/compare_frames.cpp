// Compares frames of the same names in two folders, pixel by pixel, and
// fails when a pair differs in more pixels, or by more levels of a channel,
// than allowed; a pair of frames of different sizes always fails.
//   compare_frames [--max-share F] [--max-level N] [--max-outliers M] LEFT RIGHT NAME...
// At most the share F of a frame's pixels may differ, by at most N levels in
// any channel, except for M pixels at most that may differ by more. Prints,
// per frame, the pixels that differ and the largest difference.
// The frames of the left folder must also differ from one another, one after
// the other in the order named: a replay that saves the same picture at every
// step would otherwise match itself.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Frame {
    int width = 0;
    int height = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> rgb{nullptr, stbi_image_free};
};

bool load(const std::string& path, Frame* frame) {
    int channels = 0;
    frame->rgb.reset(stbi_load(path.c_str(), &frame->width, &frame->height, &channels, 3));
    if (!frame->rgb) {
        std::fprintf(stderr, "compare_frames: cannot read %s\n", path.c_str());
        return false;
    }
    return true;
}

struct Difference {
    long pixels = 0;
    long outliers = 0;  // pixels beyond the level allowed
    int level = 0;
};

Difference differ(const Frame& a, const Frame& b, int maxLevel) {
    Difference d;
    long count = static_cast<long>(a.width) * a.height;
    for (long i = 0; i < count; ++i) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) {
            int delta = std::abs(int(a.rgb.get()[i * 3 + c]) - int(b.rgb.get()[i * 3 + c]));
            worst = delta > worst ? delta : worst;
        }
        if (worst > 0) {
            ++d.pixels;
            d.outliers += worst > maxLevel ? 1 : 0;
            d.level = worst > d.level ? worst : d.level;
        }
    }
    return d;
}

}  // namespace

int main(int argc, char** argv) {
    double maxShare = 0.001;
    int maxLevel = 1;
    long maxOutliers = 0;
    int arg = 1;
    for (; arg + 1 < argc && std::strncmp(argv[arg], "--", 2) == 0; arg += 2) {
        if (std::strcmp(argv[arg], "--max-share") == 0) {
            maxShare = std::atof(argv[arg + 1]);
        } else if (std::strcmp(argv[arg], "--max-level") == 0) {
            maxLevel = std::atoi(argv[arg + 1]);
        } else if (std::strcmp(argv[arg], "--max-outliers") == 0) {
            maxOutliers = std::atol(argv[arg + 1]);
        } else {
            break;
        }
    }
    if (argc - arg < 3) {
        std::fprintf(stderr,
                     "usage: %s [--max-share F] [--max-level N] [--max-outliers M] LEFT RIGHT "
                     "NAME...\n",
                     argv[0]);
        return 2;
    }
    std::string left = argv[arg];
    std::string right = argv[arg + 1];
    bool ok = true;
    Frame previous;
    std::string previousName;
    for (int i = arg + 2; i < argc; ++i) {
        std::string name = argv[i];
        Frame a, b;
        if (!load(left + "/" + name + ".png", &a) || !load(right + "/" + name + ".png", &b)) {
            ok = false;
            continue;
        }
        if (a.width != b.width || a.height != b.height) {
            std::printf("%s: FAIL, %dx%d against %dx%d\n", name.c_str(), a.width, a.height, b.width,
                        b.height);
            ok = false;
            continue;
        }
        Difference d = differ(a, b, maxLevel);
        long allowed = static_cast<long>(maxShare * a.width * a.height);
        bool pass = d.pixels <= allowed && d.outliers <= maxOutliers;
        std::printf(
            "%s: %ld of %d pixels differ (%.4f%%), by at most %d level%s, %ld by more "
            "than %d%s\n",
            name.c_str(), d.pixels, a.width * a.height, 100.0 * d.pixels / (a.width * a.height),
            d.level, d.level == 1 ? "" : "s", d.outliers, maxLevel, pass ? "" : ": FAIL");
        ok = ok && pass;
        if (previous.rgb && previous.width == a.width && previous.height == a.height &&
            differ(previous, a, 0).pixels == 0) {
            std::printf("%s: FAIL, the same picture as %s\n", name.c_str(), previousName.c_str());
            ok = false;
        }
        previous = std::move(a);
        previousName = name;
    }
    return ok ? 0 : 1;
}
