// Pixel formats are the display's own, and a description tells what the
// window's OpenGL context really has.
#include "tests/platform/platform_test.h"

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xutil.h>

namespace {

// A failed description is reported, yet the test goes on with the zeroed struct, since ASSERT
// cannot be used in a function that returns a value.
PIXELFORMATDESCRIPTOR describe(HDC dc, int format) {
    PIXELFORMATDESCRIPTOR description{};
    EXPECT_GT(DescribePixelFormat(dc, format, sizeof description, &description), 0);
    return description;
}

// Needs a current GL context. The value starts at 0, so a query GL refuses reads as 0 bits rather
// than as garbage.
int glInteger(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

}  // namespace

using PixelFormat = LayerTest;

TEST_F(PixelFormat, DescriptionMatchesTheContextObtained) {
    HWND window = createWindowWithFormat();
    HDC dc = GetDC(window);
    HGLRC context = wglCreateContext(dc);
    ASSERT_TRUE(wglMakeCurrent(dc, context));
    // The format is read back from the device context rather than taken from the request: the
    // request asks for 32 depth bits, and the display may have only, say, 24.
    PIXELFORMATDESCRIPTOR got = describe(dc, GetPixelFormat(dc));
    EXPECT_EQ(got.cRedBits, glInteger(GL_RED_BITS));
    EXPECT_EQ(got.cGreenBits, glInteger(GL_GREEN_BITS));
    EXPECT_EQ(got.cBlueBits, glInteger(GL_BLUE_BITS));
    EXPECT_EQ(got.cAlphaBits, glInteger(GL_ALPHA_BITS));
    EXPECT_EQ(got.cDepthBits, glInteger(GL_DEPTH_BITS));
    EXPECT_EQ(got.cStencilBits, glInteger(GL_STENCIL_BITS));
    GLboolean doubleBuffer = GL_FALSE;
    glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffer);
    // The masked flag is a bit value, not 1, so both sides are turned into a bool before they are
    // compared.
    EXPECT_EQ((got.dwFlags & PFD_DOUBLEBUFFER) != 0, doubleBuffer == GL_TRUE);
    EXPECT_EQ(got.dwFlags & PFD_NEED_PALETTE, 0u) << "a true-colour display needs no palette";
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(context);
}

// The chosen format has the buffering asked for, a depth buffer when one is
// asked for, and of those the depth closest to the request.
TEST_F(PixelFormat, ChoosesTheClosestFormatTheDisplayHas) {
    HWND window = createTestWindow();
    HDC dc = GetDC(window);
    // With no struct to fill, the call just returns the highest format index. Formats are numbered
    // from 1, so this is also their count.
    int count = DescribePixelFormat(dc, 1, 0, nullptr);
    ASSERT_GT(count, 0);
    struct Case {
        DWORD flags;
        BYTE depth;
    };
    for (Case c : {Case{PFD_DOUBLEBUFFER, 32}, Case{PFD_DOUBLEBUFFER, 16}, Case{0, 24},
                   Case{PFD_DOUBLEBUFFER, 0}}) {
        PIXELFORMATDESCRIPTOR request = gameRequest();
        request.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | c.flags;
        request.cDepthBits = c.depth;
        int chosen = ChoosePixelFormat(dc, &request);
        ASSERT_GE(chosen, 1);
        PIXELFORMATDESCRIPTOR got = describe(dc, chosen);
        // The flags of a case are either PFD_DOUBLEBUFFER or 0, so the masked bit can be compared
        // with them directly.
        EXPECT_EQ(got.dwFlags & PFD_DOUBLEBUFFER, c.flags) << int(c.depth);
        EXPECT_EQ(got.cColorBits, 24);
        // Larger than any gap between two BYTE depths (at most 255), so if no format qualifies
        // below, the comparison after the loop fails.
        int bestDepthGap = 1000;
        for (int i = 1; i <= count; ++i) {
            PIXELFORMATDESCRIPTOR other = describe(dc, i);
            // Only formats with the right buffering and colour compete, and those without a depth
            // buffer drop out when one is asked for. For a request of 32 with depths 0, 16 and 24
            // on offer, the gaps are 16 and 8, so the best is 8.
            if ((other.dwFlags & PFD_DOUBLEBUFFER) == c.flags && other.cColorBits == 24 &&
                (c.depth == 0 || other.cDepthBits > 0)) {
                bestDepthGap = std::min(bestDepthGap, std::abs(other.cDepthBits - c.depth));
            }
        }
        // Gaps are compared, not indices: several formats may share the best depth, and any of
        // them will do here.
        EXPECT_EQ(std::abs(got.cDepthBits - c.depth), bestDepthGap) << int(c.depth);
    }
}

