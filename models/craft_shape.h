// The shape both craft share: a four-sided body on a square base in y = 0
// with its nose along +y, and two flat wings in z = 0 from the middle of the
// body's sides out to the tips and up to the nose.
#pragma once

namespace craft {

constexpr float W = 5.0f;         // half-width of the body base
constexpr float LENGTH = 40.0f;   // base to nose
constexpr float TIP = 15.0f + W;  // the wings reach 15 beyond the body

// Eight triangles, P1 P2 P3 each. The body sides run counter-clockwise seen
// from outside, the base from below, both wings from +z.
constexpr float triangles[8][3][3] = {
    {{W, 0, W}, {W, 0, -W}, {0, LENGTH, 0}},     // body side, +x
    {{-W, 0, W}, {0, LENGTH, 0}, {-W, 0, -W}},   // body side, -x
    {{W, 0, W}, {0, LENGTH, 0}, {-W, 0, W}},     // body side, +z
    {{-W, 0, -W}, {0, LENGTH, 0}, {W, 0, -W}},   // body side, -z
    {{-W, 0, W}, {W, 0, -W}, {W, 0, W}},         // base
    {{-W, 0, W}, {-W, 0, -W}, {W, 0, -W}},       // base
    {{W, 0, 0}, {TIP, 0, 0}, {0, LENGTH, 0}},    // wing, +x
    {{-W, 0, 0}, {0, LENGTH, 0}, {-TIP, 0, 0}},  // wing, -x
};

}  // namespace craft
