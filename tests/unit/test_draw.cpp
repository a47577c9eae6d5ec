// SPDX-License-Identifier: MIT
// Drawing: the bevelled box, and the trough, knob and grips of a slider.
#include <GL/glut.h>

#include <array>

#include "support.h"

namespace {

using Args = std::vector<double>;

// Narrowed as a float argument is; volatile so that the optimiser keeps the rounding.
double f(double v) {
    volatile float narrowed = static_cast<float>(v);
    return narrowed;
}

// A shade kept in single precision, then offset in double and narrowed again.
double offset(double shade, double by) { return f(f(shade) + by); }

// Channels are doubles holding values already narrowed to float, and equality is exact. Expected
// colours must therefore go through the same narrowing steps as the drawing code, or they differ
// in the last bits.
struct Colour {
    double r, g, b;
    bool operator==(const Colour&) const = default;
};

// GoogleTest finds this operator when a comparison fails, and prints the channels instead of raw
// bytes.
std::ostream& operator<<(std::ostream& os, const Colour& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// What one drawing call amounts to: a line strip, a rectangle or a line
// batch, with the colour that was set when it began.
struct Op {
    // One of strip, lines, other, rect, clear or swap, as set by opsOf.
    std::string kind;
    Colour colour;
    Args coords;  // vertices in order, or the rectangle's corners
    bool operator==(const Op&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Op& op) {
    os << op.kind << " " << op.colour << " [";
    for (double c : op.coords) os << " " << c;
    return os << " ]";
}

// The recorded calls as drawing operations. Window switches and size queries
// are passed over; a call that no slider drawing makes fails the test.
std::vector<Op> opsOf(const std::vector<fake::Call>& calls) {
    std::vector<Op> ops;
    Colour current{-1, -1, -1};
    bool inside = false;
    for (const fake::Call& c : calls) {
        if (c.name == "glColor3f") {
            EXPECT_FALSE(inside) << "colour set inside glBegin/glEnd";
            current = Colour{c.args[0], c.args[1], c.args[2]};
        } else if (c.name == "glBegin") {
            const char* kind = c.args[0] == GL_LINE_STRIP ? "strip"
                               : c.args[0] == GL_LINES    ? "lines"
                                                          : "other";
            ops.push_back(Op{kind, current, {}});
            inside = true;
        } else if (c.name == "glVertex2f") {
            EXPECT_TRUE(inside) << "vertex outside glBegin/glEnd";
            if (!ops.empty()) {
                Args& coords = ops.back().coords;
                coords.insert(coords.end(), c.args.begin(), c.args.end());
            }
        } else if (c.name == "glEnd") {
            inside = false;
        } else if (c.name == "glRectf") {
            ops.push_back(Op{"rect", current, c.args});
        } else if (c.name == "glClear") {
            EXPECT_EQ(c.args, (Args{GL_COLOR_BUFFER_BIT}));
            ops.push_back(Op{"clear", current, {}});
        } else if (c.name == "glutSwapBuffers") {
            ops.push_back(Op{"swap", current, {}});
        } else if (c.name != "glutGetWindow" && c.name != "glutSetWindow" && c.name != "glutGet" &&
                   c.name != "glutPostRedisplay") {
            ADD_FAILURE() << "unexpected call " << c.name;
        }
    }
    EXPECT_FALSE(inside) << "glBegin without glEnd";
    return ops;
}

// ---- the box ---------------------------------------------------------------

struct BoxCase {
    const char* name;
    int raised;
    int highlighted;
};

class Boxes : public ToolkitTest {
protected:
    // Calls the box routine directly, with no window or slider, and returns only what that one
    // call drew.
    static std::vector<Op> draw(int raised, int highlighted, int x, int y, int w, int h) {
        fake::clearCalls();
        wexo::_wexoDrawBox(raised, highlighted, x, y, w, h);
        return opsOf(fake::state().calls);
    }
};

class Box : public Boxes, public ::testing::WithParamInterface<BoxCase> {};

// A bevel strip's colour from its shade s: i/15, plus the highlight on the
// lower right, kept as a float and offset in double.
Colour darkEdge(double s) { return Colour{offset(s, 0.275), offset(s, 0.2), offset(s, 0.2)}; }
// Mirrors the drawing code's rounding: the shade is narrowed once, then subtracted in double and
// narrowed again. Where darkEdge gets lighter as the shade grows, this gets darker: shade 0 gives
// 0.875 red, and the third strip's 2/15 gives about 0.742.
Colour lightEdge(double s) {
    const double kept = f(s);
    return Colour{f(0.875 - kept), f(0.8 - kept), f(0.8 - kept)};
}

// A box is seven operations in a fixed order: three lower-right strips, three upper-left strips,
// then the face. Strip i is inset by i pixels, and the face by 3 on each side, so the 50x30 box at
// (10, 20) has its face from (13, 23) to (57, 47).
TEST_P(Box, DrawsLowerRightThenUpperLeftStripsThenTheFace) {
    const BoxCase& c = GetParam();
    const double h = c.highlighted ? 0.15 : 0.0;
    const auto ops = draw(c.raised, c.highlighted, 10, 20, 50, 30);

    std::vector<Op> expected;
    const Args lowerRight[] = {
        {11, 20, 59, 20, 59, 50}, {12, 21, 58, 21, 58, 49}, {13, 22, 57, 22, 57, 48}};
    const Args upperLeft[] = {
        {10, 20, 10, 49, 59, 49}, {11, 21, 11, 48, 58, 48}, {12, 22, 12, 47, 57, 47}};
    for (int i = 0; i < 3; i++) {
        // The highlight joins the shade only for the lower-right strips. It lightens a raised
        // box's dark edge, 0.275 to 0.425 in red for the first strip, but darkens a sunken box's
        // light edge, 0.875 to 0.725.
        const double s = i / 15.0 + h;
        expected.push_back(Op{"strip", c.raised ? darkEdge(s) : lightEdge(s), lowerRight[i]});
    }
    for (int i = 0; i < 3; i++) {
        // No highlight here: the upper-left strips look the same whether the box is lit or not.
        const double s = i / 15.0;
        expected.push_back(Op{"strip", c.raised ? lightEdge(s) : darkEdge(s), upperLeft[i]});
    }
    // The face is lightened by the highlight in both kinds of box, for example 0.575 to 0.725 in
    // red when raised.
    const Colour face = c.raised ? Colour{offset(h, 0.575), offset(h, 0.5), offset(h, 0.5)}
                                 : Colour{offset(h, 0.475), offset(h, 0.3), offset(h, 0.3)};
    expected.push_back(Op{"rect", face, {13, 23, 57, 47}});
    ASSERT_EQ(ops.size(), expected.size());
    for (std::size_t k = 0; k < ops.size(); k++) EXPECT_EQ(ops[k], expected[k]) << "op " << k;
}

INSTANTIATE_TEST_SUITE_P(Kinds, Box,
                         ::testing::Values(BoxCase{"Sunken", 0, 0}, BoxCase{"SunkenLit", 0, 1},
                                           BoxCase{"Raised", 1, 0}, BoxCase{"RaisedLit", 1, 1},
                                           // Any nonzero value counts as true.
                                           BoxCase{"RaisedLitByMinusOne", 7, -1}),
                         [](const auto& param) { return std::string(param.param.name); });

// The same formulas must hold for negative origins and very thin boxes, with no clamping. With y =
// -7 and height 4, the face runs from -7 + 3 = -4 down to -7 + 4 - 3 = -6, so its second corner
// lies below its first.
TEST_F(Boxes, CoordinatesAreSignedAndUnadjusted) {
    const auto ops = draw(1, 0, -45, -7, 43, 4);
    ASSERT_EQ(ops.size(), 7u);
    EXPECT_EQ(ops[0].coords, (Args{-44, -7, -3, -7, -3, -3}));
    EXPECT_EQ(ops[5].coords, (Args{-43, -5, -43, -6, -5, -6}));
    // Thinner than its bevel: the face turns inside out, as given.
    EXPECT_EQ(ops[6].coords, (Args{-42, -4, -5, -6}));
}

// ---- the slider ------------------------------------------------------------

constexpr double kHover = 0.15;

// Grip colours add the highlight in double and narrow once, unlike the box colours, which narrow
// the shade first.
Colour darkGrip(double h) { return Colour{f(0.175 + h), f(0.1 + h), f(0.1 + h)}; }
// When lit, red comes to 0.975 + 0.15 = 1.125. The comparison uses the argument as it was passed,
// so a clamp to 1 added in the drawing code would fail here.
Colour lightGrip(double h) { return Colour{f(0.975 + h), f(0.9 + h), f(0.9 + h)}; }

class Display : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        parent = makeParent(600, 400);
    }

    // A slider 580 long and 20 thick, its knob put at `knob`.
    int makeSlider(bool vertical, int knob, int highlighted = 0) {
        const int id = vertical ? wexoVerticalSlider(parent, 0, 0, 20, 580, 0.5f, nullptr)
                                : wexoHorizontalSlider(parent, 0, 0, 580, 20, 0.5f, nullptr);
        // Writing the record directly puts the knob at an exact pixel without working out a value
        // for it. The stored value stays 0.5 and no longer matches, which does no harm here
        // because the expected drawing depends on the knob alone.
        record(id)->knob = knob;
        record(id)->highlighted = highlighted;
        return id;
    }

    // One frame through the handler the slider installed.
    static std::vector<fake::Call> frame(int id) {
        // Clearing first leaves only this frame's calls, so the creation's GL setup never reaches
        // opsOf, which would reject it.
        fake::clearCalls();
        fake::deliverDisplay(id);
        return fake::state().calls;
    }

    int parent = 0;
};

// A grip batch: three lines across the axis, 5 in from either side.
Args grips(bool vertical, int thickness, std::array<int, 3> at) {
    Args out;
    for (int p : at) {
        const double a = p;
        if (vertical) {
            out.insert(out.end(), {5, a, double(thickness - 5), a});
        } else {
            // With a thickness of 20 the line runs from 5 to 15 across the axis, at the same place
            // along it.
            out.insert(out.end(), {a, 5, a, double(thickness - 5)});
        }
    }
    return out;
}

// The two boxes are the trough and then the knob, each with six strips and a face; the two batches
// are the grips, three lines of two vertices each. The swap must come last, or part of the frame
// would be drawn after it was shown.
TEST_F(Display, CallsInOrderWithEveryGlCallOnTheSliderWindow) {
    for (bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        const int id = makeSlider(vertical, 287);
        const auto calls = frame(id);
        std::vector<std::string> expected = {"glutGetWindow", "glClear"};
        for (int box = 0; box < 2; box++) {
            for (int strip = 0; strip < 6; strip++) {
                expected.insert(expected.end(), {"glColor3f", "glBegin", "glVertex2f", "glVertex2f",
                                                 "glVertex2f", "glEnd"});
            }
            expected.insert(expected.end(), {"glColor3f", "glRectf"});
        }
        for (int batch = 0; batch < 2; batch++) {
            expected.insert(expected.end(), {"glColor3f", "glBegin"});
            // Six copies of the name, one for each vertex of the batch's three lines.
            expected.insert(expected.end(), 6, "glVertex2f");
            expected.push_back("glEnd");
        }
        expected.push_back("glutSwapBuffers");
        EXPECT_EQ(fake::callNames(), expected);
        for (const fake::Call& c : calls) EXPECT_EQ(c.window, id) << c.name;
    }
}

// Only the first strip and the face of each box are listed; the strips between them are covered by
// the box tests. The batches hold the grip positions along the axis, in drawing order.
struct SliderCase {
    const char* name;
    bool vertical;
    int knob;
    Args troughFirstStrip;
    Args troughFace;
    Args knobFirstStrip;
    Args knobFace;
    std::array<int, 3> firstBatch;
    std::array<int, 3> secondBatch;
};

class Frame : public Display, public ::testing::WithParamInterface<SliderCase> {};

// The 18 operations are the clear at 0, the trough at 1 to 7, the knob at 8 to 14, the grip
// batches at 15 and 16, and the swap at 17. The knob's box starts 20 before the knob position: at
// 23 it covers 3 to 46, which leaves the trough's 3-pixel bevel showing. The grips sit at knob -
// 2, + 1 and + 4 in the first batch, and at knob - 3, + 0 and + 3 in the second.
TEST_P(Frame, TroughKnobAndGripsSitWhereTheKnobIs) {
    const SliderCase& c = GetParam();
    const auto ops = opsOf(frame(makeSlider(c.vertical, c.knob)));
    ASSERT_EQ(ops.size(), 18u);
    EXPECT_EQ(ops[0].kind, "clear");
    // The trough: sunken, never lit, the whole window.
    EXPECT_EQ(ops[1], (Op{"strip", lightEdge(0), c.troughFirstStrip}));
    EXPECT_EQ(ops[7], (Op{"rect", Colour{f(0.475), f(0.3), f(0.3)}, c.troughFace}));
    // The knob: raised, 43 along the axis, 3 in from either side.
    EXPECT_EQ(ops[8], (Op{"strip", darkEdge(0), c.knobFirstStrip}));
    EXPECT_EQ(ops[14], (Op{"rect", Colour{f(0.575), f(0.5), f(0.5)}, c.knobFace}));
    // Horizontal: light lines first; vertical: dark lines first.
    const Colour first = c.vertical ? darkGrip(0) : lightGrip(0);
    const Colour second = c.vertical ? lightGrip(0) : darkGrip(0);
    EXPECT_EQ(ops[15], (Op{"lines", first, grips(c.vertical, 20, c.firstBatch)}));
    EXPECT_EQ(ops[16], (Op{"lines", second, grips(c.vertical, 20, c.secondBatch)}));
    EXPECT_EQ(ops[17].kind, "swap");
}

INSTANTIATE_TEST_SUITE_P(Cases, Frame,
                         ::testing::Values(SliderCase{"HorizontalAtTheLowEnd",
                                                      false,
                                                      23,
                                                      {1, 0, 579, 0, 579, 20},
                                                      {3, 3, 577, 17},
                                                      {4, 3, 45, 3, 45, 17},
                                                      {6, 6, 43, 14},
                                                      {21, 24, 27},
                                                      {20, 23, 26}},
                                           SliderCase{"HorizontalInTheMiddle",
                                                      false,
                                                      287,
                                                      {1, 0, 579, 0, 579, 20},
                                                      {3, 3, 577, 17},
                                                      {268, 3, 309, 3, 309, 17},
                                                      {270, 6, 307, 14},
                                                      {285, 288, 291},
                                                      {284, 287, 290}},
                                           SliderCase{"VerticalAtTheLowEnd",
                                                      true,
                                                      23,
                                                      {1, 0, 19, 0, 19, 580},
                                                      {3, 3, 17, 577},
                                                      {4, 3, 16, 3, 16, 46},
                                                      {6, 6, 14, 43},
                                                      {21, 24, 27},
                                                      {20, 23, 26}},
                                           SliderCase{"VerticalInTheMiddle",
                                                      true,
                                                      287,
                                                      {1, 0, 19, 0, 19, 580},
                                                      {3, 3, 17, 577},
                                                      {4, 267, 16, 267, 16, 310},
                                                      {6, 270, 14, 307},
                                                      {285, 288, 291},
                                                      {284, 287, 290}}),
                         [](const auto& param) { return std::string(param.param.name); });

// Compares two sliders that differ only in the highlighted flag. Coordinates must match
// throughout, so that hovering never shifts anything, and colours may change only at 8 to 10, 14,
// 15 and 16.
TEST_F(Display, HoverLightsOnlyTheKnobsLowerRightFaceAndGrips) {
    for (bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        const auto plain = opsOf(frame(makeSlider(vertical, 287, 0)));
        const auto lit = opsOf(frame(makeSlider(vertical, 287, 1)));
        ASSERT_EQ(plain.size(), 18u);
        ASSERT_EQ(lit.size(), 18u);
        for (std::size_t k = 0; k < plain.size(); k++) {
            EXPECT_EQ(lit[k].coords, plain[k].coords) << "op " << k;
        }
        // Trough, and the knob's upper-left strips, as they were.
        for (std::size_t k = 1; k <= 7; k++) EXPECT_EQ(lit[k], plain[k]) << "trough op " << k;
        // Operations 11 to 13 are the knob's upper-left strips, which the highlight leaves alone.
        for (std::size_t k = 11; k <= 13; k++) EXPECT_EQ(lit[k], plain[k]) << "knob op " << k;
        for (int i = 0; i < 3; i++) {
            EXPECT_EQ(lit[8 + std::size_t(i)].colour, darkEdge(i / 15.0 + kHover)) << "strip " << i;
        }
        EXPECT_EQ(lit[14].colour,
                  (Colour{offset(kHover, 0.575), offset(kHover, 0.5), offset(kHover, 0.5)}));
        EXPECT_EQ(lit[15].colour, vertical ? darkGrip(kHover) : lightGrip(kHover));
        EXPECT_EQ(lit[16].colour, vertical ? lightGrip(kHover) : darkGrip(kHover));
    }
}

TEST_F(Display, WithNoRecordPrintsTheLineAndDrawsNothing) {
    // First with no slider at all, then with one whose window is not current.
    for (int sliders = 0; sliders < 2; sliders++) {
        if (sliders == 1) makeSlider(false, 287);
        glutSetWindow(parent);
        fake::clearCalls();
        const std::string out = stdoutOf([] { wexo::_wexoHostDisplay(); });
        EXPECT_EQ(out, "wexo: _wexoCurrentSlider() failed!\n") << sliders;
        EXPECT_EQ(fake::callNames(), (std::vector<std::string>{"glutGetWindow"})) << sliders;
    }
}

// ---- thickness across the axis ------------------------------------------------

struct ThicknessCase {
    const char* name;
    bool vertical;
    int x, y, width, height;  // placement in a 600x400 parent
    int thickness;            // what the drawing spans across the axis
};

class Thickness : public Display, public ::testing::WithParamInterface<ThicknessCase> {};

// Runs a layout pass before drawing, so negative sizes are resolved as they would be in use. Knob
// and length are read back from the record afterwards, and the expected corners are built from
// them, leaving the thickness as the value under test.
TEST_P(Thickness, SpansTheWindowAcrossTheAxis) {
    const ThicknessCase& c = GetParam();
    const int id = c.vertical
                       ? wexoVerticalSlider(parent, c.x, c.y, c.width, c.height, 0.5f, nullptr)
                       : wexoHorizontalSlider(parent, c.x, c.y, c.width, c.height, 0.5f, nullptr);
    wexoReshapeWindow(parent, 600, 400);
    const int knob = record(id)->knob;
    const int length = record(id)->length;
    const auto calls = frame(id);
    const auto ops = opsOf(calls);
    ASSERT_EQ(ops.size(), 18u);
    const int t = c.thickness;
    // Along the axis first for a horizontal slider, across it for a vertical one.
    auto at = [&](int along, int across) {
        // Swapping the pair here lets one set of expected corners serve both orientations.
        return c.vertical ? Args{double(across), double(along)}
                          : Args{double(along), double(across)};
    };
    auto corners = [&](int along0, int across0, int along1, int across1) {
        Args out = at(along0, across0);
        const Args far = at(along1, across1);
        out.insert(out.end(), far.begin(), far.end());
        return out;
    };
    EXPECT_EQ(ops[7].coords, corners(3, 3, length - 3, t - 3)) << "trough face";
    // The knob's box spans knob - 20 to knob + 23 along the axis and 3 to t - 3 across it; a
    // further 3 of bevel on each side gives these corners. With a thickness of 1 they run from 6
    // to -5 across, inside out but still as computed.
    EXPECT_EQ(ops[14].coords, corners(knob - 17, 6, knob + 20, t - 6)) << "knob face";
    EXPECT_EQ(ops[15].coords, grips(c.vertical, t, {knob - 2, knob + 1, knob + 4}));
    EXPECT_EQ(ops[16].coords, grips(c.vertical, t, {knob - 3, knob, knob + 3}));
    // The drawing, and so the swap, stays on the slider's window.
    for (const fake::Call& c2 : calls) {
        // These two calls are exempt because finding the thickness may mean selecting or querying
        // another window. The drawing calls are not, and the check after the loop requires the
        // slider's window to be current again at the end.
        if (c2.name != "glutSetWindow" && c2.name != "glutGet") {
            EXPECT_EQ(c2.window, id) << c2.name;
        }
    }
    EXPECT_EQ(fake::state().current, id);
}

// Negative sizes are measured in the 600x400 parent: 400 - 100 - 250 = 50 to the bottom edge, and
// 600 - 100 - 470 = 30 to the right edge. The squeezed case gives 400 - 390 - 20 = -10, which is
// raised to 1.
INSTANTIATE_TEST_SUITE_P(Cases, Thickness,
                         ::testing::Values(
                             // As stored: 0 is drawn as 0 though the window is a pixel thick.
                             ThicknessCase{"HorizontalAsGiven", false, 10, 0, -10, 20, 20},
                             ThicknessCase{"HorizontalZero", false, 10, 0, -10, 0, 0},
                             ThicknessCase{"VerticalAsGiven", true, 0, 10, 24, -10, 24},
                             // Negative: the size the layout pass gave the window.
                             ThicknessCase{"HorizontalToTheBottomEdge", false, 10, 100, -10, -250,
                                           50},
                             ThicknessCase{"VerticalToTheRightEdge", true, 100, 10, -470, -10, 30},
                             // Nothing left across the axis: the window keeps a pixel.
                             ThicknessCase{"HorizontalSqueezed", false, 0, 390, 100, -20, 1}),
                         [](const auto& param) { return std::string(param.param.name); });

// The thickness must come from the parent's present size, not from the one at creation: 400 - 100
// - 250 = 50 becomes 500 - 100 - 250 = 150.
TEST_F(Display, NegativeThicknessFollowsTheParentAfterAResize) {
    const int id = wexoHorizontalSlider(parent, 10, 100, -10, -250, 0.5f, nullptr);
    fake::window(parent).height = 500;
    glutSetWindow(parent);
    wexoReshape(600, 500);
    ASSERT_EQ(fake::window(id).height, 150);
    const auto ops = opsOf(frame(id));
    ASSERT_EQ(ops.size(), 18u);
    EXPECT_EQ(ops[1].coords, (Args{1, 0, 579, 0, 579, 150})) << "trough's first strip";
    EXPECT_EQ(ops[7].coords, (Args{3, 3, 577, 147}));
}

}  // namespace
