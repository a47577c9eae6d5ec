// SPDX-License-Identifier: MIT
// A key's press and release as the program hears them, over its own window
// and over sliders and a panel: no key it heard pressed stays held, the
// sliders' own keys stay theirs, and forwarded keys follow the parent's key
// repeat setting.
#include <GL/glut.h>
// After glut.h, which defines what it needs.
#include <GL/freeglut_ext.h>

#include <string>
#include <vector>

#include "support.h"

namespace {

// What the program hears of the key, its own window's handlers and the
// forwarded ones alike: 'd' a press, 'u' a release.
std::string heard;

void down(unsigned char, int, int) { heard += 'd'; }
void up(unsigned char, int, int) { heard += 'u'; }
void specialDown(int, int, int) { heard += 'd'; }
void specialUp(int, int, int) { heard += 'u'; }

// Where the pointer is: the parent, a slider window whose keys are on, one
// whose keys are off, a panel's slider with keys on, and the panel beside it.
enum class At { kParent, kKeyed, kKeyless, kPanelSlider, kPanelBeside };

enum class Op {
    kTo,       // the pointer moves there
    kPress,    // the key, where the pointer is
    kRepeat,   // one auto-repeat of it, as freeglut delivers it there
    kRelease,  // its release
    kWait,     // 100 ms of nothing
};

struct Step {
    Op op;
    At at = At::kParent;  // for kTo
};

struct Sequence {
    const char* name;
    bool character;  // 'a' rather than Right, which the keyed sliders use
    bool ignoreRepeats;
    std::vector<Step> steps;
    const char* heard;  // what the program hears, in order
};

void PrintTo(const Sequence& s, std::ostream* os) { *os << s.name; }

class KeyReleases : public ToolkitTest, public ::testing::WithParamInterface<Sequence> {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        heard.clear();
        parent = makeParent(600, 400);
        glutKeyboardFunc(down);
        glutKeyboardUpFunc(up);
        glutSpecialFunc(specialDown);
        glutSpecialUpFunc(specialUp);
        keyed = wexoHorizontalSlider(parent, 10, 10, 300, 20, 0.5f, nullptr);
        wexoSetSliderKeys(keyed, 1);
        keyless = wexoHorizontalSlider(parent, 10, 50, 300, 20, 0.5f, nullptr);
        panel = wexoCreatePanel(parent, 10, 100, 300, 60);
        panelSlider = wexoHorizontalSlider(panel, 0, 0, 200, 20, 0.5f, nullptr);
        wexoSetSliderKeys(panelSlider, 1);
        ASSERT_EQ(wexoForwardKeys(parent, down, specialDown), 0);
        ASSERT_EQ(wexoForwardKeyUps(parent, up, specialUp), 0);
        glutSetWindow(parent);
    }

    int windowAt(At at) const {
        switch (at) {
            case At::kKeyed:
                return keyed;
            case At::kKeyless:
                return keyless;
            case At::kPanelSlider:
            case At::kPanelBeside:
                return panel;
            default:
                return parent;
        }
    }

    // The pointer in that window's pixels.
    static int xAt(At at) { return at == At::kParent ? 450 : at == At::kPanelBeside ? 250 : 100; }
    static int yAt(At at) { return at == At::kParent ? 300 : at == At::kPanelBeside ? 40 : 10; }

    // The pointer crosses windows as X tells of it: the one left, the one
    // entered, then a motion in it.
    void moveTo(At to) {
        const int from = windowAt(pointer);
        const int into = windowAt(to);
        if (from != into) {
            fake::deliverEntry(from, GLUT_LEFT);
            fake::deliverEntry(into, GLUT_ENTERED);
        }
        fake::deliverPassive(into, xAt(to), yAt(to));
        pointer = to;
    }

    void key(Op op, bool character) {
        const int w = windowAt(pointer);
        const int x = xAt(pointer);
        const int y = yAt(pointer);
        if (character) {
            if (op == Op::kPress) fake::deliverKeyboard(w, 'a', x, y);
            if (op == Op::kRepeat) fake::deliverKeyboardRepeat(w, 'a', x, y);
            if (op == Op::kRelease) fake::deliverKeyboardUp(w, 'a', x, y);
        } else {
            if (op == Op::kPress) fake::deliverSpecial(w, GLUT_KEY_RIGHT, x, y);
            if (op == Op::kRepeat) fake::deliverSpecialRepeat(w, GLUT_KEY_RIGHT, x, y);
            if (op == Op::kRelease) fake::deliverSpecialUp(w, GLUT_KEY_RIGHT, x, y);
        }
    }

    void run(const Sequence& s) {
        for (const Step& step : s.steps) {
            if (step.op == Op::kTo) {
                moveTo(step.at);
            } else if (step.op == Op::kWait) {
                fake::advance(100);
            } else {
                key(step.op, s.character);
            }
        }
        fake::advance(100);
    }

    int parent = 0;
    int keyed = 0;
    int keyless = 0;
    int panel = 0;
    int panelSlider = 0;
    At pointer = At::kParent;
};