// Where the display has a format with exactly what was asked for, down to
// the least important criteria (alpha, stencil, accumulation), the first
// such format is the one chosen.
TEST_F(PixelFormat, ChoosesTheFirstFormatThatHasExactlyWhatWasAsked) {
    HWND window = createTestWindow();
    HDC dc = GetDC(window);
    int count = DescribePixelFormat(dc, 1, 0, nullptr);
    ASSERT_GT(count, 0);
    struct Case {
        DWORD flags;
        BYTE depth, alpha, stencil, accum;
    };
    const Case cases[] = {{PFD_DOUBLEBUFFER, 24, 8, 8, 0},  {PFD_DOUBLEBUFFER, 24, 0, 8, 0},
                          {PFD_DOUBLEBUFFER, 16, 8, 0, 0},  {0, 24, 8, 8, 0},
                          {PFD_DOUBLEBUFFER, 24, 0, 0, 64}, {PFD_DOUBLEBUFFER, 0, 8, 0, 0}};
    int exactCases = 0;
    for (const Case& c : cases) {
        PIXELFORMATDESCRIPTOR request = gameRequest();
        request.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | c.flags;
        request.cDepthBits = c.depth;
        request.cAlphaBits = c.alpha;
        request.cStencilBits = c.stencil;
        request.cAccumBits = c.accum;
        // Asked first, before any format has been described whole.
        int chosen = ChoosePixelFormat(dc, &request);
        ASSERT_GE(chosen, 1);
        // Besides the fields of the case, this requires what gameRequest leaves at zero: no stereo
        // and no auxiliary buffers. The accumulation bits are a total over the channels, so 64 can
        // be four channels of 16.
        auto exact = [&](const PIXELFORMATDESCRIPTOR& f) {
            return f.iPixelType == PFD_TYPE_RGBA && (f.dwFlags & PFD_DOUBLEBUFFER) == c.flags &&
                   !(f.dwFlags & PFD_STEREO) && f.cColorBits == 24 && f.cDepthBits == c.depth &&
                   f.cAlphaBits == c.alpha && f.cStencilBits == c.stencil &&
                   f.cAccumBits == c.accum && f.cAuxBuffers == 0 && !(f.dwFlags & PFD_NEED_PALETTE);
        };
        int firstExact = 0;
        // Stops at the first match. 0 can stand for "none" because format numbers start at 1.
        for (int i = 1; i <= count && !firstExact; ++i) {
            if (exact(describe(dc, i))) {
                firstExact = i;
            }
        }
        // A display without an exact match for this case has nothing to compare, so the case is
        // passed over and not counted.
        if (firstExact) {
            ++exactCases;
            EXPECT_EQ(chosen, firstExact)
                << "depth " << int(c.depth) << " alpha " << int(c.alpha) << " stencil "
                << int(c.stencil) << " accum " << int(c.accum);
        }
    }
    // Keeps the test from passing without having checked anything: at least 3 of the 6 cases must
    // have had an exact format.
    EXPECT_GE(exactCases, 3) << "the display should offer most of these formats";
}

