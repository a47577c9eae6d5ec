// SPDX-License-Identifier: MIT
// Edits by the user and what a program asks about them: held keys, the
// editing state, keys forwarded to the parent, placing a slider anew, and
// the limits of steps, values and initialisation.
#include <GL/glut.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "support.h"

namespace {

// At this length the knob has 531 pixels of travel, and at the value 0.5 it sits at pixel 288. A
// press at x = 1 therefore lands beside the knob, which the tests below count on.
constexpr int kLength = 580;
constexpr int kAcross = 20;

using noted::changed;
using noted::done;
using noted::values;

// The parent's reshape handler, as a client writes it.
void parentReshape(int width, int height) { wexoReshape(width, height); }

// Gives each test one slider with its keyboard on, in a parent of its own. The recorded calls are
// cleared at the end of SetUp(), so what a test finds among them was caused by the test itself.
class Edits : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        parent = makeParent(600, 620);
        // GLUT ties a reshape handler to the current window, so this is done before make() creates
        // a subwindow. Without the handler the reshapes delivered later would not lay the sliders
        // out.
        glutReshapeFunc(parentReshape);
        id = make(parent, 0, 0, kLength, kAcross);
        wexoSetSliderKeys(id, 1);
        glutSetWindow(parent);
        fake::clearCalls();
    }

    static int make(int in, int x, int y, int width, int height, bool vertical = false,
                    float value = 0.5f) {
        // Both callbacks only note what they are told, under the names "changed" and "done". The
        // tests read them back with values() and fake::calls().
        const int s = vertical ? wexoVerticalSlider(in, x, y, width, height, value, nullptr)
                               : wexoHorizontalSlider(in, x, y, width, height, value, nullptr);
        wexoSetSliderCallback(s, changed, nullptr);
        wexoSetSliderDoneCallback(s, done, nullptr);
        return s;
    }

    static void press(int s, int x, int button = GLUT_LEFT_BUTTON) {
        // The y of 10 is the middle of a slider 20 pixels across, so for a horizontal slider x
        // alone decides what is hit.
        fake::deliverMouse(s, button, GLUT_DOWN, x, 10);
    }
    static void release(int s, int x, int button = GLUT_LEFT_BUTTON) {
        fake::deliverMouse(s, button, GLUT_UP, x, 10);
    }
    // Pressed and let go, and nothing follows for long enough to end the edit.
    static void key(int s, int k) { ToolkitTest::key(s, k, 100); }
    static int knob(int s) { return record(s)->knob; }

    int parent = 0;
    int id = 0;
};

// ---- held keys -----------------------------------------------------------------

struct HeldCase {
    const char* name;
    int key;
    // The sign of the change that a press has to make: 1 raises the value, -1 lowers it.
    int direction;
};

void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.name; }

class HeldKey : public Edits, public ::testing::WithParamInterface<HeldCase> {};

