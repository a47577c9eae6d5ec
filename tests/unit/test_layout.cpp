// SPDX-License-Identifier: MIT
// The layout pass and the lookup.
#include <GL/glut.h>

#include "support.h"

namespace {

// Sliders are created with a callback throughout these tests, but the value it gets is of no
// interest here, so it drops it.
void ignore(float) {}

// Adds the parent's side of a resize to the shared fixture. The tests drive layout through it and
// then read back the child windows and the slider records.
class Layout : public ToolkitTest {
protected:
    // What a parent's reshape handler does: GLUT has resized the parent and
    // made it current, and the handler forwards the size.
    static void reshape(int parent, int width, int height) {
        // The fake has no window manager, so the parent's new size is written by hand before the
        // pass runs.
        fake::window(parent).width = width;
        fake::window(parent).height = height;
        // wexoReshape takes no window id. It lays out the sliders of whichever window is current,
        // so the parent must be current first.
        glutSetWindow(parent);
        wexoReshape(width, height);
    }
};

TEST_F(Layout, PlacesSizesAndProjectsTheDemoSlider) {
    const int parent = makeParent(600, 620);
    // A width of -10 means the slider ends 10 pixels short of the parent's right edge: 600 - 10 -
    // 10 = 580.
    const int id = wexoHorizontalSlider(parent, 10, 0, -10, 20, 0.5f, ignore);
    glutSetWindow(parent);
    // Creating the slider makes toolkit calls of its own. They are dropped here so that the log
    // below holds the one layout pass and nothing else.
    fake::clearCalls();
    wexoReshape(600, 620);

    const fake::Window& child = fake::window(id);
    EXPECT_EQ(child.x, 10);
    EXPECT_EQ(child.y, 0);
    EXPECT_EQ(child.width, 580);
    EXPECT_EQ(child.height, 20);
    EXPECT_EQ(record(id)->length, 580);
    // The length did not change, so neither does the knob.
    EXPECT_EQ(record(id)->knob, 288);

    // The sizes come from the pass's arguments; the parent is never asked.
    const std::vector<std::string> expected = {
        "glutGetWindow",     "glutGetWindow", "glutSetWindow",  "glutPositionWindow",
        "glutReshapeWindow", "glViewport",    "glMatrixMode",   "glLoadIdentity",
        "gluOrtho2D",        "glMatrixMode",  "glLoadIdentity", "glutPostRedisplay",
        "glutGetWindow",     "glutSetWindow"};
    // The whole sequence is compared, so an added, dropped or reordered call fails here. The
    // indexes used below refer to this list and must move with it.
    EXPECT_EQ(fake::callNames(), expected);
    const auto& calls = fake::state().calls;
    // Call 2 makes the child current. The viewport, matrix and redisplay calls after it act on the
    // current window, so a wrong id here would send them elsewhere.
    EXPECT_EQ(calls[2].args[0], id);
    // Calls 3 to 11 are the ones that change the child, from glutPositionWindow to
    // glutPostRedisplay.
    for (std::size_t i = 3; i < 12; i++) EXPECT_EQ(calls[i].window, id) << calls[i].name;
    EXPECT_EQ(calls[3].args, (std::vector<double>{10, 0}));
    EXPECT_EQ(calls[5].args, (std::vector<double>{0, 0, 580, 20}));
    EXPECT_EQ(calls[6].args[0], GL_PROJECTION);
    // The projection spans the same 580 by 20 as the viewport, so one drawing unit is one pixel.
    EXPECT_EQ(calls[8].args, (std::vector<double>{0, 580, 0, 20}));
    // The pass goes back to the modelview matrix last, so that later drawing code doesn't change
    // the projection by accident.
    EXPECT_EQ(calls[9].args[0], GL_MODELVIEW);
    // The parent's reshape handler goes on with its own window current.
    EXPECT_EQ(fake::state().current, parent);
}

TEST_F(Layout, SameSizePassesKeepEveryKnob) {
    const int parent = makeParent(600, 620);
    const int mid = wexoHorizontalSlider(parent, 10, 0, -10, 20, 0.5f, ignore);
    // Values 0 and 1 put the knob at the two ends of its travel, 23 and 580 - 26 = 554, where a
    // rounding drift would show up as a step outside or inside.
    const int low = wexoHorizontalSlider(parent, 10, 30, -10, 20, 0.0f, ignore);
    const int high = wexoHorizontalSlider(parent, 10, 60, -10, 20, 1.0f, ignore);
    // Several passes are needed because a knob recomputed from its own rounded position could lose
    // a pixel each time, and a single pass might hide that.
    for (int pass = 0; pass < 5; pass++) reshape(parent, 600, 620);
    EXPECT_EQ(record(mid)->knob, 288);
    EXPECT_EQ(record(low)->knob, 23);
    EXPECT_EQ(record(high)->knob, 554);
    // 288 alone would read back as 265/531, about 0.499, so an exact 0.5 shows that the value was
    // not taken from the knob.
    EXPECT_EQ(wexoSliderValue(mid), 0.5f);
}

TEST_F(Layout, CarriesTheValueOverToTheNewLength) {
    const int parent = makeParent(600, 620);
    const int id = wexoHorizontalSlider(parent, 10, 0, -10, 20, 1.0f, ignore);
    // The new length is 800 - 20 = 780, and a value of 1 has to follow the far end of the travel
    // to 780 - 26 = 754.
    reshape(parent, 800, 620);
    EXPECT_EQ(fake::window(id).width, 780);
    EXPECT_EQ(record(id)->length, 780);
    EXPECT_EQ(record(id)->knob, 754);
}

// Every knob a user can leave, at every length on the way, comes back after
// any round of resizes: the value is kept, not taken again from the knob.
TEST_F(Layout, ResizeCyclesGiveBackTheKnobAndTheValueExactly) {
    const int parent = makeParent(400, 300);
    const int id = wexoHorizontalSlider(parent, 10, 0, -10, 20, 0.5f, ignore);
    // The pointer is held across all the resizes below, which relies on a layout pass updating the
    // record in place.
    wexo::Slider* s = record(id);
    // The widths include ones too small to leave the knob any travel (60 and 1), a one-pixel
    // change either way, and a very large one. The list must end at 400, the starting width,
    // because the knob is compared at the starting length.
    const int widths[] = {270, 400, 60, 1, 401, 32767, 399, 400};
    // At a parent width of 400 the slider is 380 long, so this walks the knobs from 23 to 354.
    for (int knob = 23; knob <= s->length - 26; knob++) {
        // As a drag that began on a value from the knob would leave it.
        wexo::interaction.dragFromOnKnob = true;
        wexo::_wexoDragTo(s, knob);
        const float value = wexoSliderValue(id);
        for (int width : widths) reshape(parent, width, 300);
        // ASSERT stops at the first knob that fails, since the next rounds would only repeat the
        // message hundreds of times.
        ASSERT_EQ(s->knob, knob);
        ASSERT_EQ(wexoSliderValue(id), value);
    }
}

TEST_F(Layout, ATooShortSliderKeepsItsValueForWhenItGrows) {
    const int parent = makeParent(600, 620);
    // The value is an arbitrary one that no whole knob position stands for exactly, so it can only
    // survive if it is stored.
    const int id = wexoHorizontalSlider(parent, 10, 0, -10, 20, 0.634441f, ignore);
    const int knob = record(id)->knob;
    // A parent width of 60 leaves 60 - 20 = 40 pixels, less than the 49 the knob needs at its
    // ends, so there is no travel from which a value could be read.
    reshape(parent, 60, 620);
    EXPECT_EQ(record(id)->length, 40);
    EXPECT_EQ(wexoSliderValue(id), 0.634441f);
    reshape(parent, 600, 620);
    EXPECT_EQ(record(id)->knob, knob);
    EXPECT_EQ(wexoSliderValue(id), 0.634441f);
}

// One placement: the four numbers as the client gives them, then the rectangle they must resolve
// to in a parent of 600 by 400.
struct PlaceCase {
    int x, y, width, height;
    int wantX, wantY, wantWidth, wantHeight;
};

class Placement : public Layout, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(Placement, ResolvesNegativeValuesFromTheFarEdges) {
    const PlaceCase& c = GetParam();
    const int parent = makeParent(600, 400);
    const int id = wexoHorizontalSlider(parent, c.x, c.y, c.width, c.height, 0.5f, ignore);
    // The size is the one the parent already has, so the pass must agree with the placement rule
    // rather than scale an earlier result.
    reshape(parent, 600, 400);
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
                      // Both pairs negative: as big as the parent, beyond its corner.
                      PlaceCase{-1, -1, -1, -1, 601, 401, 600, 400},
                      PlaceCase{0, -1, 100, 20, 0, 380, 100, 20},   // bottom edge on the parent's
                      PlaceCase{0, 10, 100, -10, 0, 10, 100, 380},  // 10 short of the bottom
                      PlaceCase{0, -10, 100, -10, 0, 401, 100, 400}));

