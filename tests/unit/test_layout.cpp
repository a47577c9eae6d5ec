// SPDX-License-Identifier: MIT
// The layout pass and the lookup.
#include <GL/glut.h>

#include "support.h"

namespace {

void ignore(float) {}

class Layout : public ToolkitTest {
protected:
    // A parent as it is after GLUT resized it.
    static void resizeParent(int parent, int width, int height) {
        fake::window(parent).width = width;
        fake::window(parent).height = height;
    }
};

TEST_F(Layout, PlacesSizesAndProjectsTheDemoSlider) {
    const int parent = makeParent(600, 620);
    const int id = wexoHorizontalSlider(parent, 10, 0, -10, 20, 0.5f, ignore);
    fake::clearCalls();
    wexoReshape(600, 620);

    const fake::Window& child = fake::window(id);
    EXPECT_EQ(child.x, 10);
    EXPECT_EQ(child.y, 0);
    EXPECT_EQ(child.width, 580);
    EXPECT_EQ(child.height, 20);
    EXPECT_EQ(record(id)->length, 580);
    // 265/531 narrowed to float lies just below it.
    EXPECT_EQ(record(id)->knob, 287);

    // Only the width is counted from the parent's edge, so only it is asked for.
    const std::vector<std::string> expected = {
        "glutSetWindow",     "glutGet",      "glutSetWindow",  "glutPositionWindow",
        "glutReshapeWindow", "glViewport",   "glMatrixMode",   "glLoadIdentity",
        "gluOrtho2D",        "glMatrixMode", "glLoadIdentity", "glutPostRedisplay"};
    EXPECT_EQ(fake::callNames(), expected);
    const auto& calls = fake::state().calls;
    EXPECT_EQ(calls[0].args[0], parent);
    EXPECT_EQ(calls[1].window, parent);
    EXPECT_EQ(calls[1].args[0], GLUT_WINDOW_WIDTH);
    EXPECT_EQ(calls[2].args[0], id);
    for (std::size_t i = 3; i < calls.size(); i++) EXPECT_EQ(calls[i].window, id) << calls[i].name;
    EXPECT_EQ(calls[5].args, (std::vector<double>{0, 0, 580, 20}));
    EXPECT_EQ(calls[6].args[0], GL_PROJECTION);
    EXPECT_EQ(calls[8].args, (std::vector<double>{0, 580, 0, 20}));
    EXPECT_EQ(calls[9].args[0], GL_MODELVIEW);
    // The pass leaves the slider's window current.
    EXPECT_EQ(fake::state().current, id);
}

TEST_F(Layout, RepeatedPassesDriftOnlyInsideTheTravel) {
    const int parent = makeParent(600, 620);
    const int mid = wexoHorizontalSlider(parent, 10, 0, -10, 20, 0.5f, ignore);
    const int low = wexoHorizontalSlider(parent, 10, 30, -10, 20, 0.0f, ignore);
    const int high = wexoHorizontalSlider(parent, 10, 60, -10, 20, 1.0f, ignore);
    wexoReshape(600, 620);
    wexoReshape(600, 620);
    EXPECT_EQ(record(mid)->knob, 286);
    EXPECT_EQ(record(low)->knob, 23);
    EXPECT_EQ(record(high)->knob, 554);
}

TEST_F(Layout, CarriesTheValueOverToTheNewLength) {
    const int parent = makeParent(600, 620);
    const int id = wexoHorizontalSlider(parent, 10, 0, -10, 20, 1.0f, ignore);
    resizeParent(parent, 800, 620);
    wexoReshape(800, 620);
    EXPECT_EQ(fake::window(id).width, 780);
    EXPECT_EQ(record(id)->length, 780);
    EXPECT_EQ(record(id)->knob, 754);
}

struct PlaceCase {
    int x, y, width, height;
    int wantX, wantY, wantWidth, wantHeight;
};

class Placement : public Layout, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(Placement, ResolvesNegativeValuesFromTheFarEdges) {
    const PlaceCase& c = GetParam();
    const int parent = makeParent(600, 400);
    const int id = wexoHorizontalSlider(parent, c.x, c.y, c.width, c.height, 0.5f, ignore);
    wexoReshape(600, 400);
    const fake::Window& child = fake::window(id);
    EXPECT_EQ(child.x, c.wantX);
    EXPECT_EQ(child.y, c.wantY);
    EXPECT_EQ(child.width, c.wantWidth);
    EXPECT_EQ(child.height, c.wantHeight);
    EXPECT_EQ(record(id)->length, c.wantWidth);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Placement,
    ::testing::Values(PlaceCase{-1, 0, 100, 20, 500, 0, 100, 20},   // right edge on the parent's
                      PlaceCase{-10, 0, 100, 20, 491, 0, 100, 20},  // 9 pixels short of it
                      PlaceCase{10, 0, -10, 20, 10, 0, 580, 20},    // 10 short of the right edge
                      PlaceCase{-10, 0, -10, 20, 601, 0, 600, 20},  // both negative
                      PlaceCase{0, -1, 100, 20, 0, 380, 100, 20},   // bottom edge on the parent's
                      PlaceCase{0, 10, 100, -10, 0, 10, 100, 380},  // 10 short of the bottom
                      PlaceCase{0, -10, 100, -10, 0, 401, 100, 400}));

TEST_F(Layout, NewestSliderFirstAndOldestLeftCurrent) {
    const int parent = makeParent(600, 620);
    const int older = wexoHorizontalSlider(parent, 10, 0, -10, 20, 0.5f, ignore);
    const int newer = wexoVerticalSlider(parent, -1, 30, 20, -10, 0.5f, ignore);
    fake::clearCalls();
    wexoReshape(600, 620);
    const auto reshaped = fake::calls("glutReshapeWindow");
    ASSERT_EQ(reshaped.size(), 2u);
    EXPECT_EQ(reshaped[0].window, newer);
    EXPECT_EQ(reshaped[1].window, older);
    EXPECT_EQ(reshaped[0].args, (std::vector<double>{20, 580}));
    EXPECT_EQ(fake::state().current, older);
    EXPECT_EQ(record(newer)->length, 580);
}

TEST_F(Layout, SizesComeFromEachSlidersOwnParent) {
    const int big = makeParent(800, 600);
    const int small = makeParent(200, 100);
    const int inBig = wexoHorizontalSlider(big, 10, 0, -10, 20, 0.5f, ignore);
    const int inSmall = wexoHorizontalSlider(small, 10, 0, -10, 20, 0.5f, ignore);
    wexoReshape(800, 600);
    EXPECT_EQ(fake::window(inBig).width, 780);
    // Laid out all the same, with its own parent's width.
    EXPECT_EQ(fake::window(inSmall).width, 180);
}

TEST_F(Layout, RequestsARedrawOfEverySliderWindow) {
    const int parent = makeParent(600, 620);
    const int a = wexoHorizontalSlider(parent, 10, 0, -10, 20, 0.5f, ignore);
    const int b = wexoHorizontalSlider(parent, 10, 30, -10, 20, 0.5f, ignore);
    fake::clearRedisplays();
    // Same size: the windows keep their size but the knobs move.
    wexoReshape(600, 620);
    EXPECT_EQ(fake::window(a).redisplays, 1);
    EXPECT_EQ(fake::window(b).redisplays, 1);
    EXPECT_EQ(fake::window(parent).redisplays, 0);
}

TEST_F(Layout, EmptyRegistryDoesNothing) {
    const int parent = makeParent(600, 620);
    fake::clearCalls();
    wexoReshape(600, 620);
    EXPECT_TRUE(fake::state().calls.empty());
    EXPECT_EQ(fake::state().current, parent);
}

struct SmallCase {
    int width;
    int height;
};

class SmallParent : public Layout, public ::testing::WithParamInterface<SmallCase> {};

TEST_P(SmallParent, KeepsEverySizeTakeableAndTheKnobClamped) {
    const int parent = makeParent(600, 620);
    const int h = wexoHorizontalSlider(parent, 10, 0, -10, 20, 0.5f, ignore);
    const int v = wexoVerticalSlider(parent, -1, -1, 20, -30, 0.5f, ignore);
    const auto [width, height] = GetParam();
    resizeParent(parent, width, height);
    wexoReshape(width, height);
    for (int id : {h, v}) {
        const wexo::Slider* s = record(id);
        EXPECT_GE(fake::window(id).width, 1);
        EXPECT_GE(fake::window(id).height, 1);
        EXPECT_EQ(s->length, s->vertical ? fake::window(id).height : fake::window(id).width);
        const double value = wexo::_wexoSliderValue(s);
        EXPECT_GE(value, 0.0);
        EXPECT_LE(value, 1.0);
        if (s->length > 49) {
            EXPECT_GE(s->knob, 23);
            EXPECT_LE(s->knob, s->length - 26);
        }
    }
    // And back: the slider works at full size again.
    resizeParent(parent, 600, 620);
    wexoReshape(600, 620);
    EXPECT_EQ(fake::window(h).width, 580);
    EXPECT_GE(record(h)->knob, 23);
    EXPECT_LE(record(h)->knob, 554);
}

INSTANTIATE_TEST_SUITE_P(Cases, SmallParent,
                         ::testing::Values(SmallCase{1, 1}, SmallCase{10, 10}, SmallCase{20, 20},
                                           SmallCase{59, 100}, SmallCase{69, 100}, SmallCase{0, 0},
                                           SmallCase{-50, -50}, SmallCase{32767, 32767}));

class Lookup : public ToolkitTest {};

TEST_F(Lookup, FindsTheRecordOfTheCurrentWindow) {
    const int parent = makeParent(600, 620);
    const int a = wexoHorizontalSlider(parent, 10, 0, 100, 20, 0.5f, ignore);
    const int b = wexoHorizontalSlider(parent, 10, 30, 100, 20, 0.5f, ignore);
    glutSetWindow(a);
    std::string out = stdoutOf([&] { EXPECT_EQ(wexo::_wexoCurrentSlider(), record(a)); });
    EXPECT_EQ(out, "");
    glutSetWindow(b);
    EXPECT_EQ(wexo::_wexoCurrentSlider(), record(b));
}

TEST_F(Lookup, PrintsItsLineWhenNoRecordMatches) {
    // With an empty registry, and from a window that has no slider.
    std::string out = stdoutOf([] { EXPECT_EQ(wexo::_wexoCurrentSlider(), nullptr); });
    EXPECT_EQ(out, "wexo: _wexoCurrentSlider() failed!\n");
    const int parent = makeParent(600, 620);
    wexoHorizontalSlider(parent, 10, 0, 100, 20, 0.5f, ignore);
    glutSetWindow(parent);
    out = stdoutOf([] { EXPECT_EQ(wexo::_wexoCurrentSlider(), nullptr); });
    EXPECT_EQ(out, "wexo: _wexoCurrentSlider() failed!\n");
}

}  // namespace
