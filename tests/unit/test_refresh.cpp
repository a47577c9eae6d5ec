// SPDX-License-Identifier: MIT
// A slider draws what is true whenever its window is shown again or gets its
// real size: freeglut drops the redraws asked for while a window is fully
// covered, and Mesa's software GL draws the first frame after a resize at
// the size of the frame before. A panel is refreshed as a slider window is.
#include <GL/glut.h>

#include <string>
#include <vector>

#include "support.h"

namespace {

// The window refreshed: a slider window, or a panel holding a slider.
class Refresh : public ToolkitTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        parent = makeParent(600, 480);
        if (GetParam()) {
            id = wexoCreatePanel(parent, 10, 250, 200, 20);
            wexoHorizontalSlider(id, 0, 0, 150, 20, 0.3f, nullptr);
        } else {
            id = wexoHorizontalSlider(parent, 10, 250, 200, 20, 0.3f, nullptr);
        }
        glutSetWindow(parent);
        fake::clearCalls();
        fake::clearRedisplays();
    }

    // Draws the slider as GLUT would; the redraws it asks for meanwhile.
    int frame() {
        fake::clearRedisplays();
        fake::deliverDisplay(id);
        return fake::window(id).redisplays;
    }

    void place(int x, int y, int width, int height) const {
        if (GetParam()) {
            wexoPlacePanel(id, x, y, width, height);
        } else {
            wexoPlaceSlider(id, x, y, width, height);
        }
    }

    int parent = 0;
    int id = 0;  // the window
};

TEST_P(Refresh, TheFirstFrameInANewSizeIsFollowedByOneMore) {
    // As created: the buffers have the window's size.
    EXPECT_EQ(frame(), 0);
    struct {
        int width;
        int height;
        int more;  // redraws the first frame then asks for
    } const steps[] = {{550, 20, 1}, {550, 20, 0}, {150, 20, 1}, {150, 30, 1}, {150, 30, 0}};
    for (const auto& step : steps) {
        place(20, 10, step.width, step.height);
        EXPECT_EQ(frame(), step.more) << step.width << "x" << step.height;
        EXPECT_EQ(frame(), 0) << "the frame after it, " << step.width << "x" << step.height;
    }
}

TEST_P(Refresh, ShownOrUncoveredItIsDrawnAnew) {
    struct {
        int state;
        int redraws;
    } const cases[] = {{GLUT_FULLY_RETAINED, 1},
                       {GLUT_PARTIALLY_RETAINED, 1},
                       {GLUT_FULLY_COVERED, 0},
                       {GLUT_HIDDEN, 0}};
    for (const auto& c : cases) {
        fake::clearRedisplays();
        fake::clearCalls();
        fake::deliverWindowStatus(id, c.state);
        EXPECT_EQ(fake::window(id).redisplays, c.redraws) << c.state;
        // Nothing but the request and the parent current again: no value, no
        // report, no drawing yet.
        for (const fake::Call& call : fake::state().calls)
            EXPECT_TRUE(call.name == "glutGetWindow" || call.name == "glutPostRedisplay" ||
                        (call.name == "glutSetWindow" && call.args[0] == parent))
                << call.name;
        EXPECT_EQ(fake::state().current, parent);
    }
}

// freeglut tells the size the X server gave, which may be an older one than
// the layout last asked for: the frame keeps to the slider's own.
TEST_P(Refresh, ItsRealSizeRedrawsItInTheSizeItIsLaidOutFor) {
    place(20, 10, 550, 20);
    fake::clearCalls();
    fake::clearRedisplays();
    fake::deliverReshape(id, 150, 20);
    EXPECT_EQ(fake::window(id).redisplays, 1);
    ASSERT_EQ(fake::calls("glViewport").size(), 1u);
    EXPECT_EQ(fake::calls("glViewport")[0].args, (std::vector<double>{0, 0, 550, 20}));
    EXPECT_EQ(fake::calls("gluOrtho2D")[0].args, (std::vector<double>{0, 550, 0, 20}));
    EXPECT_EQ(fake::calls("glViewport")[0].window, id);
    if (!GetParam()) {
        EXPECT_EQ(record(id)->length, 550);
    }
}

// Until freeglut closes it, the window of a destroyed slider still gets these
// notices; they do nothing and print nothing.
TEST_P(Refresh, TheWindowOfADestroyedSliderStaysQuiet) {
    if (GetParam()) {
        wexoDestroyPanel(id);
    } else {
        wexoDestroySlider(id);
    }
    fake::clearCalls();
    const std::string out = stdoutOf([&] {
        fake::deliverWindowStatus(id, GLUT_FULLY_RETAINED);
        fake::deliverReshape(id, 300, 20);
        fake::deliverDisplay(id);
    });
    EXPECT_EQ(out, "");
    // Nothing but the parent current again after each.
    for (const fake::Call& call : fake::state().calls)
        EXPECT_TRUE(call.name == "glutGetWindow" ||
                    (call.name == "glutSetWindow" && call.args[0] == parent))
            << call.name;
}

INSTANTIATE_TEST_SUITE_P(Kinds, Refresh, ::testing::Bool(), [](const auto& param) {
    return std::string(param.param ? "Panel" : "SliderWindow");
});

}  // namespace
