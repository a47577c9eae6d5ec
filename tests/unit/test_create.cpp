// SPDX-License-Identifier: MIT
// Creating sliders: the child window, the record, the handlers and the current window.
#include <GL/glut.h>
// After glut.h, which defines what it needs.
#include <GL/freeglut_ext.h>

#include <cmath>
#include <cstdlib>

#include "support.h"

namespace {

// Does nothing with the value: these tests need only a callback to pass, and its address lets one
// of them check that the record keeps the pointer it was given.
void ignore(float) {}

using Create = int (*)(int, int, int, int, int, float, WexoCallback);

class Creation : public ToolkitTest {};

TEST_F(Creation, DemoSliderResolvesItsWidthFromTheParent) {
    const int parent = makeParent(600, 620);
    const int id = wexoHorizontalSlider(parent, 10, 0, -10, 20, 0.5f, ignore);

    const wexo::Slider* s = record(id);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->vertical, 0);
    EXPECT_EQ(s->host->parent, parent);
    EXPECT_EQ(s->id, id);
    EXPECT_EQ(s->given.x, 10);
    EXPECT_EQ(s->given.y, 0);
    EXPECT_EQ(s->given.width, -10);
    EXPECT_EQ(s->given.height, 20);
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
    // As glutCreateSubWindow does, whatever the placement.
    EXPECT_EQ(fake::state().current, id);
    // The value is the client's, not the knob's rounding of it.
    EXPECT_EQ(s->value, 0.5f);
}

TEST_F(Creation, WithAPositiveWidthLeavesTheChildCurrent) {
    const int parent = makeParent(600, 620);
    const int id = wexoHorizontalSlider(parent, 10, 0, 100, 20, 0.5f, ignore);
    EXPECT_EQ(record(id)->length, 100);
    EXPECT_EQ(record(id)->knob, 48);
    EXPECT_EQ(fake::state().current, id);
    // No parent size is needed, so the parent is never asked.
    for (const fake::Call& c : fake::calls("glutGet")) EXPECT_EQ(c.args[0], GLUT_INIT_STATE);
}

TEST_F(Creation, InstallsItsHandlersAndStateOnTheChildInOrder) {
    const int parent = makeParent(600, 620);
    fake::clearCalls();
    const int id = wexoHorizontalSlider(parent, 10, 0, 100, 20, 0.5f, ignore);
    const std::vector<std::string> expected = {
        "glutGet",         "glutGetWindow",        "glutCreateSubWindow",   "glutDisplayFunc",
        "glutMouseFunc",   "glutMotionFunc",       "glutPassiveMotionFunc", "glutEntryFunc",
        "glutReshapeFunc", "glutWindowStatusFunc", "glutCloseFunc",         "glDisable",
        "glDisable",       "glViewport",           "glMatrixMode",          "glLoadIdentity",
        "gluOrtho2D",      "glMatrixMode",         "glLoadIdentity"};
    EXPECT_EQ(fake::callNames(), expected);
    EXPECT_EQ(fake::state().calls[0].args[0], GLUT_INIT_STATE);
    for (const fake::Call& c : fake::state().calls) {
        if (c.name != "glutCreateSubWindow" && c.name != "glutGetWindow" && c.name != "glutGet") {
            EXPECT_EQ(c.window, id) << c.name;
        }
    }
    // Pixel units from the first frame, before any layout pass.
    EXPECT_EQ(fake::calls("glViewport")[0].args, (std::vector<double>{0, 0, 100, 20}));
    EXPECT_EQ(fake::calls("gluOrtho2D")[0].args, (std::vector<double>{0, 100, 0, 20}));
    const auto disabled = fake::calls("glDisable");
    EXPECT_EQ(disabled[0].args[0], GL_LIGHTING);
    EXPECT_EQ(disabled[1].args[0], GL_DEPTH_TEST);
    const fake::Window& child = fake::window(id);
    EXPECT_NE(child.display, nullptr);
    EXPECT_NE(child.mouse, nullptr);
    EXPECT_NE(child.motion, nullptr);
    EXPECT_NE(child.passive, nullptr);
    EXPECT_NE(child.close, nullptr);
    EXPECT_NE(child.reshape, nullptr);
    EXPECT_NE(child.status, nullptr);
    EXPECT_EQ(child.special, nullptr);
    // Creation neither redraws nor reports.
    EXPECT_TRUE(fake::calls("glutPostRedisplay").empty());
}

