// make_icons DIR SIZE...: draws the player's craft with the game's own model
// code into an offscreen OpenGL buffer (OSMesa, no display needed) and writes
// one icon for each SIZE as DIR/SIZExSIZE.png, transparent around the craft
// and the craft in its middle; the same craft as lines of an SVG picture in
// DIR/quorvax.svg, for any size; every size in one Windows icon,
// DIR/quorvax.ico; and every size as the program's own icon resource, a C++
// table in DIR/icon_images.cpp.
// Each icon is drawn four times as large and averaged down, for smooth edges.
#include "models/models.h"

#include <GL/gl.h>
#include <GL/osmesa.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int OVERSAMPLING = 4;

// The craft seen from above its wings, its nose to the upper right and its
// body turned about its own axis so that two of its sides show. Every vertex
// lies within 28.3 units of the middle of the craft (a wing tip), so a
// square 29 units to each side holds it at any turn; that square is moved
// by `shift` (units, x and y) to put the craft's outline in its middle.
constexpr float HALF_SIDE = 29;

void setView(int side, const float shift[2]) {
    glViewport(0, 0, side, side);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-HALF_SIDE + shift[0], HALF_SIDE + shift[0], -HALF_SIDE + shift[1],
            HALF_SIDE + shift[1], -50, 50);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(-45, 0, 0, 1);
    glRotatef(30, 1, 0, 0);
    glRotatef(30, 0, 1, 0);
    glTranslatef(0, -20, 0);
}

// The craft's triangles as they land in the viewport: x, y (pixels from the
// bottom left), depth and colour for each corner, through OpenGL's feedback.
struct Corner {
    float x, y, z, rgba[4];
};
std::vector<std::vector<Corner>> projectedTriangles(int side, const float shift[2]) {
    std::vector<GLfloat> feedback(4096);
    glFeedbackBuffer(static_cast<GLsizei>(feedback.size()), GL_3D_COLOR, feedback.data());
    glRenderMode(GL_FEEDBACK);
    setView(side, shift);
    glShadeModel(GL_SMOOTH);
    drawPlayerCraft();
    GLint count = glRenderMode(GL_RENDER);
    std::vector<std::vector<Corner>> triangles;
    for (GLint at = 0; at < count;) {
        GLfloat token = feedback[at++];
        if (token != GL_POLYGON_TOKEN) {
            break;  // the craft is triangles alone
        }
        int corners = static_cast<int>(feedback[at++]);
        std::vector<Corner> polygon;
        for (int c = 0; c < corners; ++c, at += 7) {
            polygon.push_back(
                Corner{feedback[at],
                       feedback[at + 1],
                       feedback[at + 2],
                       {feedback[at + 3], feedback[at + 4], feedback[at + 5], feedback[at + 6]}});
        }
        triangles.push_back(polygon);
    }
    return triangles;
}

// How far the square must move for the craft's outline to sit in its middle.
void centringShift(float shift[2]) {
    constexpr int SIDE = 1000;
    const float none[2] = {0, 0};
    float low[2] = {1e9f, 1e9f}, high[2] = {-1e9f, -1e9f};
    for (const auto& triangle : projectedTriangles(SIDE, none)) {
        for (const Corner& corner : triangle) {
            low[0] = std::min(low[0], corner.x), high[0] = std::max(high[0], corner.x);
            low[1] = std::min(low[1], corner.y), high[1] = std::max(high[1], corner.y);
        }
    }
    for (int axis = 0; axis < 2; ++axis) {
        float middle = (low[axis] + high[axis]) / 2;
        shift[axis] = (middle - SIDE / 2.0f) * (2 * HALF_SIDE / SIDE);
    }
}

