// SPDX-License-Identifier: MIT
// Creating sliders: the child window, the record, the handlers and the current window.
#include <GL/glut.h>

#include <cstdlib>

#include "support.h"

namespace {

void ignore(float) {}

using Create = int (*)(int, int, int, int, int, float, WexoCallback);

class Creation : public ToolkitTest {};

TEST_F(Creation, DemoSliderResolvesItsWidthFromTheParent) {
    const int parent = makeParent(600, 620);
    const int id = wexoHorizontalSlider(parent, 10, 0, -10, 20, 0.5f, ignore);

    const wexo::Slider* s = record(id);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->vertical, 0);
    EXPECT_EQ(s->parent, parent);
    EXPECT_EQ(s->window, id);
    EXPECT_EQ(s->x, 10);
    EXPECT_EQ(s->y, 0);
    EXPECT_EQ(s->width, -10);
    EXPECT_EQ(s->height, 20);
    EXPECT_EQ(s->length, 580);
    EXPECT_EQ(s->knob, 288);
    EXPECT_EQ(s->highlighted, 0);
    EXPECT_EQ(s->callback, ignore);
    // The child gets its real place and size at once, never a negative size.
    const fake::Window& child = fake::window(id);
    EXPECT_EQ(child.parent, parent);
    EXPECT_EQ(child.x, 10);
    EXPECT_EQ(child.y, 0);
    EXPECT_EQ(child.width, 580);
    EXPECT_EQ(child.height, 20);
    // A length taken from the parent leaves the parent current.
    EXPECT_EQ(fake::state().current, parent);
}

TEST_F(Creation, WithAPositiveWidthLeavesTheChildCurrent) {
    const int parent = makeParent(600, 620);
    const int id = wexoHorizontalSlider(parent, 10, 0, 100, 20, 0.5f, ignore);
    EXPECT_EQ(record(id)->length, 100);
    EXPECT_EQ(record(id)->knob, 48);
    EXPECT_EQ(fake::state().current, id);
    // No parent size is needed, so the parent is never asked.
    EXPECT_TRUE(fake::calls("glutGet").empty());
}

TEST_F(Creation, InstallsItsHandlersAndStateOnTheChildInOrder) {
    const int parent = makeParent(600, 620);
    fake::clearCalls();
    const int id = wexoHorizontalSlider(parent, 10, 0, 100, 20, 0.5f, ignore);
    const std::vector<std::string> expected = {
        "glutCreateSubWindow",   "glutDisplayFunc", "glutMouseFunc", "glutMotionFunc",
        "glutPassiveMotionFunc", "glDisable",       "glDisable"};
    EXPECT_EQ(fake::callNames(), expected);
    for (const fake::Call& c : fake::state().calls) {
        if (c.name != "glutCreateSubWindow") {
            EXPECT_EQ(c.window, id) << c.name;
        }
    }
    const auto disabled = fake::calls("glDisable");
    EXPECT_EQ(disabled[0].args[0], GL_LIGHTING);
    EXPECT_EQ(disabled[1].args[0], GL_DEPTH_TEST);
    const fake::Window& child = fake::window(id);
    EXPECT_NE(child.display, nullptr);
    EXPECT_NE(child.mouse, nullptr);
    EXPECT_NE(child.motion, nullptr);
    EXPECT_NE(child.passive, nullptr);
    EXPECT_EQ(child.reshape, nullptr);
    // Creation neither redraws nor reports.
    EXPECT_TRUE(fake::calls("glutPostRedisplay").empty());
}

TEST_F(Creation, VerticalSliderTakesItsLengthFromTheHeight) {
    const int parent = makeParent(400, 300);
    const int down = wexoVerticalSlider(parent, -1, 10, 20, -10, 0.0f, ignore);
    EXPECT_EQ(record(down)->vertical, 1);
    EXPECT_EQ(record(down)->length, 280);
    EXPECT_EQ(record(down)->knob, 23);
    EXPECT_EQ(fake::state().current, parent);
    EXPECT_EQ(fake::window(down).x, 380);
    EXPECT_EQ(fake::window(down).height, 280);

    const int fixed = wexoVerticalSlider(parent, 0, 0, -5, 100, 1.0f, ignore);
    EXPECT_EQ(record(fixed)->length, 100);
    EXPECT_EQ(record(fixed)->knob, 74);
    // Only the size along the axis decides which window is left current.
    EXPECT_EQ(fake::state().current, fixed);
}

TEST_F(Creation, OutOfRangeValuesAreClamped) {
    const int parent = makeParent(600, 620);
    EXPECT_EQ(record(wexoHorizontalSlider(parent, 0, 0, 100, 20, 1.5f, ignore))->knob, 74);
    EXPECT_EQ(record(wexoHorizontalSlider(parent, 0, 0, 100, 20, -0.2f, ignore))->knob, 23);
}

TEST_F(Creation, NewestRecordHeadsTheRegistry) {
    const int parent = makeParent(600, 620);
    const int first = wexoHorizontalSlider(parent, 0, 0, 100, 20, 0.5f, ignore);
    const int second = wexoVerticalSlider(parent, 0, 0, 20, 100, 0.5f, ignore);
    ASSERT_NE(wexo::sliderList, nullptr);
    EXPECT_EQ(wexo::sliderList->window, second);
    ASSERT_NE(wexo::sliderList->next, nullptr);
    EXPECT_EQ(wexo::sliderList->next->window, first);
    EXPECT_EQ(wexo::sliderList->next->next, nullptr);
}

struct TinyCase {
    int parentWidth;
    int parentHeight;
    int x, y, width, height;
};

class TinyParent : public ToolkitTest, public ::testing::WithParamInterface<TinyCase> {};

TEST_P(TinyParent, NeverAsksForASizeBelowOne) {
    const TinyCase& c = GetParam();
    const int parent = makeParent(c.parentWidth, c.parentHeight);
    for (Create create : {Create{wexoHorizontalSlider}, Create{wexoVerticalSlider}}) {
        const int id = create(parent, c.x, c.y, c.width, c.height, 0.5f, ignore);
        EXPECT_GE(fake::window(id).width, 1);
        EXPECT_GE(fake::window(id).height, 1);
        EXPECT_GE(record(id)->length, 1);
    }
    // The teardown fails if a call would have been refused.
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TinyParent,
    ::testing::Values(TinyCase{600, 620, 10, 0, 0, 0}, TinyCase{15, 15, 10, 10, -10, -10},
                      TinyCase{0, 0, -1, -1, -10, -10}, TinyCase{1, 1, 10, 0, -10, 20},
                      TinyCase{600, 620, 0, 0, 1000000, 1000000},
                      TinyCase{600, 620, -2000000000, -2000000000, -2000000000, -2000000000}));

TEST_F(Creation, AllocationFailureCreatesNothing) {
    const int parent = makeParent(600, 620);
    wexo::allocateRecord = [](std::size_t, std::size_t) -> void* { return nullptr; };
    const int id = wexoHorizontalSlider(parent, 10, 0, -10, 20, 0.5f, ignore);
    wexo::allocateRecord = std::calloc;
    EXPECT_EQ(id, 0);
    EXPECT_EQ(wexo::sliderList, nullptr);
    EXPECT_TRUE(fake::calls("glutCreateSubWindow").empty());
    // A later layout pass has nothing to lay out.
    fake::clearCalls();
    wexoReshape(600, 620);
    EXPECT_TRUE(fake::state().calls.empty());
}

}  // namespace
