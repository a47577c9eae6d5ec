// SPDX-License-Identifier: MIT
// Sliders a program tunes: steps, the done notice, fine drags, disabled
// sliders and the wheel.
#include <GL/glut.h>

#include <cmath>
#include <functional>
#include <string>

#include "support.h"

namespace {

constexpr int kLength = 580;
constexpr int kAcross = 20;

using noted::changed;
using noted::done;
using noted::values;

class Tune : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        parent = makeParent(600, 620);
        id = make(false);
    }

    int make(bool vertical) {
        const int s = vertical
                          ? wexoVerticalSlider(parent, 0, 0, kAcross, kLength, 0.5f, nullptr)
                          : wexoHorizontalSlider(parent, 0, 0, kLength, kAcross, 0.5f, nullptr);
        wexoSetSliderCallback(s, changed, nullptr);
        wexoSetSliderDoneCallback(s, done, nullptr);
        glutSetWindow(parent);
        fake::clearCalls();
        return s;
    }

    // Window coordinates of the point `p` along the slider's axis.
    static int wx(int s, int p) { return record(s)->vertical ? 10 : p; }
    static int wy(int s, int p) { return record(s)->vertical ? kLength - p : 10; }

    static void press(int s, int p, int button = GLUT_LEFT_BUTTON, int modifiers = 0) {
        fake::deliverMouseWith(s, modifiers, button, GLUT_DOWN, wx(s, p), wy(s, p));
    }
    static void release(int s, int p, int button = GLUT_LEFT_BUTTON) {
        fake::deliverMouse(s, button, GLUT_UP, wx(s, p), wy(s, p));
    }
    static void drag(int s, int p) { fake::deliverMotion(s, wx(s, p), wy(s, p)); }
    static int knob(int s) { return record(s)->knob; }

    int parent = 0;
    int id = 0;
};

// ---- steps ---------------------------------------------------------------------

class Steps : public Tune, public ::testing::WithParamInterface<int> {
protected:
    // Every value reported since the last check lies on a position, differs
    // from the one before it, and the knob is drawn where the value puts it.
    void checkSince(float* last, const std::string& what) {
        const int n = GetParam();
        for (float v : values("changed")) {
            const double k = std::round(static_cast<double>(v) * (n - 1));
            EXPECT_EQ(v, static_cast<float>(k / (n - 1))) << what << ": " << v;
            EXPECT_NE(v, *last) << what << ": reported the position it already had";
            *last = v;
        }
        EXPECT_EQ(wexoSliderValue(id), *last) << what;
        wexo::Slider copy = *record(id);
        wexo::_wexoPlaceKnob(&copy);
        EXPECT_EQ(knob(id), copy.knob) << what << ": knob off its position";
        fake::clearCalls();
    }
};

