/*
 * Calls reportDisplayError with a hook in place of the message box; the hook copies its arguments
 * into the shared list, which each test clears first and reads once the hook is removed.
 */
#include "app/app.h"
#include "platform/testing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Box {
    std::string text;
    std::string caption;
    UINT type;
};
std::vector<Box> boxes;

int recordBox(HWND, LPCSTR text, LPCSTR caption, UINT type) {
    boxes.push_back({text, caption ? caption : "", type});
    return IDOK;
}

TEST(ReportDisplayError, ShowsOneBoxAndReturnsZero) {
    boxes.clear();
    platform_testing::setMessageBoxHook(recordBox);
    EXPECT_EQ(reportDisplayError("SetDisplayMode Failed"), 0);
    platform_testing::setMessageBoxHook(nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "SetDisplayMode Failed");
    EXPECT_EQ(boxes[0].caption, "DirectDraw Error");
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_OK));
}

TEST(ReportDisplayError, CutsATextLongerThanItsBuffer) {
    boxes.clear();
    platform_testing::setMessageBoxHook(recordBox);
    std::string longText(200, 'x');
    reportDisplayError(longText.c_str());
    platform_testing::setMessageBoxHook(nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    // Of 200 characters 79 arrive, which is what an 80-byte buffer holds beside its terminator.
    EXPECT_EQ(boxes[0].text, std::string(79, 'x'));
}

}  // namespace