TEST_F(Layout, NewestSliderFirstAndTheCallersWindowLeftCurrent) {
    const int parent = makeParent(600, 620);
    const int older = wexoHorizontalSlider(parent, 10, 0, -10, 20, 0.5f, ignore);
    // For a vertical slider the length is the height: 620 - 30 - 10 = 580.
    const int newer = wexoVerticalSlider(parent, -1, 30, 20, -10, 0.5f, ignore);
    fake::clearCalls();
    reshape(parent, 600, 620);
    const auto reshaped = fake::calls("glutReshapeWindow");
    // The size is asserted before indexing, because reading past the end of a shorter list would
    // crash the run.
    ASSERT_EQ(reshaped.size(), 2u);
    // New records go to the front of the list and the pass walks it from there, which is why
    // creation order comes out reversed.
    EXPECT_EQ(reshaped[0].window, newer);
    EXPECT_EQ(reshaped[1].window, older);
    EXPECT_EQ(reshaped[0].args, (std::vector<double>{20, 580}));
    EXPECT_EQ(fake::state().current, parent);
    EXPECT_EQ(record(newer)->length, 580);
}

// Two top-level windows: each reshape lays out its own sliders with its own size.
TEST_F(Layout, EachParentLaysOutOnlyItsOwnSliders) {
    // The two widths differ so that a pass using the wrong parent's size shows up in x: 800 - 100
    // = 700 against 250 - 100 = 150.
    const int big = makeParent(800, 600);
    const int small = makeParent(250, 100);
    const int inBig = wexoHorizontalSlider(big, -1, 0, 100, 20, 0.5f, ignore);
    const int inSmall = wexoHorizontalSlider(small, -1, 0, 100, 20, 0.5f, ignore);
    reshape(small, 250, 100);
    EXPECT_EQ(fake::window(inSmall).x, 150);
    fake::clearCalls();
    reshape(big, 800, 600);
    EXPECT_EQ(fake::window(inBig).x, 700);
    EXPECT_EQ(fake::window(inSmall).x, 150);
    // Checking the window of each logged call catches even a harmless-looking call on the other
    // parent's slider, such as a redraw, that the positions above would miss.
    for (const fake::Call& c : fake::state().calls) EXPECT_NE(c.window, inSmall) << c.name;
}

