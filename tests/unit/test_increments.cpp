// SPDX-License-Identifier: MIT
// Increments in the program's units for the keys and the wheel, on linear,
// logarithmic and stepped sliders.
#include <GL/glut.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "support.h"

namespace {

constexpr int kLength = 800;  // 751 pixels of travel
constexpr int kAcross = 20;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

using noted::changed;
using noted::values;

class Increments : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        parent = makeParent(820, 100);
        id = wexoHorizontalSlider(parent, 0, 0, kLength, kAcross, 0.0f, nullptr);
        wexoSetSliderCallback(id, changed, nullptr);
        wexoSetSliderKeys(id, 1);
        wexoSetSliderWheel(id, 1);
        glutSetWindow(parent);
    }

    // The values a key, then a notch, report from `from`.
    std::vector<float> after(float from, int k) {
        wexoSetSliderValue(id, from);
        fake::clearCalls();
        key(id, k);
        return values("changed");
    }
    float notched(float from, int button) {
        wexoSetSliderValue(id, from);
        fake::clearCalls();
        notch(id, button);
        const std::vector<float> got = values("changed");
        EXPECT_EQ(got.size(), 1u);
        return got.empty() ? kNaN : got.back();
    }

    int parent = 0;
    int id = 0;
};

// ---- the keys and the wheel in each kind of slider -------------------------------