// For a vertical slider the height sets the length: 300 - 10 - 10 = 280 for the first one. The
// second has a negative width but a positive height, so its length stays 100 whatever the parent's
// size.
TEST_F(Creation, VerticalSliderTakesItsLengthFromTheHeight) {
    const int parent = makeParent(400, 300);
    const int down = wexoVerticalSlider(parent, -1, 10, 20, -10, 0.0f, ignore);
    EXPECT_EQ(record(down)->vertical, 1);
    EXPECT_EQ(record(down)->length, 280);
    EXPECT_EQ(record(down)->knob, 23);
    EXPECT_EQ(fake::state().current, down);
    // A negative position counts from the far edge, and -1 puts the slider flush against it: 400 -
    // 20 = 380.
    EXPECT_EQ(fake::window(down).x, 380);
    EXPECT_EQ(fake::window(down).height, 280);

    const int fixed = wexoVerticalSlider(parent, 0, 0, -5, 100, 1.0f, ignore);
    EXPECT_EQ(record(fixed)->length, 100);
    EXPECT_EQ(record(fixed)->knob, 74);
    EXPECT_EQ(fake::state().current, fixed);
}

// Both the stored value and the knob must be clamped. NAN needs its own row, since it compares
// false with either bound and could pass through a plain pair of range checks; it is expected to
// become 0.
TEST_F(Creation, OutOfRangeValuesAreClamped) {
    const int parent = makeParent(600, 620);
    struct {
        float given;
        float kept;
        int knob;
    } const cases[] = {{1.5f, 1.0f, 74},
                       {-0.2f, 0.0f, 23},
                       {NAN, 0.0f, 23},
                       {INFINITY, 1.0f, 74},
                       {-INFINITY, 0.0f, 23}};
    for (const auto& c : cases) {
        const int id = wexoHorizontalSlider(parent, 0, 0, 100, 20, c.given, ignore);
        EXPECT_EQ(record(id)->knob, c.knob) << c.given;
        EXPECT_EQ(wexoSliderValue(id), c.kept) << c.given;
    }
}

// Refusal must leave no trace: the result is 0, the registry stays empty and the window that was
// current remains so. The second window is there to make that last check mean something, as it
// differs from both the real parent and the bad id.
TEST_F(Creation, InAParentThatIsNoWindowKeepsNothing) {
    const int parent = makeParent(600, 620);
    const int other = glutCreateWindow("other");
    for (Create create : {Create{wexoHorizontalSlider}, Create{wexoVerticalSlider}}) {
        // Negative placement asks the parent for its size; a positive one does not.
        EXPECT_EQ(create(parent + 100, 10, 0, -10, 20, 0.5f, ignore), 0);
        EXPECT_EQ(create(parent + 100, 10, 0, 100, 20, 0.5f, ignore), 0);
    }
    EXPECT_EQ(wexo::sliderList, nullptr);
    EXPECT_EQ(fake::state().current, other);
    // The real parent's layout is not disturbed by what was refused.
    glutSetWindow(parent);
    wexoReshape(600, 620);
    // The log is not cleared in this test, so this covers the refused creations as well as the
    // layout pass.
    EXPECT_TRUE(fake::calls("glutReshapeWindow").empty());
    EXPECT_EQ(fake::window(parent).width, 600);
}

int createPanelIn(int parent, int x, int y, int width, int height, float, WexoCallback) {
    return wexoCreatePanel(parent, x, y, width, height);
}

