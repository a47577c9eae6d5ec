// SPDX-License-Identifier: MIT
// A held press beside the knob that pages only up to the pointer.
#include <GL/glut.h>

#include "support.h"

namespace {

constexpr int kLength = 580;  // a page is 23.2 pixels
constexpr int kAcross = 20;

class PageToPointer : public ToolkitTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        parent = makeParent(600, 620);
        id = vertical() ? wexoVerticalSlider(parent, 0, 0, kAcross, kLength, 0.0f, nullptr)
                        : wexoHorizontalSlider(parent, 0, 0, kLength, kAcross, 0.0f, nullptr);
        wexoSetSliderCallback(id, noted::changed, nullptr);
        glutSetWindow(parent);
    }

    static bool vertical() { return GetParam(); }
    // Window coordinates of `p` along the axis, bottom-up for a vertical slider.
    static int wx(int p) { return vertical() ? 10 : p; }
    static int wy(int p) { return vertical() ? kLength - p : 10; }
    int knob() const { return record(id)->knob; }

    void press(int p) { fake::deliverMouse(id, GLUT_LEFT_BUTTON, GLUT_DOWN, wx(p), wy(p)); }
    void release(int p) { fake::deliverMouse(id, GLUT_LEFT_BUTTON, GLUT_UP, wx(p), wy(p)); }
    void move(int p) { fake::deliverMotion(id, wx(p), wy(p)); }

    int parent = 0;
    int id = 0;
};

TEST_P(PageToPointer, AHeldPressStopsAtTheFirstPageWhoseBoxHoldsThePointer) {
    ASSERT_EQ(wexoSetSliderPageToPointer(id, 1), 0);
    press(400);
    fake::advance(3000);
    // 23 a page from 23: 391 is the first knob whose box, 371 to 413, holds 400.
    EXPECT_EQ(knob(), 391);
    EXPECT_EQ(noted::values("changed").size(), 16u);
    fake::clearCalls();
    fake::advance(1000);
    EXPECT_TRUE(noted::values("changed").empty()) << "it waits at the pointer";

    // Moved on with the button held, it pages on; moved behind the knob, it
    // waits; it never pages back.
    move(520);
    fake::advance(1000);
    EXPECT_EQ(knob(), 506) << "the first knob whose box holds 520";
    move(100);
    fake::advance(1000);
    EXPECT_EQ(knob(), 506);
    release(100);
    fake::advance(100);
    EXPECT_EQ(fake::pendingTimers(), 0u) << "the chain ends with the release";
    EXPECT_EQ(knob(), 506);
}

TEST_P(PageToPointer, DownwardsToo) {
    ASSERT_EQ(wexoSetSliderValue(id, 1.0f), 0);
    ASSERT_EQ(wexoSetSliderPageToPointer(id, 1), 0);
    press(100);
    fake::advance(3000);
    // Down from 554 by 24 pixels a page: at 122 the box starts at 102, at 98
    // it holds 100.
    EXPECT_EQ(knob(), 554 - 19 * 24);
    release(100);
}

TEST_P(PageToPointer, OffAHeldPressPagesToTheEnd) {
    press(400);
    fake::advance(3000);
    EXPECT_EQ(knob(), kLength - 26);
    release(400);
    ASSERT_EQ(wexoSetSliderPageToPointer(id, 1), 0);
    ASSERT_EQ(wexoSetSliderPageToPointer(id, 0), 0);
    ASSERT_EQ(wexoSetSliderValue(id, 0.0f), 0);
    press(400);
    fake::advance(3000);
    EXPECT_EQ(knob(), kLength - 26);
    EXPECT_EQ(wexoSetSliderPageToPointer(id + 1000, 1), -1);
}

INSTANTIATE_TEST_SUITE_P(Orientations, PageToPointer, ::testing::Bool(),
                         [](const auto& i) { return i.param ? "Vertical" : "Horizontal"; });

}  // namespace