TEST_P(KeyReleases, TheProgramHearsEveryKeyItHeardPressedGoUp) {
    const Sequence& s = GetParam();
    if (s.ignoreRepeats) {
        glutSetWindow(parent);
        glutIgnoreKeyRepeat(1);
    }
    const float keyedBefore = wexoSliderValue(keyed);
    run(s);
    EXPECT_EQ(heard, s.heard);
    // Whatever it heard last of the key is a release, or it heard nothing.
    EXPECT_TRUE(heard.empty() || heard.back() == 'u') << heard;
    // The keyed slider's own presses still move it.
    bool ownPress = false;
    At at = At::kParent;
    for (const Step& step : s.steps) {
        if (step.op == Op::kTo) at = step.at;
        ownPress = ownPress || (step.op != Op::kTo && step.op != Op::kWait &&
                                step.op != Op::kRelease && at == At::kKeyed && !s.character);
    }
    if (ownPress) {
        EXPECT_GT(wexoSliderValue(keyed), keyedBefore);
    }
}

using O = Op;
const Sequence kSequences[] = {
    // A slider's own key, held and let go over it: all of it the slider's.
    {"own_key_held",
     false,
     false,
     {{O::kTo, At::kKeyed}, {O::kPress}, {O::kRepeat}, {O::kRepeat}, {O::kRelease}},
     ""},
    // Held over a slider, let go over the parent; later pressed over the
    // parent and let go over that slider: the second release is the program's.
    {"taken_then_pressed_over_the_parent",
     false,
     false,
     {{O::kTo, At::kKeyed},
      {O::kPress},
      {O::kTo, At::kParent},
      {O::kRelease},
      {O::kWait},
      {O::kPress},
      {O::kTo, At::kKeyed},
      {O::kRelease}},
     "udu"},
    {"pressed_over_the_parent_let_go_over_a_slider",
     false,
     false,
     {{O::kPress}, {O::kTo, At::kKeyed}, {O::kRelease}},
     "du"},
    // The first repeat over the slider tells the program the key went up;
    // the slider takes the presses after it.
    {"pressed_over_the_parent_repeating_over_a_slider",
     false,
     false,
     {{O::kPress}, {O::kTo, At::kKeyed}, {O::kRepeat}, {O::kRepeat}, {O::kRelease}},
     "du"},
    {"taken_over_a_panel_slider_repeating_beside_it",
     false,
     false,
     {{O::kTo, At::kPanelSlider},
      {O::kPress},
      {O::kTo, At::kPanelBeside},
      {O::kRepeat},
      {O::kRelease}},
     "du"},
    {"taken_over_a_slider_let_go_over_another",
     false,
     false,
     {{O::kTo, At::kKeyed}, {O::kPress}, {O::kTo, At::kKeyless}, {O::kRelease}},
     "u"},
    {"taken_over_a_slider_out_and_back_in",
     false,
     false,
     {{O::kTo, At::kKeyed},
      {O::kPress},
      {O::kTo, At::kParent},
      {O::kTo, At::kKeyed},
      {O::kRelease}},
     "u"},
    {"taken_over_a_panel_slider_out_and_back_in",
     false,
     false,
     {{O::kTo, At::kPanelSlider},
      {O::kPress},
      {O::kTo, At::kParent},
      {O::kTo, At::kPanelSlider},
      {O::kRelease}},
     "u"},
    {"forwarded_repeats_as_freeglut_delivers_them",
     false,
     false,
     {{O::kTo, At::kKeyless}, {O::kPress}, {O::kRepeat}, {O::kRepeat}, {O::kRelease}},
     "dududu"},
    // With the parent ignoring key repeats: one press and one release.
    {"forwarded_held_with_repeats_ignored",
     false,
     true,
     {{O::kTo, At::kKeyless}, {O::kPress}, {O::kRepeat}, {O::kRepeat}, {O::kRelease}},
     "du"},
    {"forwarded_character_held_with_repeats_ignored",
     true,
     true,
     {{O::kTo, At::kKeyed}, {O::kPress}, {O::kRepeat}, {O::kRepeat}, {O::kRelease}},
     "du"},
    {"beside_a_panel_slider_with_repeats_ignored",
     false,
     true,
     {{O::kTo, At::kPanelBeside}, {O::kPress}, {O::kRepeat}, {O::kRelease}},
     "du"},
    // The release waiting over the slider goes to the program before the
    // slider takes the repeat's press.
    {"pressed_over_the_parent_repeating_over_a_slider_with_repeats_ignored",
     false,
     true,
     {{O::kPress}, {O::kTo, At::kKeyed}, {O::kRepeat}, {O::kRepeat}, {O::kRelease}},
     "du"},
    {"forwarded_over_a_slider_repeating_over_the_parent_with_repeats_ignored",
     false,
     true,
     {{O::kTo, At::kKeyless}, {O::kPress}, {O::kTo, At::kParent}, {O::kRepeat}, {O::kRelease}},
     "du"},
    // The slider's own held key stays all its own.
    {"own_key_held_with_repeats_ignored",
     false,
     true,
     {{O::kTo, At::kKeyed}, {O::kPress}, {O::kRepeat}, {O::kRepeat}, {O::kRelease}},
     ""},
};