TEST_P(Steps, EveryChangeLandsOnAPositionAndOnlyChangesAreReported) {
    const int n = GetParam();
    ASSERT_EQ(wexoSetSliderSteps(id, n), 0);
    wexoSetSliderKeys(id, 1);
    wexoSetSliderWheel(id, 1);
    float last = wexoSliderValue(id);
    EXPECT_TRUE(fake::calls("changed").empty()) << "setting steps reported";
    checkSince(&last, "steps set");

    press(id, kLength - 1);
    release(id, kLength - 1);
    checkSince(&last, "press up");
    press(id, 1);
    fake::advance(700);
    release(id, 1);
    checkSince(&last, "hold down");
    // A drag over the whole travel in small steps, and back.
    const int start = knob(id);
    press(id, start);
    for (int p = start; p < kLength; p += 3) drag(id, p);
    for (int p = kLength; p > 0; p -= 7) drag(id, p);
    release(id, 0);
    checkSince(&last, "drag");
    for (int k : {GLUT_KEY_RIGHT, GLUT_KEY_UP, GLUT_KEY_PAGE_UP, GLUT_KEY_LEFT, GLUT_KEY_DOWN,
                  GLUT_KEY_PAGE_DOWN, GLUT_KEY_END, GLUT_KEY_END, GLUT_KEY_HOME, GLUT_KEY_HOME}) {
        key(id, k);
        checkSince(&last, "key " + std::to_string(k));
    }
    for (int b : {3, 3, 4, 3}) {
        notch(id, b);
        checkSince(&last, "wheel " + std::to_string(b));
    }
    for (float v : {0.3f, 0.77f, 1.0f, 0.0f, 0.5f}) {
        wexoSetSliderValue(id, v);
        EXPECT_TRUE(fake::calls("changed").empty()) << "set reported";
        last = wexoSliderValue(id);
        checkSince(&last, "set");
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, Steps, ::testing::Values(2, 3, 7, 256));

TEST_F(Tune, StepCountsBelowTwoAreRefusedAndZeroIsContinuous) {
    EXPECT_EQ(wexoSetSliderSteps(id, 1), -1);
    EXPECT_EQ(wexoSetSliderSteps(id, -3), -1);
    EXPECT_EQ(wexoSetSliderSteps(12345, 3), -1);
    EXPECT_EQ(record(id)->steps, 0);
    ASSERT_EQ(wexoSetSliderSteps(id, 5), 0);
    ASSERT_EQ(wexoSetSliderSteps(id, 0), 0);
    wexoSetSliderValue(id, 0.3f);
    EXPECT_EQ(wexoSliderValue(id), 0.3f);
}

TEST_F(Tune, SettingStepsSnapsTheValueWithoutAReport) {
    wexoSetSliderValue(id, 0.3f);
    fake::clearRedisplays();
    ASSERT_EQ(wexoSetSliderSteps(id, 3), 0);
    EXPECT_EQ(wexoSliderValue(id), 0.5f);
    EXPECT_EQ(knob(id), 288);
    EXPECT_EQ(fake::window(id).redisplays, 1);
    EXPECT_TRUE(fake::calls("changed").empty());
    EXPECT_TRUE(fake::calls("done").empty());
}

TEST_F(Tune, TiesGoToTheLargerValue) {
    wexoSetSliderSteps(id, 3);
    wexoSetSliderValue(id, 0.25f);
    EXPECT_EQ(wexoSliderValue(id), 0.5f);
    wexoSetSliderValue(id, 0.75f);
    EXPECT_EQ(wexoSliderValue(id), 1.0f);
}

TEST_F(Tune, APageMovesAtLeastOnePositionAndTheNearestCountOfAPagesPositions) {
    wexoSetSliderSteps(id, 2);
    wexoSetSliderValue(id, 0.0f);
    press(id, kLength - 1);
    EXPECT_EQ(wexoSliderValue(id), 1.0f);
    release(id, kLength - 1);
    // 256 positions on 531 pixels: a page of 23.2 pixels is 11.14 positions, so 11.
    wexoSetSliderSteps(id, 256);
    wexoSetSliderValue(id, 0.0f);
    press(id, kLength - 1);
    EXPECT_EQ(wexoSliderValue(id), 11.0f / 255.0f);
    release(id, kLength - 1);
    press(id, 1);
    EXPECT_EQ(wexoSliderValue(id), 0.0f);
}

TEST_F(Tune, AKeyMovesExactlyOnePosition) {
    wexoSetSliderSteps(id, 7);
    wexoSetSliderKeys(id, 1);
    wexoSetSliderValue(id, 3.0f / 6.0f);
    key(id, GLUT_KEY_RIGHT);
    EXPECT_EQ(wexoSliderValue(id), static_cast<float>(4.0 / 6.0));
    key(id, GLUT_KEY_DOWN);
    key(id, GLUT_KEY_DOWN);
    EXPECT_EQ(wexoSliderValue(id), static_cast<float>(2.0 / 6.0));
    // End at 1 changes nothing and so reports nothing.
    key(id, GLUT_KEY_END);
    fake::clearCalls();
    key(id, GLUT_KEY_END);
    EXPECT_TRUE(fake::calls("changed").empty());
}

TEST_F(Tune, ADragKeepsTheFractionsOfAPositionAndSnapsTheKnob) {
    // 3 positions: 0 at 23, 0.5 at 288, 1 at 554; 265.5 pixels apart.
    wexoSetSliderSteps(id, 3);
    press(id, 288);
    drag(id, 288 + 132);  // short of halfway to the next position
    EXPECT_EQ(knob(id), 288);
    drag(id, 288 + 133);  // past it, in two motions
    EXPECT_EQ(knob(id), 554);
    EXPECT_EQ(values("changed"), (std::vector<float>{1.0f}));
    drag(id, 288);  // back where it began
    EXPECT_EQ(knob(id), 288);
    release(id, 288);
    // Away and back: the edit ended where it started.
    EXPECT_TRUE(fake::calls("done").empty());
}

TEST_F(Tune, APressOnTheKnobWithStepsReportsNothing) {
    wexoSetSliderSteps(id, 256);
    const float before = wexoSliderValue(id);
    press(id, knob(id));
    release(id, knob(id));
    EXPECT_EQ(wexoSliderValue(id), before);
    EXPECT_TRUE(fake::calls("changed").empty());
    EXPECT_TRUE(fake::calls("done").empty());
}

// ---- done ----------------------------------------------------------------------

TEST_F(Tune, DoneComesOnceAtTheReleaseAfterTheLastChange) {
    press(id, 1);
    fake::advance(600);
    EXPECT_TRUE(fake::calls("done").empty());
    release(id, 1);
    fake::advance(1000);
    const auto names = fake::callNames();
    const auto lastChange = std::find(names.rbegin(), names.rend(), "changed");
    const auto doneAt = std::find(names.begin(), names.end(), "done");
    ASSERT_NE(doneAt, names.end());
    EXPECT_LT(names.rend() - lastChange - 1, doneAt - names.begin());
    const auto dones = fake::calls("done");
    ASSERT_EQ(dones.size(), 1u);
    EXPECT_EQ(dones[0].args[0], id);
    EXPECT_EQ(static_cast<float>(dones[0].args[1]), wexoSliderValue(id));
    EXPECT_EQ(dones[0].window, parent);
}

// A second button's press ends the first edit; the done callback ran with the
// parent current, yet the press redraws the slider, not the parent.
TEST_F(Tune, APressAfterADoneStillRedrawsTheSlider) {
    press(id, 1);
    fake::clearRedisplays();
    fake::clearCalls();
    press(id, kLength - 1, GLUT_RIGHT_BUTTON);
    ASSERT_EQ(fake::calls("done").size(), 1u);
    EXPECT_EQ(fake::window(id).redisplays, 1);
    EXPECT_EQ(fake::window(parent).redisplays, 0);
    EXPECT_EQ(fake::calls("changed").back().window, parent);
}

TEST_F(Tune, DoneNeverComesForTheProgramsChangesOrAnEditThatChangedNothing) {
    wexoSetSliderValue(id, 0.2f);
    glutSetWindow(parent);
    wexoReshape(400, 300);
    wexoReshape(600, 620);
    (void)make(true);
    press(id, knob(id));  // on the knob, no motion
    release(id, knob(id));
    press(id, knob(id));  // away and back
    drag(id, knob(id) + 40);
    drag(id, knob(id) - 40);
    release(id, 0);
    EXPECT_TRUE(fake::calls("done").empty());
}

TEST_F(Tune, EachKeyAndEachNotchIsAnEditOfItsOwn) {
    wexoSetSliderKeys(id, 1);
    wexoSetSliderWheel(id, 1);
    key(id, GLUT_KEY_RIGHT);
    key(id, GLUT_KEY_RIGHT);
    notch(id, 3);
    EXPECT_EQ(values("done"), values("changed"));
    // Each after its change.
    std::vector<std::string> order;
    for (const std::string& name : fake::callNames())
        if (name == "changed" || name == "done") order.push_back(name);
    EXPECT_EQ(order,
              (std::vector<std::string>{"changed", "done", "changed", "done", "changed", "done"}));
}

TEST_F(Tune, DisablingOrDestroyingEndsTheEditWithADone) {
    press(id, knob(id));
    drag(id, knob(id) + 30);
    wexoSetSliderEnabled(id, 0);
    EXPECT_EQ(values("done"), (std::vector<float>{wexoSliderValue(id)}));
    EXPECT_EQ(fake::state().current, parent);

    const int other = make(false);
    press(other, 1);
    glutSetWindow(other);
    wexoDestroySlider(other);
    ASSERT_EQ(fake::calls("done").size(), 1u);
    EXPECT_EQ(fake::calls("done")[0].args[0], other);
    EXPECT_EQ(fake::state().current, parent);  // the destroyed window was current
}

// The program moving the value while the user holds the knob is no edit of
// the user's: the release that follows says nothing.
TEST_F(Tune, TheProgramsChangesDuringAPressAreNotTheUsers) {
    press(id, knob(id));
    glutSetWindow(parent);
    wexoSetSliderValue(id, 0.8f);
    release(id, knob(id));
    wexoSetSliderValue(id, 0.3f);
    press(id, knob(id));
    wexoSetSliderSteps(id, 2);  // snaps 0.3 to 0, untold
    release(id, knob(id));
    EXPECT_TRUE(fake::calls("done").empty());
}

void changeThenDestroy(int slider, float value, void*) {
    fake::note("changed", {double(slider), value});
    wexoDestroySlider(slider);
}

// Destroying the slider from the change report still ends the edit with its
// done notice, whichever kind of edit it was.
TEST_F(Tune, DestroyingFromTheChangeReportEndsAnyEditWithADone) {
    const std::function<void(int)> edits[] = {
        [](int s) { press(s, 1); },
        [](int s) {
            wexoSetSliderKeys(s, 1);
            key(s, GLUT_KEY_RIGHT);
        },
        [](int s) {
            wexoSetSliderWheel(s, 1);
            // Only the notch: its release would go to a window that is gone.
            fake::deliverMouse(s, 3, GLUT_DOWN, 10, 10);
        },
    };
    for (const auto& edit : edits) {
        const int s = make(false);
        wexoSetSliderCallback(s, changeThenDestroy, nullptr);
        edit(s);
        EXPECT_EQ(record(s), nullptr);
        ASSERT_EQ(fake::calls("done").size(), 1u);
        EXPECT_EQ(fake::calls("done")[0].args[0], s);
        fake::clearCalls();
    }
}

// A key during a held press is an edit of its own; the press's edit goes on
// from where it began.
TEST_F(Tune, AKeyDuringAHeldPressIsAnEditOfItsOwn) {
    const int other = make(false);
    wexoSetSliderKeys(other, 1);
    wexoSetSliderKeys(id, 1);
    press(id, 1);
    key(other, GLUT_KEY_RIGHT);
    ASSERT_EQ(fake::calls("done").size(), 1u);
    EXPECT_EQ(fake::calls("done")[0].args[0], other);
    release(id, 1);
    ASSERT_EQ(fake::calls("done").size(), 2u);
    EXPECT_EQ(fake::calls("done")[1].args[0], id);

    // On the same slider: each edit that changed the value is told, the key's
    // at once and the press's at the release.
    fake::clearCalls();
    press(id, knob(id));
    key(id, GLUT_KEY_RIGHT);
    EXPECT_EQ(fake::calls("done").size(), 1u);
    release(id, knob(id));
    EXPECT_EQ(fake::calls("done").size(), 2u);
}

void destroyOnDone(int slider, float, void*) { wexoDestroySlider(slider); }

// A done callback that destroys the current slider leaves nothing to make
// current again.
TEST_F(Tune, AWindowGoneInTheDoneCallbackIsNotMadeCurrent) {
    wexoSetSliderDoneCallback(id, destroyOnDone, nullptr);
    press(id, 1);
    glutSetWindow(id);
    EXPECT_EQ(wexoSetSliderEnabled(id, 0), 0);
    EXPECT_EQ(record(id), nullptr);
    EXPECT_TRUE(fake::state().warnings.empty()) << fake::state().warnings.front();

    const int other = make(false);
    wexoSetSliderDoneCallback(other, destroyOnDone, nullptr);
    press(other, 1);
    glutSetWindow(other);
    EXPECT_EQ(wexoDestroySlider(other), 0);
    EXPECT_TRUE(fake::state().warnings.empty()) << fake::state().warnings.front();
}

// ---- fine drag -----------------------------------------------------------------

TEST_F(Tune, ShiftAtThePressDragsAtATenthKeepingTheFractions) {
    const int start = knob(id);
    press(id, start, GLUT_LEFT_BUTTON, GLUT_ACTIVE_SHIFT);
    struct {
        int pointer;  // from the press
        int knob;     // from the knob at the press
    } const path[] = {{5, 0}, {9, 0}, {10, 1}, {19, 1}, {25, 2}, {-9, 0}, {-15, -1}, {200, 20}};
    for (const auto& step : path) {
        drag(id, start + step.pointer);
        EXPECT_EQ(knob(id), start + step.knob) << "pointer " << step.pointer;
    }
    // A slow hand reaches every pixel.
    std::vector<int> seen;
    for (int p = start; p <= start + 100; ++p) {
        drag(id, p);
        if (seen.empty() || seen.back() != knob(id)) seen.push_back(knob(id));
    }
    EXPECT_EQ(seen.size(), 11u);
    EXPECT_EQ(seen.back(), start + 10);
    release(id, start);
    // Without Shift, a drag goes one to one again.
    press(id, knob(id));
    const int plain = knob(id);
    drag(id, plain + 30);
    EXPECT_EQ(knob(id), plain + 30);
}

TEST_F(Tune, AFineDragWithStepsLandsOnPositions) {
    wexoSetSliderSteps(id, 256);  // about 2.08 pixels a position
    const int start = knob(id);
    press(id, start, GLUT_LEFT_BUTTON, GLUT_ACTIVE_SHIFT);
    drag(id, start + 50);  // 5 pixels: two positions and a bit
    const float v = wexoSliderValue(id);
    EXPECT_EQ(v, static_cast<float>(std::round(v * 255.0) / 255.0));
    EXPECT_EQ(v, static_cast<float>((128.0 + 2.0) / 255.0));
}

// ---- disabled ------------------------------------------------------------------

TEST_F(Tune, ADisabledSliderIgnoresEveryKindOfInput) {
    wexoSetSliderKeys(id, 1);
    wexoSetSliderWheel(id, 1);
    const int vertical = make(true);
    wexoSetSliderKeys(vertical, 1);
    for (int s : {id, vertical}) {
        ASSERT_EQ(wexoSetSliderEnabled(s, 0), 0);
        const int k = knob(s);
        fake::clearCalls();
        press(s, 1);
        fake::advance(1000);
        release(s, 1);
        press(s, k);
        drag(s, k + 50);
        release(s, k + 50);
        key(s, GLUT_KEY_END);
        notch(s, 3);
        notch(s, 4);
        fake::deliverPassive(s, wx(s, k), wy(s, k));
        EXPECT_EQ(knob(s), k);
        EXPECT_EQ(record(s)->highlighted, 0);
        EXPECT_TRUE(fake::calls("changed").empty());
        EXPECT_TRUE(fake::calls("done").empty());
        EXPECT_EQ(fake::pendingTimers(), 0u);
    }
}

TEST_F(Tune, DisablingEndsADragAndARepeatAndStillCountsAsAButtonEvent) {
    press(id, 1);
    wexoSetSliderEnabled(id, 0);
    fake::clearCalls();
    fake::advance(1000);
    EXPECT_TRUE(fake::calls("changed").empty());

    // A press on a disabled slider ends another slider's pending repeat.
    const int other = make(false);
    press(other, 1);
    const int paged = knob(other);
    press(id, 1);
    fake::advance(1000);
    EXPECT_EQ(knob(other), paged);

    wexoSetSliderEnabled(id, 1);
    press(id, knob(id));
    wexoSetSliderEnabled(id, 0);
    EXPECT_EQ(wexo::interaction.dragSlider, nullptr);
    // The program still moves it.
    EXPECT_EQ(wexoSetSliderValue(id, 1.0f), 0);
    EXPECT_EQ(knob(id), 554);
}

std::vector<fake::Call> colours(const std::vector<fake::Call>& calls) {
    std::vector<fake::Call> out;
    for (const fake::Call& c : calls)
        if (c.name == "glColor3f" || c.name == "glClearColor" || c.name == "glClear")
            out.push_back(c);
    return out;
}

std::vector<fake::Call> frame(int s) {
    fake::clearCalls();
    fake::deliverDisplay(s);
    return fake::state().calls;
}

float grey(double r, double g, double b) {
    return static_cast<float>(0.5 + ((0.299 * r + 0.587 * g + 0.114 * b) - 0.5) / 2.0);
}

TEST_F(Tune, ADisabledSliderIsDrawnInTheGreysOfItsColours) {
    const auto lit = frame(id);
    wexoSetSliderEnabled(id, 0);
    const auto off = frame(id);
    // The same drawing, colour for colour, with the clear colour greyed too.
    const auto before = colours(lit);
    const auto after = colours(off);
    ASSERT_EQ(before[0].name, "glClear");
    ASSERT_EQ(after.size(), before.size() + 2);
    EXPECT_EQ(after[0].name, "glClearColor");
    const float black = grey(0, 0, 0);
    EXPECT_EQ(after[0].args, (std::vector<double>{black, black, black, 0}));
    EXPECT_EQ(after[1].name, "glClear");
    EXPECT_EQ(after[2].args, (std::vector<double>{0, 0, 0, 0}));
    for (std::size_t i = 1; i < before.size(); ++i) {
        const auto& rgb = before[i].args;
        const float g = grey(rgb[0], rgb[1], rgb[2]);
        EXPECT_EQ(after[i + 2].args, (std::vector<double>{g, g, g})) << "colour " << i;
    }
    // The geometry is untouched.
    std::vector<std::string> names;
    for (const auto& c : off)
        if (c.name != "glClearColor") names.push_back(c.name);
    std::vector<std::string> want;
    for (const auto& c : lit) want.push_back(c.name);
    EXPECT_EQ(names, want);
    // Enabled again, drawn as before.
    wexoSetSliderEnabled(id, 1);
    const auto again = frame(id);
    ASSERT_EQ(again.size(), lit.size());
    for (std::size_t i = 0; i < lit.size(); ++i) EXPECT_EQ(again[i].args, lit[i].args) << i;
}

TEST_F(Tune, DisablingRedrawsAndLeavesTheCurrentWindow) {
    fake::clearRedisplays();
    const int other = glutCreateWindow("other");
    ASSERT_EQ(wexoSetSliderEnabled(id, 0), 0);
    EXPECT_EQ(fake::window(id).redisplays, 1);
    EXPECT_EQ(fake::state().current, other);
    EXPECT_EQ(wexoSetSliderEnabled(12345, 0), -1);
    EXPECT_EQ(wexoSetSliderWheel(12345, 1), -1);
    EXPECT_EQ(wexoSetSliderDoneCallback(12345, done, nullptr), -1);
    EXPECT_EQ(fake::state().current, other);
}

// ---- wheel ---------------------------------------------------------------------

TEST_F(Tune, TheWheelIsAButtonUntilAskedFor) {
    // Off: button 3 beside the knob pages towards the pointer, as any button.
    const int k = knob(id);
    press(id, 1, 3);
    release(id, 1, 3);
    EXPECT_EQ(knob(id), k - 24);
}

TEST_F(Tune, EachNotchPagesUpOrDownOnBothOrientationsWithoutRepeat) {
    for (bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        const int s = vertical ? make(true) : id;
        wexoSetSliderWheel(s, 1);
        const int k = knob(s);
        notch(s, 3);  // up: towards 1, also with the pointer below the knob
        EXPECT_EQ(knob(s), k + 23);
        notch(s, 4);
        notch(s, 4);
        EXPECT_EQ(knob(s), k + 23 - 24 - 24);
        // On the knob too.
        fake::deliverMouse(s, 3, GLUT_DOWN, wx(s, knob(s)), wy(s, knob(s)));
        fake::deliverMouse(s, 3, GLUT_UP, wx(s, knob(s)), wy(s, knob(s)));
        EXPECT_EQ(knob(s), k + 23 - 48 + 23);
        fake::advance(1000);
        EXPECT_EQ(fake::pendingTimers(), 0u);
    }
}

TEST_F(Tune, ANotchsReleaseEndsNoDrag) {
    wexoSetSliderWheel(id, 1);
    const int k = knob(id);
    press(id, k);
    notch(id, 3);
    drag(id, k + 10);
    EXPECT_EQ(knob(id), k + 23 + 10);
    EXPECT_EQ(wexo::interaction.dragSlider, record(id));
}

}  // namespace