TEST_F(PixelFormat, IsSetOnceAndReportedBack) {
    HWND window = createTestWindow();
    HDC dc = GetDC(window);
    // createTestWindow sets no format, unlike createWindowWithFormat, so the device context starts
    // with 0, which means none.
    EXPECT_EQ(GetPixelFormat(dc), 0);
    PIXELFORMATDESCRIPTOR request = gameRequest();
    int chosen = ChoosePixelFormat(dc, &request);
    int count = DescribePixelFormat(dc, chosen, 0, nullptr);
    // One past the last format is refused, and the refusal must not use up the single chance to
    // set one: the next call still has to succeed.
    EXPECT_FALSE(SetPixelFormat(dc, count + 1, &request));
    ASSERT_TRUE(SetPixelFormat(dc, chosen, &request));
    EXPECT_EQ(GetPixelFormat(dc), chosen);
    // Setting the same format again is accepted, while a different one is refused. The other index
    // is 1, or 2 when 1 is the chosen one.
    EXPECT_TRUE(SetPixelFormat(dc, chosen, &request));
    EXPECT_FALSE(SetPixelFormat(dc, chosen == 1 ? 2 : 1, &request));
    EXPECT_EQ(DescribePixelFormat(dc, 0, 0, nullptr), 0);
}

// The formats are the display's GL visuals of the main plane, in the
// display's order, each described as glXGetConfig describes its visual,
// whichever way the layer reads them.
TEST_F(PixelFormat, AreTheDisplaysVisualsInOrder) {
    HWND window = createTestWindow();
    HDC dc = GetDC(window);
    // A connection of the test's own, so the visuals are read from the X server independently of
    // the layer.
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XVisualInfo pattern{};
    pattern.screen = DefaultScreen(display);
    int visualCount = 0;
    XVisualInfo* visuals = XGetVisualInfo(display, VisualScreenMask, &pattern, &visualCount);
    int format = 0;
    for (int i = 0; i < visualCount; ++i) {
        auto get = [&](int attribute) {
            int value = 0;
            glXGetConfig(display, &visuals[i], attribute, &value);
            return value;
        };
        // Visuals that are no format of the layer: those without GL, those in overlay or underlay
        // planes, and DirectColor ones. They do not advance the format number, so if visuals 0 and
        // 2 are kept and 1 is skipped, they must be formats 1 and 2.
        if (!get(GLX_USE_GL) || get(GLX_LEVEL) != 0 || visuals[i].c_class == DirectColor) {
            continue;
        }
        PIXELFORMATDESCRIPTOR got = describe(dc, ++format);
        bool rgba = get(GLX_RGBA) != 0;
        SCOPED_TRACE(format);
        EXPECT_EQ(got.iPixelType, rgba ? PFD_TYPE_RGBA : PFD_TYPE_COLORINDEX);
        EXPECT_EQ((got.dwFlags & PFD_DOUBLEBUFFER) != 0, get(GLX_DOUBLEBUFFER) != 0);
        EXPECT_EQ((got.dwFlags & PFD_STEREO) != 0, get(GLX_STEREO) != 0);
        // Alpha does not count as colour in an RGBA format: 8 + 8 + 8 gives 24 whatever the alpha
        // size. A colour-index format has no channels, so its whole buffer size counts.
        EXPECT_EQ(got.cColorBits, rgba
                                      ? get(GLX_RED_SIZE) + get(GLX_GREEN_SIZE) + get(GLX_BLUE_SIZE)
                                      : get(GLX_BUFFER_SIZE));
        EXPECT_EQ(got.cAlphaBits, get(GLX_ALPHA_SIZE));
        EXPECT_EQ(got.cDepthBits, get(GLX_DEPTH_SIZE));
        EXPECT_EQ(got.cStencilBits, get(GLX_STENCIL_SIZE));
        EXPECT_EQ(got.cAccumBits, get(GLX_ACCUM_RED_SIZE) + get(GLX_ACCUM_GREEN_SIZE) +
                                      get(GLX_ACCUM_BLUE_SIZE) + get(GLX_ACCUM_ALPHA_SIZE));
        EXPECT_EQ(got.cAuxBuffers, get(GLX_AUX_BUFFERS));
    }
    EXPECT_GT(format, 0);
    // The loop checks just the formats it reaches; equal totals show that the layer lists no
    // further ones after them.
    EXPECT_EQ(DescribePixelFormat(dc, 1, 0, nullptr), format);
    XFree(visuals);
    XCloseDisplay(display);
}
