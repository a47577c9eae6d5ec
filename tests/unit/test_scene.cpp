// SPDX-License-Identifier: MIT
// The four-panel scene: layout, projections, colours and geometry.
#include <GL/glu.h>
#include <GL/glut.h>

#include <cmath>

#include "support.h"
#include "tarsel.h"

namespace {

using Args = std::vector<double>;

// Fixture for every scene test. Tests call frame() to run display() and get its recorded GL calls,
// cut that list up with panels() and named(), and compare arguments exactly, passing computed
// values through f() first.
class Scene : public ToolkitTest {
protected:
    // The scene draws into the main window, which GLUT makes current.
    void SetUp() override {
        ToolkitTest::SetUp();
        makeParent(600, 620);
    }

    // Draws one frame at the given size and time; returns its calls.
    static std::vector<fake::Call> frame(int width, int height, float time) {
        // Size and time reach display() through these globals, so they must be set before the
        // call. The recorder is cleared just before drawing, which keeps calls from SetUp or an
        // earlier frame out of the result. The list is returned by value, so a later frame leaves
        // it unchanged.
        windowWidth = width;
        windowHeight = height;
        sceneTime = time;
        repaintsPending = 0;
        fake::clearCalls();
        display();
        return fake::state().calls;
    }

    // The calls of each panel, split where a viewport is set.
    static std::vector<std::vector<fake::Call>> panels(const std::vector<fake::Call>& calls) {
        std::vector<std::vector<fake::Call>> out;
        for (const fake::Call& c : calls) {
            // The new group is opened before the call is stored, so each group starts with its own
            // glViewport; the layout test relies on that at index 0. The frame's opening clear and
            // colour come before the first viewport and are dropped.
            if (c.name == "glViewport") out.emplace_back();
            if (!out.empty() && c.name != "glutSwapBuffers") out.back().push_back(c);
        }
        return out;
    }

    static std::vector<fake::Call> named(const std::vector<fake::Call>& calls, const char* name) {
        std::vector<fake::Call> out;
        for (const fake::Call& c : calls)
            if (c.name == name) out.push_back(c);
        return out;
    }

    // Narrowed as a float argument is; volatile so that the optimiser keeps the rounding.
    static double f(double v) {
        volatile float narrowed = static_cast<float>(v);
        return narrowed;
    }
};

// Window size in, panel side and the block's lower edge out, in pixels counted up from the
// window's bottom.
struct BlockCase {
    int width;
    int height;
    int side;
    int bottom;
};

class Block : public Scene, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(Block, PanelsSitUnderTheStripFlushLeft) {
    const BlockCase& c = GetParam();
    const auto split = panels(frame(c.width, c.height, 0.5f));
    ASSERT_EQ(split.size(), 4u);
    const int s = c.side;
    const int b = c.bottom;
    // GL counts y upwards, so the first two panels, at b + s, form the upper row, left then right,
    // and the last two the lower row.
    const Args viewports[] = {{0, double(b + s), double(s), double(s)},
                              {double(s), double(b + s), double(s), double(s)},
                              {0, double(b), double(s), double(s)},
                              {double(s), double(b), double(s), double(s)}};
    // Half-width of each panel's projection. The second needs 3: a corner square centred on (1, 1)
    // reaches 2√2, about 2.83, from the origin as it turns, while the other panels' shapes stay
    // within 2.
    const double r[] = {2, 3, 2, 2};
    for (std::size_t i = 0; i < 4; i++) {
        EXPECT_EQ(split[i][0].args, viewports[i]) << "panel " << i + 1;
        const auto projection = named(split[i], "gluOrtho2D");
        ASSERT_EQ(projection.size(), 1u);
        EXPECT_EQ(projection[0].args, (Args{-r[i], r[i], -r[i], r[i]})) << "panel " << i + 1;
        // Setup order matters: the projection is loaded with identity before gluOrtho2D multiplies
        // into it, and the modelview is reset so that no turn carries over from the panel before.
        const std::vector<std::string> begin = {"glViewport", "glMatrixMode", "glLoadIdentity",
                                                "gluOrtho2D", "glMatrixMode", "glLoadIdentity"};
        for (std::size_t k = 0; k < begin.size(); k++) EXPECT_EQ(split[i][k].name, begin[k]);
        EXPECT_EQ(split[i][1].args[0], GL_PROJECTION);
        EXPECT_EQ(split[i][4].args[0], GL_MODELVIEW);
    }
}

// The block is the smaller of width and height - 20, the side is half of it rounded down, and the
// rest lies below. 601x720 gives a block of 601, a side of 300 and a bottom of 700 - 601 = 99, not
// 100, because the odd pixel counts as block. At 100x21 the block is 1 and the side 0, yet four
// viewports are still expected.
INSTANTIATE_TEST_SUITE_P(Sizes, Block,
                         ::testing::Values(BlockCase{600, 620, 300, 0}, BlockCase{800, 620, 300, 0},
                                           BlockCase{600, 820, 300, 200},
                                           BlockCase{601, 720, 300, 99},
                                           BlockCase{601, 621, 300, 0}, BlockCase{100, 21, 0, 0},
                                           BlockCase{1, 40, 0, 19}));

TEST_F(Scene, ClearsRedAndSwapsOnEveryFrame) {
    const auto calls = frame(600, 620, 0.5f);
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0].name, "glClear");
    EXPECT_EQ(calls[0].args[0], GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(calls[1].name, "glColor3f");
    EXPECT_EQ(calls[1].args, (Args{1, 0, 0}));
    // Being both last and the only one, the swap cannot come before any drawing of the frame.
    EXPECT_EQ(calls.back().name, "glutSwapBuffers");
    EXPECT_EQ(named(calls, "glutSwapBuffers").size(), 1u);
}