void drawCraft(int side, const float shift[2]) {
    setView(side, shift);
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

// One size's pixels, RGBA with the top row first.
std::vector<unsigned char> drawIcon(int size, const float shift[2]) {
    const int bigSide = size * OVERSAMPLING;
    std::vector<unsigned char> big(size_t(bigSide) * bigSide * 4);
    if (!OSMesaMakeCurrent(OSMesaGetCurrentContext(), big.data(), GL_UNSIGNED_BYTE, bigSide,
                           bigSide)) {
        return {};
    }
    drawCraft(bigSide, shift);
    return shrink(big, size);
}

bool writeFile(const std::string& name, const std::string& bytes) {
    FILE* file = std::fopen(name.c_str(), "wb");
    bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (file && std::fclose(file) != 0) {
        written = false;
    }
    if (!written) {
        std::fprintf(stderr, "make_icons: cannot write %s\n", name.c_str());
    }
    return written;
}

std::string png(const std::vector<unsigned char>& pixels, int size) {
    int length = 0;
    unsigned char* bytes = stbi_write_png_to_mem(pixels.data(), size * 4, size, size, 4, &length);
    std::string out(reinterpret_cast<char*>(bytes), static_cast<size_t>(length));
    STBIW_FREE(bytes);
    return out;
}

void little(std::string& out, unsigned value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

// A Windows icon file: its header, a directory entry a size, then each
// size's picture as PNG, which Windows reads in icons from Vista on.
std::string ico(const std::vector<std::pair<int, std::string>>& pngs) {
    std::string out;
    little(out, 0, 2);  // reserved
    little(out, 1, 2);  // an icon, not a cursor
    little(out, static_cast<unsigned>(pngs.size()), 2);
    unsigned offset = 6 + 16 * static_cast<unsigned>(pngs.size());
    for (const auto& [size, bytes] : pngs) {
        little(out, size >= 256 ? 0 : size, 1);  // 0 stands for 256
        little(out, size >= 256 ? 0 : size, 1);
        little(out, 0, 1);   // no palette
        little(out, 0, 1);   // reserved
        little(out, 1, 2);   // colour planes
        little(out, 32, 2);  // bits a pixel
        little(out, static_cast<unsigned>(bytes.size()), 4);
        little(out, offset, 4);
        offset += static_cast<unsigned>(bytes.size());
    }
    for (const auto& entry : pngs) {
        out += entry.second;
    }
    return out;
}

// The craft as an SVG picture on a 256-unit square: its triangles back to
// front, each cut into small ones filled with the colour OpenGL's smooth
// shading gives their middles, since SVG has no shading between corners.
std::string svg(const float shift[2]) {
    constexpr int SIDE = 256;
    constexpr int CUTS = 12;  // along each edge
    auto triangles = projectedTriangles(SIDE, shift);
    auto depth = [](const std::vector<Corner>& t) {
        float sum = 0;
        for (const Corner& c : t) {
            sum += c.z;
        }
        return sum / static_cast<float>(t.size());
    };
    std::stable_sort(triangles.begin(), triangles.end(),
                     [&](const auto& a, const auto& b) { return depth(a) > depth(b); });
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
        "viewBox=\"0 0 256 256\">\n";
    char text[256];
    for (const auto& t : triangles) {
        if (t.size() != 3) {
            continue;
        }
        // A point by its weights on the corners, in steps of 1/CUTS.
        auto at = [&](float a, float b) {
            float c = CUTS - a - b;
            Corner p{};
            p.x = (a * t[0].x + b * t[1].x + c * t[2].x) / CUTS;
            p.y = (a * t[0].y + b * t[1].y + c * t[2].y) / CUTS;
            for (int k = 0; k < 3; ++k) {
                p.rgba[k] = (a * t[0].rgba[k] + b * t[1].rgba[k] + c * t[2].rgba[k]) / CUTS;
            }
            return p;
        };
        auto piece = [&](const Corner& p, const Corner& q, const Corner& r) {
            int rgb[3];
            for (int k = 0; k < 3; ++k) {
                float mean = (p.rgba[k] + q.rgba[k] + r.rgba[k]) / 3;
                rgb[k] = static_cast<int>(std::lround(std::clamp(mean, 0.0f, 1.0f) * 255));
            }
            char colour[8];
            std::snprintf(colour, sizeof colour, "#%02x%02x%02x", rgb[0], rgb[1], rgb[2]);
            // The fill's own colour round its edge closes the seams between pieces.
            std::snprintf(text, sizeof text,
                          "  <polygon points=\"%.2f,%.2f %.2f,%.2f %.2f,%.2f\" fill=\"%s\" "
                          "stroke=\"%s\" stroke-width=\"0.4\"/>\n",
                          p.x, SIDE - p.y, q.x, SIDE - q.y, r.x, SIDE - r.y, colour, colour);
            out += text;
        };
        for (int a = 0; a < CUTS; ++a) {
            for (int b = 0; a + b < CUTS; ++b) {
                piece(at(a, b), at(a + 1, b), at(a, b + 1));
                if (a + b + 2 <= CUTS) {
                    piece(at(a + 1, b), at(a + 1, b + 1), at(a, b + 1));
                }
            }
        }
    }
    return out + "</svg>\n";
}

// The program's icon resource: each size's RGBA rows, top first, as string
// literals, which compile at once however long.
std::string source(const std::vector<std::pair<int, std::vector<unsigned char>>>& icons) {
    std::string out =
        "// The program's icon, at each size it has: written by make_icons.\n"
        "#include \"app/resources.h\"\n"
        "#include \"app/resource_tables.h\"\n\n"
        "namespace {\n\n";
    char hex[8];
    for (const auto& [size, pixels] : icons) {
        out += "const char icon" + std::to_string(size) + "[] =";
        for (size_t i = 0; i < pixels.size(); ++i) {
            if (i % 32 == 0) {
                out += "\n    \"";
            }
            std::snprintf(hex, sizeof hex, "\\x%02x", pixels[i]);
            out += hex;
            if (i % 32 == 31 || i + 1 == pixels.size()) {
                out += "\"";
            }
        }
        out += ";\n\n";
    }
    out += "const IconImageResource images[] = {\n";
    for (const auto& entry : icons) {
        std::string size = std::to_string(entry.first);
        out += "    {" + size + ", reinterpret_cast<const unsigned char*>(icon" + size + ")},\n";
    }
    out += "};\n\n}  // namespace\n\n";
    out += "const IconResource gameIcons[] = {{ICON_MAIN, images, " + std::to_string(icons.size()) +
           "}};\n";
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_icons DIR SIZE...\n");
        return 2;
    }
    std::string dir = argv[1];
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i) {
        int size = std::atoi(argv[i]);
        if (size < 16 || size > 1024) {
            std::fprintf(stderr, "make_icons: size %s not in 16..1024\n", argv[i]);
            return 2;
        }
        sizes.push_back(size);
    }
    std::vector<unsigned char> scratch(4 * 16 * 16);
    OSMesaContext context = OSMesaCreateContextExt(OSMESA_RGBA, 16, 0, 0, nullptr);
    if (!context || !OSMesaMakeCurrent(context, scratch.data(), GL_UNSIGNED_BYTE, 16, 16)) {
        std::fprintf(stderr, "make_icons: no offscreen OpenGL context\n");
        return 1;
    }
    float shift[2];
    centringShift(shift);
    std::vector<std::pair<int, std::string>> pngs;
    std::vector<std::pair<int, std::vector<unsigned char>>> icons;
    for (int size : sizes) {
        std::vector<unsigned char> icon = drawIcon(size, shift);
        if (icon.empty()) {
            std::fprintf(stderr, "make_icons: no offscreen buffer of %d pixels\n", size);
            return 1;
        }
        std::string bytes = png(icon, size);
        if (!writeFile(dir + "/" + std::to_string(size) + "x" + std::to_string(size) + ".png",
                       bytes)) {
            return 1;
        }
        if (size <= 256) {
            pngs.emplace_back(size, bytes);
            icons.emplace_back(size, icon);
        }
    }
    bool written = writeFile(dir + "/quorvax.svg", svg(shift)) &&
                   writeFile(dir + "/quorvax.ico", ico(pngs)) &&
                   writeFile(dir + "/icon_images.cpp", source(icons));
    OSMesaDestroyContext(context);
    return written ? 0 : 1;
}
