// The icon of a window's class, as the desktop reads it off the X window.
#include "tests/platform/platform_test.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <vector>

namespace {

// _NET_WM_ICON of the window: width, height and ARGB pixels, a size after another.
std::vector<unsigned long> iconProperty(HWND window) {
    X11Window x11 = window_x11(window);
    auto* display = static_cast<Display*>(x11.display);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    // The length is counted in 32-bit units, so one call can fetch up to 1 << 20 items, far more
    // than the 1284 the test below expects. A window without the property still gives Success, but
    // with format 0 and no data, so the list stays empty.
    if (XGetWindowProperty(display, x11.id, XInternAtom(display, "_NET_WM_ICON", False), 0, 1 << 20,
                           False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
        data && format == 32) {
        // Xlib hands 32-bit items over in longs, sign extended.
        auto* longs = reinterpret_cast<unsigned long*>(data);
        // Where a long has 64 bits, the opaque red 0xFFFF0000 arrives as 0xFFFFFFFFFFFF0000; the
        // mask brings it back to the value the test compares with.
        for (unsigned long i = 0; i < count; ++i) {
            items.push_back(longs[i] & 0xFFFFFFFFul);
        }
    }
    // Outside the branch above, so that data of an unexpected format is released too.
    if (data) {
        XFree(data);
    }
    return items;
}

LRESULT CALLBACK plainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

using Icon = LayerTest;

TEST_F(Icon, LoadedOnceFromTheProgramsResources) {
    HICON icon = LoadIconA(module_instance(), MAKEINTRESOURCEA(TEST_ICON));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(LoadIconA(module_instance(), MAKEINTRESOURCEA(TEST_ICON)), icon) << "shared";
    EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCEA(TEST_ICON)), icon);
    EXPECT_EQ(LoadIconA(module_instance(), MAKEINTRESOURCEA(TEST_MENU)), nullptr) << "no such icon";
    EXPECT_EQ(LoadIconA(module_instance(), "named"), nullptr) << "icons have numbers";
}

TEST_F(Icon, TheWindowCarriesItsClassesIconAtEverySize) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = plainProc;
    windowClass.hInstance = module_instance();
    windowClass.hIcon = LoadIconA(module_instance(), MAKEINTRESOURCEA(TEST_ICON));
    windowClass.lpszClassName = "TestWithIcon";
    RegisterClassA(&windowClass);  // registered once for the process
    HWND window = CreateWindowExA(0, "TestWithIcon", "icon", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                                  nullptr, nullptr, module_instance(), nullptr);
    ASSERT_NE(window, nullptr);
    std::vector<unsigned long> items = iconProperty(window);
    // 2 + 256 + 2 + 1024 = 1284 items. This has to stop the test on a mismatch, as the cases below
    // index into the list without checking.
    ASSERT_EQ(items.size(), 2 + 16 * 16 + 2 + 32 * 32u);
    struct Case {
        size_t at;
        unsigned long value;
    };
    // The 16x16 image has its sides at 0 and 1 and its pixels at 2 to 257, opaque red; the 32x32
    // one has its sides at 258 and 259 and its pixels from 260 to 1283, blue with alpha 0x80.
    // Checking the first and last pixel of each shows a shifted or swapped size.
    for (Case c : {Case{0, 16}, Case{1, 16}, Case{2, 0xFFFF0000ul}, Case{2 + 255, 0xFFFF0000ul},
                   Case{258, 32}, Case{259, 32}, Case{260, 0x800000FFul},
                   Case{items.size() - 1, 0x800000FFul}}) {
        EXPECT_EQ(items[c.at], c.value) << "item " << c.at;
    }
    DestroyWindow(window);
    HWND plain = createTestWindow();
    EXPECT_TRUE(iconProperty(plain).empty()) << "a class without an icon gives none";
}