TEST_F(Scene, TooLowForPanelsOnlyClearsAndSwaps) {
    // Each height is less than the 20 pixels taken off for the strip, so no viewport may be set at
    // all.
    for (int height : {18, 10, 0}) {
        const auto calls = frame(600, height, 0.5f);
        const std::vector<std::string> names = {"glClear", "glColor3f", "glutSwapBuffers"};
        std::vector<std::string> got;
        for (const auto& c : calls) got.push_back(c.name);
        EXPECT_EQ(got, names) << height;
    }
}

// Each square is one closed loop through the same four corners.
void expectSquares(const std::vector<fake::Call>& panel, std::size_t count) {
    std::size_t loops = 0;
    for (std::size_t i = 0; i < panel.size(); i++) {
        if (panel[i].name != "glBegin") continue;
        ASSERT_EQ(panel[i].args[0], GL_LINE_LOOP);
        // A loop counts as a square only if its first vertex is (1, 1). The orbit panels' circle
        // starts at (1, 0), so it passes the loop-mode check but is not counted.
        if (panel[i + 1].args == Args{1, 1}) {
            ASSERT_LT(i + 5, panel.size());
            EXPECT_EQ(panel[i + 2].args, (Args{-1, 1}));
            EXPECT_EQ(panel[i + 3].args, (Args{-1, -1}));
            EXPECT_EQ(panel[i + 4].args, (Args{1, -1}));
            EXPECT_EQ(panel[i + 5].name, "glEnd");
            loops++;
        }
    }
    EXPECT_EQ(loops, count);
}

// The parameter is the scene time, where 1 stands for a full turn of 360 degrees.
class Times : public Scene, public ::testing::WithParamInterface<float> {};

TEST_P(Times, TurningStackAccumulatesTwentySteps) {
    const float time = GetParam();
    const auto panel = panels(frame(600, 620, time))[0];
    const double total = time * 360.0;
    const auto rotations = named(panel, "glRotatef");
    ASSERT_EQ(rotations.size(), 20u);
    // With no matrix pushed, equal steps add up. At time 0.5 the total is 180 and each step 9
    // degrees, so the last square stands at the full 180.
    for (const auto& r : rotations) EXPECT_EQ(r.args, (Args{f(total / 20.0), 0, 0, 1}));
    EXPECT_TRUE(named(panel, "glPushMatrix").empty());
    expectSquares(panel, 21);
    // Rotation, then square, twenty times after the first square.
    std::vector<std::string> order;
    for (const auto& c : panel)
        if (c.name == "glRotatef" || c.name == "glBegin") order.push_back(c.name);
    // 21 squares and 20 rotations make 41, which also rules out any other loop in this panel and
    // keeps i + 1 in range below.
    ASSERT_EQ(order.size(), 41u);
    EXPECT_EQ(order[0], "glBegin");
    for (std::size_t i = 1; i < order.size(); i += 2) {
        EXPECT_EQ(order[i], "glRotatef");
        EXPECT_EQ(order[i + 1], "glBegin");
    }
}

TEST_P(Times, CornerSquaresTurnAboutThePanelCentre) {
    const float time = GetParam();
    const auto panel = panels(frame(600, 620, time))[1];
    const double total = time * 360.0;
    std::vector<std::string> order;
    for (const auto& c : panel) {
        if (c.name == "glRotatef") {
            EXPECT_EQ(c.args, (Args{f(total / 20.0), 0, 0, 1}));
        }
        if (c.name == "glTranslatef") {
            EXPECT_EQ(c.args, (Args{1, 1, 0}));
        }
        if (c.name == "glRotatef" || c.name == "glPushMatrix" || c.name == "glTranslatef" ||
            c.name == "glBegin" || c.name == "glPopMatrix")
            order.push_back(c.name);
    }
    // The move to the corner is undone by the pop while the rotations stay outside the pair. They
    // therefore accumulate about the panel centre and the offsets do not.
    const std::vector<std::string> corner = {"glPushMatrix", "glTranslatef", "glBegin",
                                             "glPopMatrix"};
    std::vector<std::string> expected = corner;
    for (int k = 0; k < 20; k++) {
        expected.push_back("glRotatef");
        expected.insert(expected.end(), corner.begin(), corner.end());
    }
    EXPECT_EQ(order, expected);
    expectSquares(panel, 21);
}