TEST_F(Layout, ReshapeWindowNamesTheParentAndKeepsTheCurrentWindow) {
    const int first = makeParent(600, 400);
    const int second = makeParent(300, 200);
    const int a = wexoHorizontalSlider(first, 10, -1, -10, 20, 0.5f, ignore);
    const int b = wexoHorizontalSlider(second, 10, -1, -10, 20, 0.5f, ignore);
    // The other parent is made current, so the call can only find its sliders through the id it is
    // given.
    glutSetWindow(second);
    wexoReshapeWindow(first, 500, 300);
    // The width is 500 - 10 - 10 = 480, and y = -1 puts the bottom edge on the parent's: 300 - 20
    // = 280.
    EXPECT_EQ(fake::window(a).width, 480);
    EXPECT_EQ(fake::window(a).y, 280);
    EXPECT_EQ(fake::window(b).width, 280);  // as created
    EXPECT_EQ(fake::state().current, second);
    // A window with no sliders, or none at all, lays out nothing.
    fake::clearCalls();
    // The id b is a real window, but a slider's own and nobody's parent. 12345 names no window at
    // all.
    wexoReshapeWindow(b, 10, 10);
    wexoReshapeWindow(12345, 10, 10);
    EXPECT_TRUE(fake::calls("glutReshapeWindow").empty());
    EXPECT_EQ(fake::state().current, second);
}

TEST_F(Layout, RequestsARedrawOfEverySliderWindow) {
    const int parent = makeParent(600, 620);
    const int a = wexoHorizontalSlider(parent, 10, 0, -10, 20, 0.5f, ignore);
    const int b = wexoHorizontalSlider(parent, 10, 30, -10, 20, 0.5f, ignore);
    fake::clearRedisplays();
    // Same size: the first frame after a resize can be drawn at the old size.
    reshape(parent, 600, 620);
    // One request per slider is enough. The parent gets none, as redrawing it is the client's
    // business.
    EXPECT_EQ(fake::window(a).redisplays, 1);
    EXPECT_EQ(fake::window(b).redisplays, 1);
    EXPECT_EQ(fake::window(parent).redisplays, 0);
}

TEST_F(Layout, EmptyRegistryDoesNothing) {
    const int parent = makeParent(600, 620);
    fake::clearCalls();
    wexoReshape(600, 620);
    // Looking up the current window is the only call allowed, so an empty registry never switches
    // windows.
    for (const fake::Call& c : fake::state().calls) EXPECT_EQ(c.name, "glutGetWindow");
    EXPECT_EQ(fake::state().current, parent);
}