struct MoveCase {
    const char* name;
    float min, max;
    bool logarithmic;
    int steps;
    float step, page;
    float from;
    float left, right, pageDown, pageUp;  // where each key takes `from`
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class Moves : public Increments, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(Moves, KeysStepAndPageAndTheWheelPagesFromTheValueWhereItIs) {
    const MoveCase& c = GetParam();
    ASSERT_EQ(wexoSetSliderRange(id, c.min, c.max), 0);
    ASSERT_EQ(wexoSetSliderLogarithmic(id, c.logarithmic ? 1 : 0), 0);
    ASSERT_EQ(wexoSetSliderSteps(id, c.steps), 0);
    ASSERT_EQ(wexoSetSliderIncrements(id, c.step, c.page), 0);
    struct {
        int key;
        float want;
    } const keys[] = {{GLUT_KEY_LEFT, c.left},          {GLUT_KEY_DOWN, c.left},
                      {GLUT_KEY_RIGHT, c.right},        {GLUT_KEY_UP, c.right},
                      {GLUT_KEY_PAGE_DOWN, c.pageDown}, {GLUT_KEY_PAGE_UP, c.pageUp}};
    for (const auto& k : keys) {
        const std::vector<float> got = after(c.from, k.key);
        ASSERT_EQ(got.size(), 1u) << k.key;
        EXPECT_FLOAT_EQ(got[0], k.want) << "key " << k.key;
        EXPECT_EQ(wexoSliderValue(id), got[0]);
    }
    EXPECT_FLOAT_EQ(notched(c.from, 3), c.pageUp);
    EXPECT_FLOAT_EQ(notched(c.from, 4), c.pageDown);
    EXPECT_FLOAT_EQ(notched(c.from, 6), c.pageUp) << "sideways right";
    EXPECT_FLOAT_EQ(notched(c.from, 5), c.pageDown) << "sideways left";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Moves,
    ::testing::Values(
        // A timeline of 780 s: a second a key, ten a page, not 1.04 s a pixel.
        MoveCase{"Timeline", 0, 780, false, 0, 1, 10, 300, 299, 301, 290, 310},
        // At the ends, clamped; a page larger than what is left reaches the end.
        MoveCase{"TimelineNearTheEnd", 0, 780, false, 0, 1, 10, 779.5f, 778.5f, 780, 769.5f, 780},
        MoveCase{"TimelineNearTheStart", 0, 780, false, 0, 1, 10, 4, 3, 5, 0, 14},
        MoveCase{"StepBeyondTheRange", -1, 1, false, 0, 5, 7, 0.25f, -1, 1, -1, 1},
        // An octave a key and a decade a page.
        MoveCase{"Frequency", 20, 20000, true, 0, 2, 10, 440, 220, 880, 44, 4400},
        MoveCase{"FrequencyAtTheTop", 20, 20000, true, 0, 2, 10, 15000, 7500, 20000, 1500, 20000},
        // 101 positions of 1: 2.5 rounds up to 3 positions, 10 is 10.
        MoveCase{"Stepped", 0, 100, false, 101, 2.5f, 10, 50, 47, 53, 40, 60},
        // Less than a position is one.
        MoveCase{"SteppedFine", 0, 100, false, 101, 0.1f, 0.4f, 50, 49, 51, 49, 51},
        // 1, 10, 100, 1000: a factor of 3 is under half a position, yet one;
        // 31.7 is just over one and a half, two.
        MoveCase{"LogarithmicStepped", 1, 1000, true, 4, 3, 31.7f, 10, 1, 100, 1, 1000}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(Increments, AStepOfAWholePositionInAWideRangeRoundsToOneExactly) {
    // 0.1 as a float is a hair above a tenth: still one position of 1001.
    ASSERT_EQ(wexoSetSliderSteps(id, 1001), 0);
    ASSERT_EQ(wexoSetSliderIncrements(id, 0.001f, 0.0f), 0);
    EXPECT_EQ(after(0.5f, GLUT_KEY_RIGHT), std::vector<float>{0.501f});
}

// ---- what is left as before ------------------------------------------------------

TEST_F(Increments, ZeroLeavesThatKindInPixelsAndAPressBesideTheKnobAlwaysPagesByPixels) {
    ASSERT_EQ(wexoSetSliderRange(id, 0, 780), 0);
    // Pixel moves before any increment is set.
    const std::vector<float> pixel = after(300, GLUT_KEY_RIGHT);
    const std::vector<float> page = after(300, GLUT_KEY_PAGE_UP);
    ASSERT_EQ(pixel.size(), 1u);
    ASSERT_EQ(page.size(), 1u);
    wexoSetSliderValue(id, 300);
    fake::clearCalls();
    fake::deliverMouse(id, GLUT_LEFT_BUTTON, GLUT_DOWN, kLength - 5, 10);
    fake::deliverMouse(id, GLUT_LEFT_BUTTON, GLUT_UP, kLength - 5, 10);
    const std::vector<float> pressed = values("changed");
    ASSERT_EQ(pressed.size(), 1u);

    ASSERT_EQ(wexoSetSliderIncrements(id, 0.0f, 10.0f), 0);
    EXPECT_EQ(after(300, GLUT_KEY_RIGHT), pixel) << "a step of 0 is a pixel";
    EXPECT_EQ(after(300, GLUT_KEY_PAGE_UP), std::vector<float>{310});
    ASSERT_EQ(wexoSetSliderIncrements(id, 1.0f, 0.0f), 0);
    EXPECT_EQ(after(300, GLUT_KEY_RIGHT), std::vector<float>{301});
    EXPECT_EQ(after(300, GLUT_KEY_PAGE_UP), page) << "a page of 0 is a page of pixels";
    EXPECT_EQ(notched(300, 3), page[0]);

    ASSERT_EQ(wexoSetSliderIncrements(id, 1.0f, 10.0f), 0);
    wexoSetSliderValue(id, 300);
    fake::clearCalls();
    fake::deliverMouse(id, GLUT_LEFT_BUTTON, GLUT_DOWN, kLength - 5, 10);
    fake::deliverMouse(id, GLUT_LEFT_BUTTON, GLUT_UP, kLength - 5, 10);
    EXPECT_EQ(values("changed"), pressed);
}

TEST_F(Increments, ANewRangeMappingOrStepsPutsBothBackToZero) {
    ASSERT_EQ(wexoSetSliderRange(id, 1, 100), 0);
    const std::vector<float> pixel = after(50, GLUT_KEY_RIGHT);
    const struct {
        const char* what;
        int (*change)(int);
    } changes[] = {
        {"range", [](int s) { return wexoSetSliderRange(s, 1, 100); }},
        {"mapping", [](int s) { return wexoSetSliderLogarithmic(s, 0); }},
        {"steps", [](int s) { return wexoSetSliderSteps(s, 0); }},
    };
    for (const auto& c : changes) {
        ASSERT_EQ(wexoSetSliderIncrements(id, 2.0f, 4.0f), 0);
        ASSERT_EQ(after(50, GLUT_KEY_RIGHT), std::vector<float>{52}) << c.what;
        ASSERT_EQ(c.change(id), 0) << c.what;
        EXPECT_EQ(after(50, GLUT_KEY_RIGHT), pixel) << c.what;
        EXPECT_EQ(record(id)->page, 0.0f) << c.what;
    }
}

// ---- refusals --------------------------------------------------------------------

TEST_F(Increments, RefusesWhatNoIncrementIsAndChangesNothing) {
    ASSERT_EQ(wexoSetSliderRange(id, 0, 1000), 0);
    ASSERT_EQ(wexoSetSliderIncrements(id, 1.0f, 10.0f), 0);
    const float bad[] = {kNaN, kInf, -kInf, -1.0f, -1e-30f, 0.000999f /* below 1000 / 1e6 */};
    for (float v : bad) {
        EXPECT_EQ(wexoSetSliderIncrements(id, v, 10.0f), -1) << v;
        EXPECT_EQ(wexoSetSliderIncrements(id, 1.0f, v), -1) << v;
        EXPECT_EQ(record(id)->step, 1.0f) << v;
        EXPECT_EQ(record(id)->page, 10.0f) << v;
    }
    EXPECT_EQ(wexoSetSliderIncrements(id, 0.001f, 1e30f), 0) << "a millionth, and beyond the range";
    EXPECT_EQ(wexoSetSliderIncrements(id, 0.0f, -0.0f), 0);
    EXPECT_EQ(wexoSetSliderIncrements(9999, 1.0f, 1.0f), -1);
    EXPECT_EQ(wexoSetSliderIncrements(parent, 1.0f, 1.0f), -1);

    ASSERT_EQ(wexoSetSliderRange(id, 1, 1000), 0);
    ASSERT_EQ(wexoSetSliderLogarithmic(id, 1), 0);
    for (float v : {0.5f, 1.0f, 1.0000005f}) {
        EXPECT_EQ(wexoSetSliderIncrements(id, v, 0.0f), -1) << "factor " << v;
        EXPECT_EQ(wexoSetSliderIncrements(id, 0.0f, v), -1) << "factor " << v;
    }
    EXPECT_EQ(wexoSetSliderIncrements(id, 1.00001f, 2.0f), 0);
}

TEST_F(Increments, ADisabledOrDestroyedSliderIsLeftAlone) {
    ASSERT_EQ(wexoSetSliderIncrements(id, 0.1f, 0.25f), 0);
    wexoSetSliderEnabled(id, 0);
    EXPECT_TRUE(after(0.5f, GLUT_KEY_RIGHT).empty());
    EXPECT_EQ(wexoSliderValue(id), 0.5f);
    wexoDestroySlider(id);
    EXPECT_EQ(wexoSetSliderIncrements(id, 0.1f, 0.25f), -1);
}

}  // namespace