// X sends each auto-repeat as a release and, at once, a press: every press
// moves and reports, and the edit ends once a release stays alone.
TEST_P(HeldKey, IsOneEditThatEndsWhenNoPressFollowsTheRelease) {
    const auto [name, k, direction] = GetParam();
    fake::deliverSpecial(id, k, 10, 10);
    // Five pairs of release and press after the first press make six presses and so six reports.
    // The gap of 25 ms must still pass as an auto-repeat, since the edit is expected to be open 29
    // ms after a release.
    for (unsigned gap : {0u, 0u, 0u, 25u, 0u}) {
        fake::deliverSpecialUp(id, k, 10, 10);
        fake::advance(gap);
        fake::deliverSpecial(id, k, 10, 10);
    }
    const std::vector<float> reports = values("changed");
    ASSERT_EQ(reports.size(), 6u);
    float last = 0.5f;
    for (float v : reports) {
        EXPECT_EQ(v > last, direction > 0) << v;
        // Needed beside the check above: for a lowering key an unchanged value would pass that
        // one, as v > last and direction > 0 are then both false.
        EXPECT_NE(v, last);
        last = v;
    }
    EXPECT_EQ(wexoSliderValue(id), last);
    EXPECT_TRUE(fake::calls("done").empty()) << "an auto-repeat ended the edit";
    EXPECT_EQ(wexoSliderEditing(id), 1);

    fake::deliverSpecialUp(id, k, 10, 10);
    // Time runs from the lone release. At 29 ms the edit has to be open still, and the 71 ms that
    // follow bring it to 100, by which time it has to be over.
    fake::advance(29);
    EXPECT_TRUE(fake::calls("done").empty()) << "done before the release was known";
    EXPECT_EQ(wexoSliderEditing(id), 1);
    fake::advance(71);
    const auto dones = fake::calls("done");
    ASSERT_EQ(dones.size(), 1u);
    // The recorder keeps its arguments as doubles, so the value is narrowed to float again before
    // the exact comparison.
    EXPECT_EQ(static_cast<float>(dones[0].args[1]), last);
    // The window noted with a call is the one that was current while the callback ran: the parent,
    // not the slider that had the key.
    EXPECT_EQ(dones[0].window, parent);
    EXPECT_EQ(wexoSliderEditing(id), 0);
    fake::advance(1000);
    EXPECT_EQ(fake::calls("done").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Keys, HeldKey,
                         ::testing::Values(HeldCase{"Right", GLUT_KEY_RIGHT, 1},
                                           HeldCase{"Left", GLUT_KEY_LEFT, -1},
                                           HeldCase{"Up", GLUT_KEY_UP, 1},
                                           HeldCase{"Down", GLUT_KEY_DOWN, -1},
                                           HeldCase{"PageUp", GLUT_KEY_PAGE_UP, 1},
                                           HeldCase{"PageDown", GLUT_KEY_PAGE_DOWN, -1}),
                         [](const auto& i) { return std::string(i.param.name); });

struct EndCase {
    const char* name;
    // A plain function pointer, so a case can be a lambda only if it captures nothing. The slider
    // comes in as the argument.
    void (*end)(int s);
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class HeldKeyEnds : public Edits, public ::testing::WithParamInterface<EndCase> {};

// Its release would go to another window, or nobody would hear it.
TEST_P(HeldKeyEnds, AtOnce) {
    // Press, release and press again is one auto-repeat: the key is down and its edit is open when
    // end() runs, with an earlier release already behind it.
    fake::deliverSpecial(id, GLUT_KEY_RIGHT, 10, 10);
    fake::deliverSpecialUp(id, GLUT_KEY_RIGHT, 10, 10);
    fake::deliverSpecial(id, GLUT_KEY_RIGHT, 10, 10);
    const float held = wexoSliderValue(id);
    ASSERT_NE(held, 0.5f);
    GetParam().end(id);
    // No time has passed since end(), so the report has to come from within that call, with the
    // value the key had reached.
    EXPECT_EQ(values("done"), std::vector<float>{held});
    EXPECT_EQ(wexoSliderEditing(id), 0);
    // The release that comes later ends nothing more.
    fake::deliverSpecialUp(id, GLUT_KEY_RIGHT, 10, 10);
    fake::advance(1000);
    EXPECT_EQ(fake::calls("done").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeldKeyEnds,
    ::testing::Values(EndCase{"leaving", [](int s) { fake::deliverEntry(s, GLUT_LEFT); }},
                      EndCase{"disabling", [](int s) { wexoSetSliderEnabled(s, 0); }}),
    [](const auto& i) { return std::string(i.param.name); });

// The counterpart of leaving: the entry handler is called with GLUT_ENTERED here and has to let
// the edit go on.
TEST_F(Edits, EnteringDoesNotEndAHeldKey) {
    fake::deliverSpecial(id, GLUT_KEY_RIGHT, 10, 10);
    fake::deliverEntry(id, GLUT_ENTERED);
    EXPECT_EQ(wexoSliderEditing(id), 1);
    EXPECT_TRUE(fake::calls("done").empty());
}

// Another key held on top ends the first edit before it moves anything, and
// the first key's release then is no longer the held key's.
TEST_F(Edits, AnotherKeyEndsTheHeldKeysEditAndStartsItsOwn) {
    fake::deliverSpecial(id, GLUT_KEY_RIGHT, 10, 10);
    fake::deliverSpecialUp(id, GLUT_KEY_RIGHT, 10, 10);
    fake::deliverSpecial(id, GLUT_KEY_RIGHT, 10, 10);
    // Saved before the Left press moves the value on, because the first edit's done has to report
    // this value and not the later one.
    const float right = wexoSliderValue(id);
    fake::deliverSpecial(id, GLUT_KEY_LEFT, 10, 10);
    const float left = wexoSliderValue(id);
    ASSERT_LT(left, right);
    // Right comes up while Left is down. A second later the edit must still be open, so a release
    // has to be matched with the key that is held.
    fake::deliverSpecialUp(id, GLUT_KEY_RIGHT, 10, 10);
    fake::advance(1000);
    EXPECT_EQ(wexoSliderEditing(id), 1) << "the first key's release ended the second's edit";
    fake::deliverSpecialUp(id, GLUT_KEY_LEFT, 10, 10);
    fake::advance(1000);
    EXPECT_EQ(wexoSliderEditing(id), 0);

    // Both kinds of report go into one list, as the order between them matters: the done for Right
    // has to come before the first changed for Left.
    std::vector<std::string> order;
    std::vector<float> told;
    for (const fake::Call& c : fake::state().calls) {
        if (c.name != "changed" && c.name != "done") continue;
        order.push_back(c.name);
        told.push_back(static_cast<float>(c.args[1]));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"changed", "changed", "done", "changed", "done"}));
    // The value after the first Right press was not saved, so told[0] is compared with itself. The
    // other four show that each done repeats the value of the changed before it.
    EXPECT_EQ(told, (std::vector<float>{told[0], right, right, left, left}));
}

TEST_F(Edits, TheKeyReleaseHandlerIsThereOnlyWithKeys) {
    const int s = make(parent, 0, 40, kLength, kAcross);
    EXPECT_EQ(fake::window(s).specialUp, nullptr);
    wexoSetSliderKeys(s, 1);
    EXPECT_NE(fake::window(s).specialUp, nullptr);
    const auto installs = fake::calls("glutSpecialUpFunc");
    ASSERT_FALSE(installs.empty());
    // GLUT installs a handler on the current window, so the toolkit has to select the slider for
    // this call; nothing in the test selects it.
    EXPECT_EQ(installs.back().window, s);
    wexoSetSliderKeys(s, 0);
    EXPECT_EQ(fake::window(s).specialUp, nullptr);
    // Forwarding needs the presses, not the releases.
    ASSERT_EQ(wexoForwardKeys(parent, nullptr, [](int, int, int) {}), 0);
    EXPECT_NE(fake::window(s).special, nullptr);
    EXPECT_EQ(fake::window(s).specialUp, nullptr);
}

// ---- editing ---------------------------------------------------------------------

TEST_F(Edits, EditingIsMinusOneForAnIdThatIsNoSlider) {
    // Creating a window makes it current, so this is the window that each lookup has to leave
    // current. The ids tried include real windows that are no sliders as well as numbers that name
    // no window.
    const int other = glutCreateWindow("other");
    for (int bad : {0, -1, parent, other, id + 1000, INT_MIN}) {
        EXPECT_EQ(wexoSliderEditing(bad), -1) << bad;
        EXPECT_EQ(fake::state().current, other);
    }
    // An idle slider answers 0, which keeps it apart from the -1 for an id that is no slider.
    EXPECT_EQ(wexoSliderEditing(id), 0);
}

struct PressCase {
    const char* name;
    // On the knob a press starts a drag; beside it the press pages and repeats. The edit has to
    // last equally long in both cases.
    bool onKnob;
};

void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

class EditingPress : public Edits, public ::testing::WithParamInterface<PressCase> {};

TEST_P(EditingPress, LastsFromThePressToTheNextButtonEvent) {
    const int other = make(parent, 0, 40, kLength, kAcross);
    const int x = GetParam().onKnob ? knob(id) : 1;
    press(id, x);
    EXPECT_EQ(wexoSliderEditing(id), 1);
    fake::advance(600);  // through auto-repeat firings, or nothing
    fake::deliverMotion(id, x + 3, 10);
    EXPECT_EQ(wexoSliderEditing(id), 1);
    EXPECT_EQ(wexoSliderEditing(other), 0);
    release(id, x);
    EXPECT_EQ(wexoSliderEditing(id), 0);

    // A press on another slider is the next button event too.
    press(id, x);
    // `id` has had no release since its press, so the press on the other slider has to close its
    // edit. The right button must count for this just as the left one does.
    press(other, knob(other), GLUT_RIGHT_BUTTON);
    EXPECT_EQ(wexoSliderEditing(id), 0);
    EXPECT_EQ(wexoSliderEditing(other), 1);
    // So is one on a disabled slider, which starts nothing.
    wexoSetSliderEnabled(id, 0);
    // The press on the disabled slider opens no edit, yet it still has to close the one that is
    // open on `other`.
    press(id, x);
    EXPECT_EQ(wexoSliderEditing(other), 0);
    EXPECT_EQ(wexoSliderEditing(id), 0);
    release(id, x);
}

INSTANTIATE_TEST_SUITE_P(Cases, EditingPress,
                         ::testing::Values(PressCase{"on_the_knob", true},
                                           PressCase{"beside_the_knob", false}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(Edits, DisablingEndsAnEditForGood) {
    for (bool onKnob : {true, false}) {
        const int x = onKnob ? knob(id) : 1;
        press(id, x);
        ASSERT_EQ(wexoSliderEditing(id), 1);
        wexoSetSliderEnabled(id, 0);
        EXPECT_EQ(wexoSliderEditing(id), 0);
        // The button is still down when the slider is enabled again. The second that follows is
        // long enough for a repeat to fire, and neither that nor the enabling may bring the edit
        // back.
        wexoSetSliderEnabled(id, 1);
        fake::advance(1000);
        EXPECT_EQ(wexoSliderEditing(id), 0);
        release(id, x);
    }
}

// ---- steps, values, initialisation ------------------------------------------------

TEST_F(Edits, StepCountsAboveAMillionAreRefusedAndChangeNothing) {
    // Seven steps are the positions 0/6 to 6/6. The value set next, 3/6, is one of them and is
    // kept as it is.
    ASSERT_EQ(wexoSetSliderSteps(id, 7), 0);
    wexoSetSliderValue(id, 3.0f / 6.0f);
    // Starts one above the limit and goes up to the largest int; a million itself is accepted at
    // the end of the test.
    for (int steps : {1000001, 2000000, INT_MAX}) {
        EXPECT_EQ(wexoSetSliderSteps(id, steps), -1) << steps;
        EXPECT_EQ(wexoSliderValue(id), 0.5f);
    }
    // Still seven positions: a key moves one of them.
    key(id, GLUT_KEY_RIGHT);
    // One position up from 3/6 is 4/6. Had a refused count taken effect, the key would have moved
    // the value by some other amount.
    EXPECT_EQ(wexoSliderValue(id), static_cast<float>(4.0 / 6.0));
    EXPECT_EQ(wexoSetSliderSteps(id, 1000000), 0);
}

// Neighbouring positions of a million still differ as floats, even next to 1.
TEST_F(Edits, WithAMillionStepsEveryArrowKeyMovesTheValue) {
    ASSERT_EQ(wexoSetSliderSteps(id, 1000000), 0);
    // A million positions are numbered 0 to 999999, so neighbours lie about 1e-6 apart. Floats
    // just below 1 are about 6e-8 apart, so two positions are still some 17 floats from each
    // other.
    const double last = 999999.0;
    struct Run {
        int from;  // a position
        int first;
        // The first key leads away from the end a run starts at, so no press is clamped: from
        // 999999 down to 999979 and back, or from 0 up to 20 and back.
        int second;
    } const runs[] = {{999999, GLUT_KEY_LEFT, GLUT_KEY_RIGHT},
                      {999999, GLUT_KEY_DOWN, GLUT_KEY_UP},
                      {0, GLUT_KEY_RIGHT, GLUT_KEY_LEFT},
                      {500000, GLUT_KEY_UP, GLUT_KEY_DOWN}};
    for (const Run& run : runs) {
        wexoSetSliderValue(id, static_cast<float>(run.from / last));
        int at = run.from;
        for (int i = 0; i < 40; i++) {
            const int k = i < 20 ? run.first : run.second;
            const bool up = k == GLUT_KEY_RIGHT || k == GLUT_KEY_UP;
            const float before = wexoSliderValue(id);
            key(id, k);
            // The position is kept as an integer and the expected value worked out afresh from it,
            // so rounding errors cannot add up over the 40 presses.
            at += up ? 1 : -1;
            ASSERT_NE(wexoSliderValue(id), before) << "from " << run.from << " key " << i;
            ASSERT_EQ(wexoSliderValue(id), static_cast<float>(at / last))
                << "from " << run.from << " key " << i;
        }
        EXPECT_EQ(at, run.from);
    }
}

TEST_F(Edits, CreationBeforeGlutInitReturnsZeroAndKeepsNothing) {
    // Remembered before the refused calls, so that a slider left in the list or a window left
    // behind would show.
    const wexo::Slider* const kept = wexo::sliderList;
    const std::size_t windows = fake::state().windows.size();
    fake::state().initialised = false;
    fake::clearCalls();
    EXPECT_EQ(wexoHorizontalSlider(parent, 0, 0, 100, 20, 0.5f, nullptr), 0);
    EXPECT_EQ(wexoVerticalSlider(parent, -1, 5, 20, -10, 0.5f, nullptr), 0);
    EXPECT_EQ(wexo::sliderList, kept);
    EXPECT_EQ(fake::state().windows.size(), windows);
    EXPECT_TRUE(fake::calls("glutCreateSubWindow").empty());
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(fake::state().errors.empty()) << fake::state().errors.front();
    // The same calls succeed once GLUT is up.
    fake::state().initialised = true;
    EXPECT_NE(wexoHorizontalSlider(parent, 0, 0, 100, 20, 0.5f, nullptr), 0);
}

TEST_F(Edits, NegativeZeroIsKeptAsZero) {
    for (int steps : {0, 5}) {
        ASSERT_EQ(wexoSetSliderSteps(id, steps), 0);
        // Moves the value off zero first, so that setting the negative zero is a real change.
        wexoSetSliderValue(id, 0.3f);
        ASSERT_EQ(wexoSetSliderValue(id, -0.0f), 0);
        EXPECT_EQ(wexoSliderValue(id), 0.0f) << steps;
        // -0.0f compares equal to 0.0f, so the check above passes for either; the sign bit tells
        // them apart.
        EXPECT_FALSE(std::signbit(wexoSliderValue(id))) << steps;
    }
    const int made = make(parent, 0, 40, kLength, kAcross, false, -0.0f);
    EXPECT_FALSE(std::signbit(wexoSliderValue(made)));
}

// ---- forwarding ------------------------------------------------------------------

void forwardedKeyboard(unsigned char key, int x, int y) {
    // The name noted differs from handler to handler, so a test can tell from the recorded calls
    // which one received the key.
    fake::note("keyboard", {double(key), double(x), double(y)});
}
void forwardedSpecial(int key, int x, int y) {
    fake::note("special", {double(key), double(x), double(y)});
}
void otherKeyboard(unsigned char key, int x, int y) {
    fake::note("other keyboard", {double(key), double(x), double(y)});
}

// Gives the parent two handlers, with sliders made before the call to wexoForwardKeys() and one
// made after it, since forwarding has to reach them whichever came first.
class Forwarding : public Edits {
protected:
    void SetUp() override {
        Edits::SetUp();
        // Edits turned the keyboard of `id` on. With it off the slider has no use for special
        // keys, and they have to go on to the parent.
        wexoSetSliderKeys(id, 0);
        // One slider placed from the parent's far edges, made before the call.
        before = make(parent, 30, -40, 300, kAcross);
        ASSERT_EQ(wexoForwardKeys(parent, forwardedKeyboard, forwardedSpecial), 0);
        after = make(parent, -1, -1, kAcross, 200, true);
        glutSetWindow(parent);
        fake::clearCalls();
    }

    // A key that reached the parent: the key, in the parent's pixels, with the
    // parent current.
    void expectForwarded(const char* name, int key, int s, int x, int y, int to = 0) {
        // Expects exactly one such call since the last clear and clears again at the end, so
        // checks made in a row do not count each other's keys.
        const auto got = fake::calls(name);
        ASSERT_EQ(got.size(), 1u) << name << " " << key;
        // The event comes in the slider's pixels and has to go on in the parent's: a key at 1,2 on
        // a slider placed at 50,60 arrives as 51,62.
        EXPECT_EQ(got[0].args, (std::vector<double>{double(key), double(fake::window(s).x + x),
                                                    double(fake::window(s).y + y)}))
            << name << " " << key;
        // No GLUT window has the id 0, so it can serve as the default that means the fixture's own
        // parent.
        EXPECT_EQ(got[0].window, to == 0 ? parent : to);
        fake::clearCalls();
    }

    int before = 0;
    int after = 0;
};

struct KeyCase {
    const char* name;
    int key;
    bool used;  // moves a slider with its keyboard on
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class ForwardedKey : public Forwarding, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ForwardedKey, GoesToTheParentUnlessTheSliderUsesIt) {
    const auto [name, k, used] = GetParam();
    for (int s : {id, before, after}) {
        SCOPED_TRACE(s);
        // Keyboard off: every key goes on.
        fake::deliverSpecial(s, k, 7, 9);
        expectForwarded("special", k, s, 7, 9);
        EXPECT_EQ(wexoSliderValue(s), 0.5f);

        // The same key again with the slider's keyboard on. Now the slider comes first, and the
        // parent gets only what the slider does not use.
        wexoSetSliderKeys(s, 1);
        fake::clearCalls();
        fake::deliverSpecial(s, k, 7, 9);
        fake::deliverSpecialUp(s, k, 7, 9);
        // Gives the release time to take effect, so the edit that a used key opened is over before
        // the character is sent.
        fake::advance(100);
        if (used) {
            EXPECT_TRUE(fake::calls("special").empty());
            // The value starts at 0.5, away from both ends, so Home and End change it just as the
            // arrows and page keys do.
            EXPECT_NE(wexoSliderValue(s), 0.5f);
        } else {
            expectForwarded("special", k, s, 7, 9);
            EXPECT_EQ(wexoSliderValue(s), 0.5f);
        }
        // Characters always go on.
        fake::clearCalls();
        fake::deliverKeyboard(s, 'q', 3, 4);
        expectForwarded("keyboard", 'q', s, 3, 4);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ForwardedKey,
    ::testing::Values(KeyCase{"Left", GLUT_KEY_LEFT, true}, KeyCase{"Right", GLUT_KEY_RIGHT, true},
                      KeyCase{"Up", GLUT_KEY_UP, true}, KeyCase{"Down", GLUT_KEY_DOWN, true},
                      KeyCase{"PageUp", GLUT_KEY_PAGE_UP, true},
                      KeyCase{"PageDown", GLUT_KEY_PAGE_DOWN, true},
                      KeyCase{"Home", GLUT_KEY_HOME, true}, KeyCase{"End", GLUT_KEY_END, true},
                      KeyCase{"F1", GLUT_KEY_F1, false}, KeyCase{"F12", GLUT_KEY_F12, false},
                      KeyCase{"Insert", GLUT_KEY_INSERT, false}),
    [](const auto& i) { return std::string(i.param.name); });

// The parent's pixels are where the slider's window is now.
TEST_F(Forwarding, FollowsTheSlidersPlacement) {
    fake::deliverReshape(parent, 500, 400);
    // An x of -1 is flush with the parent's right edge, so at a width of 500 the slider moves to
    // 480, and a key at x = 1 has to arrive as 481.
    ASSERT_EQ(fake::window(after).x, 500 - 20);
    fake::deliverKeyboard(after, 'a', 1, 2);
    expectForwarded("keyboard", 'a', after, 1, 2);
    // The far-edge rule on the y axis: 400 - 40 - 20 + 1 = 341, so the key at y = 2 has to arrive
    // as 343.
    ASSERT_EQ(fake::window(before).y, 400 - 40 - kAcross + 1);
    fake::deliverSpecial(before, GLUT_KEY_F2, 1, 2);
    expectForwarded("special", GLUT_KEY_F2, before, 1, 2);

    // Moved by the program this time and not by a reshape: the key at 5,6 has to arrive as 55,66.
    ASSERT_EQ(wexoPlaceSlider(id, 50, 60, 300, kAcross), 0);
    fake::deliverKeyboard(id, 'b', 5, 6);
    expectForwarded("keyboard", 'b', id, 5, 6);
    EXPECT_EQ(fake::window(id).x, 50);
}

TEST_F(Forwarding, NullForBothStopsIt) {
    // With its keyboard on, this slider has a reason of its own to keep a special handler once
    // forwarding stops.
    wexoSetSliderKeys(before, 1);
    ASSERT_EQ(wexoForwardKeys(parent, nullptr, nullptr), 0);
    // Made after the stop, so it shows whether the parent's setting is gone too, and not just the
    // handlers of the sliders it already had.
    const int later = make(parent, 0, 100, 200, kAcross);
    for (int s : {id, before, after, later}) {
        EXPECT_EQ(fake::window(s).keyboard, nullptr) << s;
        if (s != before) {
            EXPECT_EQ(fake::window(s).special, nullptr) << s;
        }
    }
    // The slider that uses keys keeps its own, and passes nothing on.
    fake::deliverSpecial(before, GLUT_KEY_F1, 1, 1);
    fake::deliverSpecial(before, GLUT_KEY_RIGHT, 1, 1);
    EXPECT_TRUE(fake::calls("special").empty());
    EXPECT_NE(wexoSliderValue(before), 0.5f);
}

TEST_F(Forwarding, RefusesAParentThatIsNoWindow) {
    const int other = glutCreateWindow("other");
    // A slider under a real parent, to show at the end that the refused calls installed no
    // handlers on it.
    const int plain = make(other, 0, 0, 200, kAcross);
    glutSetWindow(other);
    for (int bad : {0, -1, 9999, INT_MIN}) {
        EXPECT_EQ(wexoForwardKeys(bad, forwardedKeyboard, forwardedSpecial), -1) << bad;
        EXPECT_EQ(fake::state().current, other) << bad;
    }
    EXPECT_EQ(fake::window(plain).keyboard, nullptr);
    EXPECT_EQ(fake::window(plain).special, nullptr);
    // freeglut only warns about an id it does not know; nothing else went wrong.
    EXPECT_TRUE(fake::state().errors.empty());
}

TEST_F(Forwarding, SlidersOfAnotherParentAreNotAffected) {
    const int second = glutCreateWindow("second");
    const int theirs = make(second, 10, 20, 200, kAcross);
    // The slider now listens for special keys itself, so F1 reaches the toolkit, which must not
    // pass it to the first parent's handler.
    wexoSetSliderKeys(theirs, 1);
    EXPECT_EQ(fake::window(theirs).keyboard, nullptr);
    fake::deliverSpecial(theirs, GLUT_KEY_F1, 1, 1);
    EXPECT_TRUE(fake::calls("special").empty());

    // Each parent its own.
    ASSERT_EQ(wexoForwardKeys(second, otherKeyboard, nullptr), 0);
    fake::clearCalls();
    fake::deliverKeyboard(theirs, 'z', 1, 1);
    EXPECT_TRUE(fake::calls("keyboard").empty());
    expectForwarded("other keyboard", 'z', theirs, 1, 1, second);
    fake::deliverKeyboard(before, 'y', 1, 1);
    EXPECT_TRUE(fake::calls("other keyboard").empty());
    expectForwarded("keyboard", 'y', before, 1, 1);
}

// ---- placing anew ----------------------------------------------------------------

struct PlaceCase {
    bool vertical;
    // A negative x or y counts from the parent's far edge, with -1 flush against it.
    int x;
    int y;
    int width;
    int height;
};

void PrintTo(const PlaceCase& c, std::ostream* os) {
    *os << (c.vertical ? "vertical " : "horizontal ") << c.x << "," << c.y << " " << c.width << "x"
        << c.height;
}

struct Geometry {
    int x;
    int y;
    int width;
    int height;
    std::vector<double> position;  // the last glutPositionWindow for the window
    std::vector<double> size;      // the last glutReshapeWindow
    // Compares the recorded GLUT arguments as well as the rectangle, so two sliders are equal only
    // if the toolkit also asked GLUT for the same things.
    bool operator==(const Geometry&) const = default;
};

void PrintTo(const Geometry& g, std::ostream* os) {
    *os << g.x << "," << g.y << " " << g.width << "x" << g.height;
}

// Takes the rectangle from the window as it is now and the arguments from the recorded calls,
// where a later call replaces an earlier one. Clear the calls before the step to be examined; with
// none recorded the two lists stay empty.
Geometry geometryOf(int s) {
    Geometry g{fake::window(s).x,
               fake::window(s).y,
               fake::window(s).width,
               fake::window(s).height,
               {},
               {}};
    for (const fake::Call& c : fake::state().calls) {
        if (c.window != s) continue;
        if (c.name == "glutPositionWindow") g.position = c.args;
        if (c.name == "glutReshapeWindow") g.size = c.args;
    }
    return g;
}

class Place : public Edits, public ::testing::WithParamInterface<PlaceCase> {
protected:
    // A slider made with the case's placement and laid out for the size.
    int reference(int width, int height, float value) {
        // The yardstick for wexoPlaceSlider(): creation takes the placement and a layout pass
        // applies it at the given size. The calls are cleared in between, so geometryOf() sees the
        // pass alone.
        const PlaceCase& c = GetParam();
        const int r = make(parent, c.x, c.y, c.width, c.height, c.vertical, value);
        fake::clearCalls();
        wexoReshapeWindow(parent, width, height);
        return r;
    }
};

TEST_P(Place, ResolvesAsCreationDoesAndLayoutKeepsIt) {
    const PlaceCase& c = GetParam();
    const int s = make(parent, 0, 0, c.vertical ? kAcross : 100, c.vertical ? 100 : kAcross,
                       c.vertical, 0.2910f);
    fake::deliverReshape(parent, 500, 400);
    const int other = glutCreateWindow("other");
    fake::clearCalls();
    ASSERT_EQ(wexoPlaceSlider(s, c.x, c.y, c.width, c.height), 0);
    EXPECT_EQ(fake::state().current, other);
    // Has to be taken before reference() runs, which clears the calls and whose pass lays out `s`
    // as well.
    const Geometry placed = geometryOf(s);
    EXPECT_EQ(wexoSliderValue(s), 0.2910f);

    const int r = reference(500, 400, 0.2910f);
    EXPECT_EQ(placed, geometryOf(r));
    EXPECT_EQ(record(s)->length, record(r)->length);
    EXPECT_EQ(knob(s), knob(r));

    // Later passes lay it out as the new placement says.
    fake::clearCalls();
    // Both sliders go through the same pass at a new size. A placement that was applied once but
    // not stored would show up here.
    fake::deliverReshape(parent, 450, 300);
    EXPECT_EQ(geometryOf(s), geometryOf(r));
    EXPECT_EQ(knob(s), knob(r));
    EXPECT_EQ(wexoSliderValue(s), 0.2910f);
}

// Against the size the last layout pass was given, also for a slider made
// after it that no pass has laid out yet. GLUT may still report the old size:
// a program that asked its window for a new one and laid out at once, before
// the reshape arrived.
TEST_P(Place, UsesTheParentsLastLayoutSize) {
    const PlaceCase& c = GetParam();
    // This one is laid out by the pass below and the late one is not. Both have to be placed
    // against 500 by 400, although the parent was made at 600 by 620.
    const int early = make(parent, 0, 0, 100, 100, c.vertical);
    wexoReshapeWindow(parent, 500, 400);
    const int late = make(parent, 0, 0, 100, 100, c.vertical);
    // The late one first: the reference pass below lays it out too.
    for (int s : {late, early}) {
        SCOPED_TRACE(s == early ? "laid out" : "made after the pass");
        fake::clearCalls();
        ASSERT_EQ(wexoPlaceSlider(s, c.x, c.y, c.width, c.height), 0);
        const Geometry placed = geometryOf(s);
        const int r = reference(500, 400, 0.5f);
        EXPECT_EQ(placed, geometryOf(r));
        wexoDestroySlider(r);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Place,
                         ::testing::Values(PlaceCase{false, 30, 40, 300, 20},
                                           PlaceCase{false, -1, -1, 200, 20},
                                           PlaceCase{false, 10, -30, -10, 20},
                                           PlaceCase{true, -1, 10, 20, -10},
                                           PlaceCase{true, -50, -5, 20, 150},
                                           // No travel: the value is kept all the same.
                                           PlaceCase{false, 5, 5, 0, 20}));

TEST_F(Edits, PlaceRefusesAnIdThatIsNoSlider) {
    const int other = glutCreateWindow("other");
    for (int bad : {0, -1, parent, other, id + 1000}) {
        fake::clearCalls();
        EXPECT_EQ(wexoPlaceSlider(bad, 1, 2, 30, 40), -1) << bad;
        EXPECT_EQ(fake::state().current, other);
        for (const fake::Call& call : fake::state().calls) {
            // These two calls are what it takes to note the current window and put it back. Any
            // other would mean that the refused id had got further.
            EXPECT_TRUE(call.name == "glutGetWindow" || call.name == "glutSetWindow")
                << bad << ": " << call.name;
        }
    }
    EXPECT_EQ(fake::window(id).x, 0);
    EXPECT_EQ(fake::window(id).width, kLength);
}

// ---- the current window ----------------------------------------------------------

struct Entry {
    const char* name;
    // Gets both the slider and its parent, since the functions differ in which they take. It has
    // to return 0 for success, so the entry for wexoSliderEditing() turns both 0 and 1 into 0.
    std::function<int(int s, int parent)> run;
};

const Entry kEntries[] = {
    {"wexoForwardKeys", [](int, int p) { return wexoForwardKeys(p, forwardedKeyboard, nullptr); }},
    {"wexoForwardKeys off", [](int, int p) { return wexoForwardKeys(p, nullptr, nullptr); }},
    {"wexoSliderEditing", [](int s, int) { return wexoSliderEditing(s) >= 0 ? 0 : -1; }},
    {"wexoPlaceSlider", [](int s, int) { return wexoPlaceSlider(s, -1, 10, 200, 20); }},
    {"wexoSetSliderSteps", [](int s, int) { return wexoSetSliderSteps(s, 9); }},
    {"wexoSetSliderEnabled", [](int s, int) { return wexoSetSliderEnabled(s, 0); }},
    {"wexoSetSliderEnabled on", [](int s, int) { return wexoSetSliderEnabled(s, 1); }},
    {"wexoSetSliderWheel", [](int s, int) { return wexoSetSliderWheel(s, 1); }},
    {"wexoSetSliderDoneCallback",
     [](int s, int) { return wexoSetSliderDoneCallback(s, done, nullptr); }},
};

TEST_F(Edits, EveryFunctionLeavesTheCallersWindowCurrent) {
    const int other = glutCreateWindow("other");
    const int sibling = make(parent, 0, 40, kLength, kAcross);
    for (const Entry& e : kEntries) {
        // The caller's window is in turn the slider's parent, an unrelated window, the slider
        // itself and another slider of the same parent.
        for (int caller : {parent, other, id, sibling}) {
            // With an edit open, so that ending it calls back with the parent current.
            press(id, 1);
            glutSetWindow(caller);
            EXPECT_EQ(e.run(id, parent), 0) << e.name;
            EXPECT_EQ(fake::state().current, caller) << e.name << " from " << caller;
            // Lets the button go and enables the slider again, as one of the entries disables it.
            // Left disabled, it would open no edit at the next round's press.
            release(id, 1);
            wexoSetSliderEnabled(id, 1);
        }
    }
}

}  // namespace