// A slider window the client destroys, alone or with its parent, takes its
// record along; later passes touch no other window.
TEST_F(Layout, ADestroyedSliderWindowIsForgotten) {
    const int parent = makeParent(600, 620);
    const int gone = wexoHorizontalSlider(parent, 10, 0, -10, 20, 0.5f, ignore);
    const int kept = wexoHorizontalSlider(parent, 10, 30, -10, 20, 0.5f, ignore);
    glutDestroyWindow(gone);
    fake::endTurn();
    EXPECT_EQ(record(gone), nullptr);
    EXPECT_EQ(wexoSliderValue(gone), -1.0f);
    fake::clearCalls();
    reshape(parent, 400, 300);
    for (const fake::Call& c : fake::calls("glutReshapeWindow")) EXPECT_EQ(c.window, kept);
    EXPECT_EQ(fake::window(parent).width, 400);
    EXPECT_TRUE(fake::state().warnings.empty());

    const int other = makeParent(200, 200);
    const int child = wexoVerticalSlider(other, 0, 0, 20, -1, 0.5f, ignore);
    glutDestroyWindow(other);
    fake::endTurn();
    EXPECT_EQ(record(child), nullptr);
    EXPECT_EQ(wexoDestroySlider(child), -1);
    EXPECT_EQ(wexo::sliderList, record(kept));
    EXPECT_EQ(wexo::sliderList->next, nullptr);
}

// A parent size to shrink or grow to, including sizes GLUT itself would not normally report, such
// as zero and negative ones.
struct SmallCase {
    int width;
    int height;
};

class SmallParent : public Layout, public ::testing::WithParamInterface<SmallCase> {};

TEST_P(SmallParent, KeepsEverySizeTakeableAndTheKnobClamped) {
    const int parent = makeParent(600, 620);
    const int h = wexoHorizontalSlider(parent, 10, 0, -10, 20, 0.5f, ignore);
    // Placed from the far edges in both directions, this slider covers the negative branches while
    // the horizontal one covers the plain ones.
    const int v = wexoVerticalSlider(parent, -1, -1, 20, -30, 0.5f, ignore);
    const auto [width, height] = GetParam();
    reshape(parent, width, height);
    for (int id : {h, v}) {
        const wexo::Slider* s = record(id);
        // A parent of 1 would give the horizontal slider 1 - 20 = -19. Widths and heights have to
        // be raised to 1, since a window can't be smaller.
        EXPECT_GE(fake::window(id).width, 1);
        EXPECT_GE(fake::window(id).height, 1);
        EXPECT_EQ(s->length, s->vertical ? fake::window(id).height : fake::window(id).width);
        const double value = wexo::_wexoSliderValue(s);
        EXPECT_GE(value, 0.0);
        EXPECT_LE(value, 1.0);
        // At 49 or less the low end 23 is not below the high end length - 26, so there is no range
        // to check the knob against.
        if (s->length > 49) {
            EXPECT_GE(s->knob, 23);
            EXPECT_LE(s->knob, s->length - 26);
        }
    }
    // And back: the slider is as it was.
    reshape(parent, 600, 620);
    EXPECT_EQ(fake::window(h).width, 580);
    EXPECT_EQ(record(h)->knob, 288);
    EXPECT_EQ(wexoSliderValue(h), 0.5f);
    EXPECT_EQ(wexoSliderValue(v), 0.5f);
}

// Width 69 gives the horizontal slider exactly 49 pixels, where the travel is zero, and 59 gives
// 39, below it. Either could upset a division by the travel.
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
    std::string out = stdoutOf([&] { EXPECT_EQ(wexo::_wexoCurrentHost(), record(a)->host); });
    EXPECT_EQ(out, "");
    glutSetWindow(b);
    EXPECT_EQ(wexo::_wexoCurrentHost(), record(b)->host);
}

TEST_F(Lookup, PrintsItsLineWhenNoRecordMatches) {
    // With an empty registry, and from a window that has no slider.
    std::string out = stdoutOf([] { EXPECT_EQ(wexo::_wexoCurrentHost(), nullptr); });
    EXPECT_EQ(out, "wexo: _wexoCurrentSlider() failed!\n");
    const int parent = makeParent(600, 620);
    wexoHorizontalSlider(parent, 10, 0, 100, 20, 0.5f, ignore);
    glutSetWindow(parent);
    out = stdoutOf([] { EXPECT_EQ(wexo::_wexoCurrentHost(), nullptr); });
    EXPECT_EQ(out, "wexo: _wexoCurrentSlider() failed!\n");
}

}  // namespace