TEST_P(Times, OrbitPanelsDrawTheCircleThenTwentySquares) {
    const float time = GetParam();
    const double total = time * 360.0;
    const auto split = panels(frame(600, 620, time));
    for (std::size_t p : {2u, 3u}) {
        const auto& panel = split[p];
        const auto colours = named(panel, "glColor3f");
        ASSERT_EQ(colours.size(), 2u);
        EXPECT_EQ(colours[0].args, (Args{0, 1, 0}));
        EXPECT_EQ(colours[1].args, (Args{1, 0, 0}));
        // The circle: 101 vertices of one loop, the last within 1e-8 of the first.
        std::vector<fake::Call> circle;
        bool inCircle = false;
        for (const auto& c : panel) {
            // Colour marks the phase: green opens the circle, and the change to red ends it before
            // the squares' vertices are reached.
            if (c.name == "glColor3f") inCircle = c.args == Args{0, 1, 0};
            if (inCircle && c.name == "glVertex2f") circle.push_back(c);
        }
        ASSERT_EQ(circle.size(), 101u);
        for (std::size_t i = 0; i <= 100; i++) {
            // Compared exactly, so the order of operations and the shortened pi must stay as they
            // are. That pi is about 3.6e-9 too small, which leaves the last vertex some 7.2e-9
            // short of a full turn, inside the 1e-8 allowed below.
            const double a = ((static_cast<double>(i) / 100.0) * 2) * 3.14159265;
            EXPECT_EQ(circle[i].args, (Args{f(std::cos(a)), f(std::sin(a))})) << i;
        }
        EXPECT_NEAR(circle[100].args[0], 1.0, 1e-8);
        EXPECT_NEAR(circle[100].args[1], 0.0, 1e-8);

        const auto moves = named(panel, "glTranslatef");
        const auto scales = named(panel, "glScalef");
        const auto turns = named(panel, "glRotatef");
        ASSERT_EQ(moves.size(), 20u);
        ASSERT_EQ(scales.size(), 20u);
        // The two orbit panels differ only here: squares in the third keep upright, those in the
        // fourth are also turned in place.
        ASSERT_EQ(turns.size(), p == 2 ? 0u : 20u);
        const double degree = 3.14159265 / 180;
        for (std::size_t i = 0; i < 20; i++) {
            // Square i sits at i/20 of the total angle, so the twentieth stops one step short of
            // it.
            const double theta = ((static_cast<double>(i) * degree) * total) / 20.0;
            EXPECT_EQ(moves[i].args, (Args{f(std::cos(theta)), f(std::sin(theta)), 0})) << i;
            EXPECT_EQ(scales[i].args, (Args{0.5, 0.5, 1}));
            if (p == 3) {
                // Every square gets the whole turn backwards, not a share of it. At time 0 this is
                // -0.0, which still compares equal to 0.
                EXPECT_EQ(turns[i].args, (Args{f(-total), 0, 0, 1}));
            }
        }
        // One push and pop for each square makes its position absolute instead of adding to the
        // one before.
        EXPECT_EQ(named(panel, "glPushMatrix").size(), 20u);
        EXPECT_EQ(named(panel, "glPopMatrix").size(), 20u);
        expectSquares(panel, 20);
    }
}

INSTANTIATE_TEST_SUITE_P(Scene, Times, ::testing::Values(0.0f, 0.125f, 0.5f, 1.0f));

TEST_F(Scene, StepIsRoundedToFloatFromDouble) {
    // 0.3 * 360 / 20 in double, then narrowed, differs from float arithmetic.
    const float time = 0.3f;
    const auto rotations = named(panels(frame(600, 620, time))[0], "glRotatef");
    ASSERT_FALSE(rotations.empty());
    // In double the result narrows to about 5.4000001. In float, 0.3f * 360 would round up to
    // about 108.00001 and the step would become about 5.4000006.
    EXPECT_EQ(rotations[0].args[0], f(static_cast<double>(time) * 360.0 / 20.0));
}

TEST_F(Scene, OrbitAtAnEighthStandsTheSquaresOnTheirCorners) {
    const auto split = panels(frame(600, 620, 0.125f));
    const auto turns = named(split[3], "glRotatef");
    ASSERT_EQ(turns.size(), 20u);
    EXPECT_EQ(turns[0].args[0], -45.0);
    // Panel 3 squares at 0, 2.25, ..., 42.75 degrees on the circle.
    const auto moves = named(split[2], "glTranslatef");
    // The last square is at 19 * 45 / 20 = 42.75 degrees. The tolerance covers the narrowing of
    // the recorded sine and cosine to float.
    EXPECT_NEAR(std::atan2(moves[19].args[1], moves[19].args[0]) * 180 / M_PI, 42.75, 1e-4);
}

}  // namespace
