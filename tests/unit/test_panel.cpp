// SPDX-License-Identifier: MIT
// Panels: sliders as rectangles of one window, and where their input goes.
#include <GL/glut.h>

#include <set>
#include <string>
#include <vector>

#include "support.h"

namespace {

using noted::changed;
using noted::done;
using noted::values;

class Panel : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        parent = makeParent(600, 400);
        panel = wexoCreatePanel(parent, 10, 20, 400, 300);
        glutSetWindow(parent);
    }

    // A horizontal slider in the panel, with both callbacks noted.
    int make(int x, int y, int width, int height, float value = 0.5f) {
        const int s = wexoHorizontalSlider(panel, x, y, width, height, value, nullptr);
        wexoSetSliderCallback(s, changed, nullptr);
        wexoSetSliderDoneCallback(s, done, nullptr);
        return s;
    }

    int parent = 0;
    int panel = 0;
};

TEST_F(Panel, IsAChildWindowLeftCurrentAndNoSlider) {
    ASSERT_NE(panel, 0);
    EXPECT_EQ(fake::window(panel).parent, parent);
    EXPECT_EQ(fake::window(panel).x, 10);
    EXPECT_EQ(fake::window(panel).width, 400);
    glutSetWindow(parent);
    EXPECT_EQ(wexoCreatePanel(parent, 0, 0, 50, 50), fake::state().current);
    EXPECT_EQ(wexoIsSlider(panel), 0);
    EXPECT_EQ(wexoSliderValue(panel), -1.0f);
    EXPECT_EQ(wexoSetSliderValue(panel, 0.5f), -1);
}

TEST_F(Panel, SlidersInItAreNoWindowsAndLeaveTheCurrentWindow) {
    const std::size_t windows = fake::state().windows.size();
    const int a = make(0, 0, 200, 20);
    const int b = make(0, 30, 200, 20);
    EXPECT_EQ(fake::state().current, parent);
    EXPECT_EQ(fake::state().windows.size(), windows);
    EXPECT_NE(a, b);
    EXPECT_FALSE(fake::exists(a));
    EXPECT_EQ(wexoIsSlider(a), 1);
    EXPECT_EQ(wexoSliderValue(b), 0.5f);
}

TEST_F(Panel, APressDragsTheSliderUnderIt) {
    const int s = make(20, 40, 300, 20);
    fake::clearCalls();
    const int knob = record(s)->knob;
    fake::deliverMouse(panel, GLUT_LEFT_BUTTON, GLUT_DOWN, 20 + knob, 50);
    fake::deliverMotion(panel, 20 + knob + 50, 50);
    fake::deliverMouse(panel, GLUT_LEFT_BUTTON, GLUT_UP, 20 + knob + 50, 50);
    EXPECT_EQ(values("changed").size(), 2u);
    ASSERT_EQ(values("done").size(), 1u);
    EXPECT_GT(wexoSliderValue(s), 0.5f);
}

}  // namespace