// A panel or slider window the program destroyed stays a window until
// freeglut closes it at the end of a later turn; nothing is made in it.
TEST_F(Creation, InAPanelOrSliderWindowOnItsWayOutCreatesNothing) {
    for (bool panel : {true, false}) {
        SCOPED_TRACE(panel ? "panel" : "slider window");
        const int parent = makeParent(600, 620);
        const int gone = panel ? wexoCreatePanel(parent, 0, 0, 300, 300)
                               : wexoHorizontalSlider(parent, 0, 0, 300, 20, 0.5f, ignore);
        ASSERT_EQ(panel ? wexoDestroyPanel(gone) : wexoDestroySlider(gone), 0);
        fake::clearCalls();
        ASSERT_TRUE(wexo::_wexoIsEnding(gone));
        for (int turn = 0; turn < 10 && wexo::_wexoIsEnding(gone); turn++) {
            ASSERT_TRUE(fake::exists(gone)) << "turn " << turn;
            for (Create create : {Create{wexoHorizontalSlider}, Create{wexoVerticalSlider},
                                  Create{createPanelIn}}) {
                EXPECT_EQ(create(gone, 10, 10, 100, 20, 0.5f, ignore), 0) << "turn " << turn;
                EXPECT_EQ(create(gone, 10, 10, -10, 20, 0.5f, ignore), 0) << "turn " << turn;
            }
            EXPECT_TRUE(fake::calls("glutCreateSubWindow").empty()) << "turn " << turn;
            fake::advance(1);
        }
        EXPECT_FALSE(wexo::_wexoIsEnding(gone));
        EXPECT_FALSE(fake::exists(gone));
        // The parent itself still takes them.
        EXPECT_NE(wexoHorizontalSlider(parent, 0, 0, 100, 20, 0.5f, ignore), 0);
    }
}

TEST_F(Creation, NewestRecordHeadsTheRegistry) {
    const int parent = makeParent(600, 620);
    const int first = wexoHorizontalSlider(parent, 0, 0, 100, 20, 0.5f, ignore);
    const int second = wexoVerticalSlider(parent, 0, 0, 20, 100, 0.5f, ignore);
    ASSERT_NE(wexo::sliderList, nullptr);
    EXPECT_EQ(wexo::sliderList->id, second);
    ASSERT_NE(wexo::sliderList->next, nullptr);
    EXPECT_EQ(wexo::sliderList->next->id, first);
    EXPECT_EQ(wexo::sliderList->next->next, nullptr);
}

struct TinyCase {
    int parentWidth;
    int parentHeight;
    int x, y, width, height;
};

class TinyParent : public ToolkitTest, public ::testing::WithParamInterface<TinyCase> {};

// X refuses windows with a zero or negative size, so both dimensions and the record's length must
// be held at 1 or more even when the placement leaves no room.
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

// In the 15x15 parent, 15 - 10 - 10 = -5 has to become 1. In the last case x and width add up to
// -4000000000, which a 32-bit int cannot hold, so the placement arithmetic must cope with sums
// outside that range.
INSTANTIATE_TEST_SUITE_P(
    Cases, TinyParent,
    ::testing::Values(TinyCase{600, 620, 10, 0, 0, 0}, TinyCase{15, 15, 10, 10, -10, -10},
                      TinyCase{0, 0, -1, -1, -10, -10}, TinyCase{1, 1, 10, 0, -10, 20},
                      TinyCase{600, 620, 0, 0, 1000000, 1000000},
                      TinyCase{600, 620, -2000000000, -2000000000, -2000000000, -2000000000}));

TEST_F(Creation, AllocationFailureCreatesNothing) {
    const int parent = makeParent(600, 620);
    // The allocator is a replaceable function pointer, and the fixture does not reset it. It is
    // put back straight after the call, before any check, so that later tests allocate normally.
    wexo::allocateRecord = [](std::size_t, std::size_t) -> void* { return nullptr; };
    const int id = wexoHorizontalSlider(parent, 10, 0, -10, 20, 0.5f, ignore);
    wexo::allocateRecord = std::calloc;
    EXPECT_EQ(id, 0);
    EXPECT_EQ(wexo::sliderList, nullptr);
    // The record has to be allocated before the child window is created; in the other order a
    // failure would leave behind a window with no record.
    EXPECT_TRUE(fake::calls("glutCreateSubWindow").empty());
    // A later layout pass has nothing to lay out.
    fake::clearCalls();
    glutSetWindow(parent);
    wexoReshape(600, 620);
    EXPECT_TRUE(fake::calls("glutPositionWindow").empty());
    EXPECT_TRUE(fake::calls("glutReshapeWindow").empty());
    EXPECT_EQ(fake::state().current, parent);
}

}  // namespace