INSTANTIATE_TEST_SUITE_P(Sequences, KeyReleases, ::testing::ValuesIn(kSequences),
                         [](const auto& param) { return std::string(param.param.name); });

// ---- repeats ---------------------------------------------------------------------

class Repeats : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        heard.clear();
        parent = makeParent(600, 400);
        id = wexoHorizontalSlider(parent, 10, 10, 300, 20, 0.5f, nullptr);
        ASSERT_EQ(wexoForwardKeys(parent, down, specialDown), 0);
        ASSERT_EQ(wexoForwardKeyUps(parent, up, specialUp), 0);
        glutSetWindow(parent);
    }

    int parent = 0;
    int id = 0;
};

TEST_F(Repeats, AForwardedReleaseWaitsForTheRepeatThenReachesTheParentWithItsPlace) {
    glutIgnoreKeyRepeat(1);
    fake::deliverSpecial(id, GLUT_KEY_F4, 7, 9);
    fake::deliverSpecialUp(id, GLUT_KEY_F4, 8, 9);
    // Nothing yet: a press may follow at once.
    EXPECT_EQ(heard, "d");
    fake::advance(29);
    EXPECT_EQ(heard, "d");
    fake::clearCalls();
    fake::advance(1);
    EXPECT_EQ(heard, "du");
    const auto ups = fake::calls("glutSetWindow");
    ASSERT_FALSE(ups.empty());
    EXPECT_EQ(ups.front().args[0], parent);
    // The timer leaves the program's window current.
    EXPECT_EQ(fake::state().current, parent);
}

TEST_F(Repeats, AnotherKeyLetsTheWaitingReleaseGoFirst) {
    glutIgnoreKeyRepeat(1);
    fake::deliverSpecial(id, GLUT_KEY_F4, 7, 9);
    fake::deliverSpecialUp(id, GLUT_KEY_F4, 7, 9);
    fake::deliverKeyboard(id, 'x', 7, 9);
    EXPECT_EQ(heard, "dud");
    fake::deliverKeyboardUp(id, 'x', 7, 9);
    fake::deliverSpecial(id, GLUT_KEY_F5, 7, 9);
    EXPECT_EQ(heard, "dudud");
    fake::advance(100);
    EXPECT_EQ(heard, "dudud");
}

TEST_F(Repeats, GlutSetKeyRepeatOffLeavesOnePressAndOneRelease) {
    glutSetKeyRepeat(GLUT_KEY_REPEAT_OFF);
    fake::deliverSpecial(id, GLUT_KEY_F4, 7, 9);
    for (int i = 0; i < 5; i++) fake::deliverSpecialRepeat(id, GLUT_KEY_F4, 7, 9);
    fake::deliverSpecialUp(id, GLUT_KEY_F4, 7, 9);
    EXPECT_EQ(heard, "du");
}

TEST_F(Repeats, TheSlidersOwnHeldKeyStillRepeatsWhenTheParentIgnoresRepeats) {
    glutIgnoreKeyRepeat(1);
    wexoSetSliderKeys(id, 1);
    const int knob = record(id)->knob;
    fake::deliverSpecial(id, GLUT_KEY_RIGHT, 7, 9);
    for (int i = 0; i < 4; i++) fake::deliverSpecialRepeat(id, GLUT_KEY_RIGHT, 7, 9);
    fake::deliverSpecialUp(id, GLUT_KEY_RIGHT, 7, 9);
    fake::advance(100);
    EXPECT_EQ(record(id)->knob, knob + 5);
    EXPECT_EQ(heard, "");
}

TEST_F(Repeats, AWaitingReleaseReachesTheParentWhenTheSlidersWindowCloses) {
    glutIgnoreKeyRepeat(1);
    fake::deliverSpecial(id, GLUT_KEY_F4, 7, 9);
    fake::deliverSpecialUp(id, GLUT_KEY_F4, 7, 9);
    glutDestroyWindow(id);
    fake::endTurn();
    EXPECT_EQ(heard, "du");
    fake::advance(100);
    EXPECT_EQ(heard, "du");
}

TEST_F(Repeats, AReleaseOverAWindowOnItsWayOutIsForwarded) {
    wexoSetSliderKeys(id, 1);
    // Pressed over the parent, the slider destroyed, let go over its window
    // before freeglut closes it.
    wexoDestroySlider(id);
    fake::deliverSpecialUp(id, GLUT_KEY_RIGHT, 7, 9);
    fake::deliverKeyboardUp(id, 'a', 7, 9);
    EXPECT_EQ(heard, "uu");
    EXPECT_EQ(fake::state().current, parent);
}

}  // namespace
