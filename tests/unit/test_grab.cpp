// SPDX-License-Identifier: MIT
// Where the knob grabs and lights, what a press on it leaves of the value, a
// slider with no travel, pages with steps, and the sideways scroll.
#include <GL/glut.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support.h"

namespace {

// The tests use 10, the middle of this width, for the pointer's coordinate across the slider.
constexpr int kAcross = 20;
constexpr int kLow = 23;  // knob at value 0; at value 1 it is length - 26

using noted::changed;
using noted::done;
using noted::values;

// The value that belongs to a knob's pixel. At length 580, pixel 288 gives 265 / 531, about
// 0.49906, so a slider made at 0.5 with its knob there holds a value that is not the knob's own.
// Dividing as doubles and narrowing last lets the tests compare exactly.
float valueAt(int length, int knob) {
    return static_cast<float>(static_cast<double>(knob - kLow) / (length - 49));
}

// The value of position k of n.
float positionValue(int k, int n) { return static_cast<float>(static_cast<double>(k) / (n - 1)); }

// Works in points along the slider's axis, so the same test runs for both orientations. The
// helpers turn a point into window coordinates and deliver the event.
class Grab : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        parent = makeParent(600, 620);
    }

    // A slider `length` long along its axis with both callbacks; the parent current.
    int make(bool vertical, int length, float value = 0.5f) {
        const int s = vertical
                          ? wexoVerticalSlider(parent, 0, 0, kAcross, length, value, nullptr)
                          : wexoHorizontalSlider(parent, 0, 0, length, kAcross, value, nullptr);
        wexoSetSliderCallback(s, changed, nullptr);
        wexoSetSliderDoneCallback(s, done, nullptr);
        glutSetWindow(parent);
        // Creation and the two setters may leave calls in the record; with them cleared, a test
        // sees what its own events caused.
        fake::clearCalls();
        return s;
    }

    // Window coordinates (top-down) of the point `p` along the axis.
    static int wx(int s, int p) { return record(s)->vertical ? 10 : p; }
    // A vertical slider counts from the bottom and GLUT from the top, so the point is subtracted
    // from the height: point 100 of 580 is at y = 480.
    static int wy(int s, int p) { return record(s)->vertical ? fake::window(s).height - p : 10; }

    static void press(int s, int p, int button = GLUT_LEFT_BUTTON) {
        fake::deliverMouse(s, button, GLUT_DOWN, wx(s, p), wy(s, p));
    }
    static void release(int s, int p, int button = GLUT_LEFT_BUTTON) {
        fake::deliverMouse(s, button, GLUT_UP, wx(s, p), wy(s, p));
    }
    // GLUT reports motion with a button held and passive motion without one, so drag() belongs
    // after a press() and hover() outside one.
    static void drag(int s, int p) { fake::deliverMotion(s, wx(s, p), wy(s, p)); }
    static void hover(int s, int p) { fake::deliverPassive(s, wx(s, p), wy(s, p)); }
    static int knob(int s) { return record(s)->knob; }

    int parent = 0;
};

// ---- a press on the knob ---------------------------------------------------

struct HoldCase {
    bool vertical;
    int length;
    bool set;  // the value set by the program, else given at creation
    float value;
};

void PrintTo(const HoldCase& c, std::ostream* os) {
    *os << (c.vertical ? "vertical " : "horizontal ") << c.length << (c.set ? " set " : " made ")
        << c.value;
}

class PressOnTheKnob : public Grab, public ::testing::WithParamInterface<HoldCase> {
protected:
    int makeCase() {
        const HoldCase& c = GetParam();
        // A case that sets its value starts from 0.9, which none of the cases uses, so setting it
        // is a real change.
        const int s = make(c.vertical, c.length, c.set ? 0.9f : c.value);
        if (c.set) wexoSetSliderValue(s, c.value);
        fake::clearCalls();
        return s;
    }
};

TEST_P(PressOnTheKnob, ReportsTheValueAsItWasAndChangesNothing) {
    const float value = GetParam().value;
    const int s = makeCase();
    const int k = knob(s);
    press(s, k);
    // The value must not be worked out again from the knob's pixel. At length 580, 0.2910 lies
    // 154.5 pixels along the travel, and the whole pixels on either side would give 0.2900 or
    // 0.2919.
    EXPECT_EQ(values("changed"), std::vector<float>{value});
    EXPECT_EQ(wexoSliderValue(s), value);
    EXPECT_EQ(knob(s), k);
    // A press beside the knob starts a timer for its repeats; one that grabs the knob must not.
    EXPECT_EQ(fake::pendingTimers(), 0u);
    release(s, k);
    EXPECT_EQ(wexoSliderValue(s), value);
    // The value is what it was before the press, so there is no finished change to report.
    EXPECT_TRUE(fake::calls("done").empty());
}

// The value's own place moves by the knob's travel, so a drag that comes back
// lands on the value exactly, and the ends of the travel are 0 and 1 exactly.
TEST_P(PressOnTheKnob, ADragMovesFromTheValuesOwnPlace) {
    const auto [vertical, length, set, value] = GetParam();
    const int s = makeCase();
    const int k0 = knob(s);
    press(s, k0);
    // Each offset counts from where the knob was grabbed and not from the offset before it, so the
    // final 0 is the way back to the start.
    for (int moved : {1, 10, -7, 100, 3, 0}) {
        drag(s, k0 + moved);
        ASSERT_EQ(knob(s), k0 + moved);
        // The value moves by the pixels dragged over the travel. With 0.2910 at length 580, 10
        // pixels add 10 / 531 and give about 0.3098.
        const float want =
            static_cast<float>(static_cast<double>(value) + double(moved) / (length - 49));
        EXPECT_EQ(wexoSliderValue(s), want) << "moved " << moved;
        EXPECT_EQ(values("changed").back(), want) << "moved " << moved;
    }
    EXPECT_EQ(wexoSliderValue(s), value);
    release(s, k0);
    EXPECT_TRUE(fake::calls("done").empty()) << "came back to where it began";

    press(s, k0);
    drag(s, length + 100);
    // The pointer goes past the end but the knob stops at its last pixel. There the value has to
    // be exactly 1, although 0.2910 plus the 376 or 377 pixels dragged would give about 0.999 or
    // 1.001.
    EXPECT_EQ(knob(s), length - 26);
    EXPECT_EQ(wexoSliderValue(s), 1.0f);
    drag(s, -100);
    EXPECT_EQ(knob(s), kLow);
    EXPECT_EQ(wexoSliderValue(s), 0.0f);
    release(s, 0);
    // One report for the whole drag, with the value at its end. The earlier press and release
    // added none, as they came back to the start.
    EXPECT_EQ(values("done"), std::vector<float>{0.0f});
}

INSTANTIATE_TEST_SUITE_P(Cases, PressOnTheKnob,
                         ::testing::Values(HoldCase{false, 580, false, 0.5f},
                                           HoldCase{true, 580, true, 0.2910f},
                                           HoldCase{false, 580, true, 0.2910f},
                                           HoldCase{false, 333, true, 0.2910f},
                                           HoldCase{true, 1029, false, 0.7f}));

struct SourceCase {
    const char* name;
    void (*report)(int s, int length);  // makes the value the knob's
};

void PrintTo(const SourceCase& c, std::ostream* os) { *os << c.name; }

class FromTheKnob : public Grab, public ::testing::WithParamInterface<SourceCase> {};

// Once reported from the knob, the value follows the knob as it always did:
// every pixel of a slow drag gives the knob's own value.
TEST_P(FromTheKnob, ADragGivesTheKnobsValueAtEveryPixel) {
    for (bool vertical : {false, true}) {
        for (int length : {580, 333, 1029}) {
            SCOPED_TRACE((vertical ? "vertical " : "horizontal ") + std::to_string(length));
            const int s = make(vertical, length, 0.2910f);
            wexoSetSliderKeys(s, 1);
            GetParam().report(s, length);
            // The precondition for the loop below: after the page, key or notch the value is the
            // one of the knob's pixel, no longer the 0.2910 given at creation.
            ASSERT_EQ(wexoSliderValue(s), valueAt(length, knob(s)));
            const int k0 = knob(s);
            press(s, k0);
            EXPECT_EQ(values("changed").back(), valueAt(length, k0));
            // Runs from 30 pixels before the grab to 19 past the last knob position, so the far
            // clamp is crossed one pixel at a time.
            for (int p = k0 - 30; p <= length - 7; p++) {
                drag(s, p);
                // The grab was on the knob's own pixel, so the knob follows the pointer with no
                // offset until an end stops it.
                const int want = std::max(kLow, std::min(p, length - 26));
                ASSERT_EQ(knob(s), want) << "pointer " << p;
                ASSERT_EQ(values("changed").back(), valueAt(length, want)) << "pointer " << p;
                // And its place is the knob's own, not a sum that drifts from it.
                ASSERT_EQ(record(s)->place, double(want - kLow) / (length - 49)) << "pointer " << p;
            }
            release(s, length - 7);
            wexoDestroySlider(s);
            fake::clearCalls();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FromTheKnob,
    ::testing::Values(SourceCase{"page",
                                 [](int s, int length) {
                                     fake::deliverMouse(
                                         s, GLUT_LEFT_BUTTON, GLUT_DOWN,
                                         wexo::_wexoSliderOf(s)->vertical ? 10 : length - 1, 1);
                                     fake::deliverMouse(s, GLUT_LEFT_BUTTON, GLUT_UP, 0, 0);
                                 }},
                      SourceCase{"key",
                                 [](int s, int) {
                                     fake::deliverSpecial(s, GLUT_KEY_RIGHT, 10, 10);
                                     fake::deliverSpecialUp(s, GLUT_KEY_RIGHT, 10, 10);
                                     fake::advance(30);
                                 }},
                      SourceCase{"wheel notch",
                                 [](int s, int) {
                                     wexoSetSliderWheel(s, 1);
                                     fake::deliverMouse(s, 4, GLUT_DOWN, 10, 10);
                                     fake::deliverMouse(s, 4, GLUT_UP, 10, 10);
                                 }}),
    [](const ::testing::TestParamInfo<SourceCase>& i) {
        std::string name = i.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// ---- the knob's box --------------------------------------------------------

class KnobBox : public Grab, public ::testing::WithParamInterface<int> {};

// The box is drawn from 20 pixels before the knob to 22 after; a press there
// grabs, a press beside it pages, and hover lights exactly where it grabs.
TEST_P(KnobBox, GrabsAndLightsOnEveryPixelOfTheBoxAndNowhereElse) {
    const int offset = GetParam();
    const bool inside = -20 <= offset && offset <= 22;
    for (bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        const int s = make(vertical, 580);
        const int k = knob(s);
        hover(s, k + offset);
        EXPECT_EQ(record(s)->highlighted, inside ? 1 : 0);

        press(s, k + offset);
        EXPECT_EQ(wexo::interaction.dragSlider, inside ? record(s) : nullptr);
        EXPECT_EQ(fake::pendingTimers(), inside ? 0u : 1u);
        if (inside) {
            EXPECT_EQ(wexoSliderValue(s), 0.5f);
        } else if (offset < 0) {
            EXPECT_LT(wexoSliderValue(s), 0.5f);
        } else {
            EXPECT_GT(wexoSliderValue(s), 0.5f);
        }
        release(s, k + offset);
        fake::advance(1000);
        wexoDestroySlider(s);
        // Its window goes in the next turn.
        fake::advance(1);
    }
}

// The upper bound is left out, so the offsets run from -21 to 23: the whole box and one pixel
// beyond it on either side.
INSTANTIATE_TEST_SUITE_P(Offsets, KnobBox, ::testing::Range(-21, 24));

// ---- highlight ---------------------------------------------------------------

TEST_F(Grab, LeavingTheWindowDimsTheKnobAndRedraws) {
    for (bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        fake::clearCalls();
        // Made directly and not with make(), which clears the recorded calls and with them the
        // installation checked next.
        const int s = vertical ? wexoVerticalSlider(parent, 0, 0, kAcross, 580, 0.5f, nullptr)
                               : wexoHorizontalSlider(parent, 0, 0, 580, kAcross, 0.5f, nullptr);
        // Installed at creation, on the slider's own window.
        const auto installs = fake::calls("glutEntryFunc");
        ASSERT_EQ(installs.size(), 1u);
        EXPECT_EQ(installs[0].window, s);
        ASSERT_NE(fake::window(s).entry, nullptr);

        hover(s, knob(s));
        ASSERT_EQ(record(s)->highlighted, 1);
        fake::clearRedisplays();
        fake::deliverEntry(s, GLUT_LEFT);
        EXPECT_EQ(record(s)->highlighted, 0);
        // Exactly one redraw for the change of light, and no report to the program, since the
        // value did not move.
        EXPECT_EQ(fake::window(s).redisplays, 1);
        EXPECT_TRUE(fake::calls("changed").empty());
    }
}

TEST_F(Grab, APressOrReleaseOnTheKnobKeepsItLitAndOneOffItDims) {
    for (bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        const int s = make(vertical, 580);
        const int k = knob(s);
        hover(s, k + 5);
        press(s, k + 5);
        EXPECT_EQ(record(s)->highlighted, 1) << "press";
        // The grab was 5 pixels after the knob and that distance is kept. With the pointer at k +
        // 25 the knob stands at k + 20, so the release still falls on it.
        drag(s, k + 25);
        release(s, k + 25);
        EXPECT_EQ(record(s)->highlighted, 1) << "release after a drag";

        press(s, knob(s));
        fake::clearRedisplays();
        // Point 1 is far from the knob, which stands near 308 after the drag, so the release dims
        // it with a single redraw.
        release(s, 1);
        EXPECT_EQ(record(s)->highlighted, 0) << "release off the knob";
        EXPECT_EQ(fake::window(s).redisplays, 1);
        fake::clearRedisplays();
        release(s, 1);
        EXPECT_EQ(record(s)->highlighted, 0);
        EXPECT_EQ(fake::window(s).redisplays, 0) << "redrew what had not changed";
    }
}

// X keeps the pointer's events with the window of the press, so a release
// may come from beyond the slider, level with the knob: the pointer is not
// over the knob, and the knob goes dark. `across` is top-down for a
// horizontal slider, left to right for a vertical one.
TEST_F(Grab, AReleaseBesideTheSliderLevelWithTheKnobDimsIt) {
    for (bool inPanel : {false, true}) {
        for (bool vertical : {false, true}) {
            for (int across : {-1, -30, kAcross, kAcross + 30}) {
                SCOPED_TRACE(std::string(inPanel ? "panel " : "window ") +
                             (vertical ? "vertical " : "horizontal ") + std::to_string(across));
                // In a panel, 40 pixels in from its corner: beside it is the panel's.
                const int panel = inPanel ? wexoCreatePanel(parent, 0, 0, 660, 660) : 0;
                const int at = inPanel ? 40 : 0;
                const int s = vertical ? wexoVerticalSlider(inPanel ? panel : parent, at, at,
                                                            kAcross, 580, 0.5f, nullptr)
                                       : wexoHorizontalSlider(inPanel ? panel : parent, at, at, 580,
                                                              kAcross, 0.5f, nullptr);
                const int window = record(s)->host->window;
                const int k = knob(s);
                // The knob's place along the axis, in the host's pixels, top-down.
                const int along = vertical ? at + 580 - k : at + k;
                const int x = vertical ? at + across : along;
                const int y = vertical ? along : at + across;
                fake::deliverMouse(window, GLUT_LEFT_BUTTON, GLUT_DOWN, vertical ? at + 10 : along,
                                   vertical ? along : at + 10);
                ASSERT_EQ(record(s)->highlighted, 1);
                fake::deliverMotion(window, x, y);
                fake::deliverMouse(window, GLUT_LEFT_BUTTON, GLUT_UP, x, y);
                EXPECT_EQ(record(s)->highlighted, 0);
                // Nor does a knob moved by the program light under it.
                wexoSetSliderValue(s, 0.4f);
                wexoSetSliderValue(s, 0.5f);
                EXPECT_EQ(record(s)->highlighted, 0);
                if (inPanel) {
                    wexoDestroyPanel(panel);
                } else {
                    wexoDestroySlider(s);
                }
                fake::advance(1);
            }
        }
    }
}

// The pointer rests while something else moves the knob: under it the knob
// lights, from under it the knob goes dark; a held knob keeps its light.
TEST_F(Grab, AKnobMovedUnderARestingPointerLightsAndOneMovedAwayDims) {
    for (bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        const int s = make(vertical, 580);
        wexoSetSliderKeys(s, 1);
        const int k = knob(s);
        // Thirty pixels after the knob is outside the box, which ends 22 after it, so nothing
        // lights yet.
        hover(s, k + 30);
        ASSERT_EQ(record(s)->highlighted, 0);
        // A page towards the pointer brings the knob under it.
        press(s, k + 30);
        // The page moves the knob from 288 to 311 while the pointer stays at 318. That is 7 pixels
        // after the knob and so inside its box, although no pointer motion was delivered.
        EXPECT_EQ(record(s)->highlighted, 1) << "paged under the pointer";
        release(s, k + 30);
        EXPECT_EQ(record(s)->highlighted, 1);
        fake::clearRedisplays();
        // Home takes the knob to the low end at 23, far from the pointer at 318.
        key(s, GLUT_KEY_HOME);
        EXPECT_EQ(record(s)->highlighted, 0) << "a key took the knob away";
        EXPECT_GE(fake::window(s).redisplays, 1);
        glutSetWindow(parent);
        wexoSetSliderValue(s, 0.5f);
        EXPECT_EQ(record(s)->highlighted, 0) << "the knob is back, but not under the pointer";
        // Works back from the pointer's pixel to a value: (318 - 23) / 531 puts the knob at about
        // 318, under the pointer.
        wexoSetSliderValue(s, static_cast<float>((k + 30 - 23) / 531.0));
        EXPECT_EQ(record(s)->highlighted, 1) << "the program put the knob under the pointer";
        wexoSetSliderEnabled(s, 0);
        wexoSetSliderEnabled(s, 1);
        EXPECT_EQ(record(s)->highlighted, 1) << "enabled again under the pointer";
        // Held, the knob keeps its light wherever the program moves it.
        press(s, knob(s));
        glutSetWindow(parent);
        // The knob goes to the low end while the pointer stays behind. It keeps its light because
        // it is held, whatever the distance.
        wexoSetSliderValue(s, 0.0f);
        EXPECT_EQ(record(s)->highlighted, 1) << "held";
        // Letting go ends that exception: the pointer is at 318 and the knob at 23, so the light
        // goes out.
        release(s, k + 30);
        EXPECT_EQ(record(s)->highlighted, 0) << "let go off the knob";
        fake::deliverEntry(s, GLUT_LEFT);
        wexoSetSliderValue(s, 0.5f);
        // The knob comes back to where the pointer last was. As the pointer has left the window,
        // that old place must not count.
        wexoSetSliderValue(s, static_cast<float>((k + 30 - 23) / 531.0));
        EXPECT_EQ(record(s)->highlighted, 0) << "the pointer has left";
    }
}

TEST_F(Grab, ADisabledSliderOrOneWithNoTravelNeverLights) {
    const int lit = make(false, 580);
    hover(lit, knob(lit));
    ASSERT_EQ(record(lit)->highlighted, 1);
    wexoSetSliderEnabled(lit, 0);
    EXPECT_EQ(record(lit)->highlighted, 0);
    // At length 49 there are 49 - 49 = 0 pixels of travel, so this slider is enabled but cannot
    // move.
    const int idle = make(true, 49);
    for (int s : {lit, idle}) {
        // Goes over the whole length with hover, press and release, as each of them can decide the
        // light anew.
        for (int p = 0; p < record(s)->length; p++) {
            hover(s, p);
            press(s, p);
            EXPECT_EQ(record(s)->highlighted, 0) << "press at " << p;
            release(s, p);
            EXPECT_EQ(record(s)->highlighted, 0) << "release at " << p;
        }
    }
}

// ---- no travel -----------------------------------------------------------------

struct IdleCase {
    bool vertical;
    int length;
};

void PrintTo(const IdleCase& c, std::ostream* os) {
    *os << (c.vertical ? "vertical " : "horizontal ") << c.length;
}

class NoTravel : public Grab, public ::testing::WithParamInterface<IdleCase> {};

TEST_P(NoTravel, IgnoresEveryInputAndKeepsTheValue) {
    const auto [vertical, length] = GetParam();
    const int s = make(vertical, length, 0.7f);
    wexoSetSliderKeys(s, 1);
    wexoSetSliderWheel(s, 1);
    fake::clearCalls();
    // Both ends, the middle and the knob itself, so a press that would grab is tried as well as
    // presses that would page.
    for (int p : {0, length / 2, length - 1, knob(s)}) {
        press(s, p);
        EXPECT_EQ(wexoSliderEditing(s), 0) << "press at " << p;
        EXPECT_EQ(wexo::interaction.dragSlider, nullptr);
        drag(s, p + 5);
        // Longer than the 500 ms before a first repeat, so a timer started by the press would have
        // fired.
        fake::advance(1000);
        release(s, p + 5);
    }
    for (int k : {GLUT_KEY_LEFT, GLUT_KEY_RIGHT, GLUT_KEY_UP, GLUT_KEY_DOWN, GLUT_KEY_PAGE_UP,
                  GLUT_KEY_PAGE_DOWN, GLUT_KEY_HOME, GLUT_KEY_END}) {
        fake::deliverSpecial(s, k, 10, 10);
        EXPECT_EQ(wexoSliderEditing(s), 0) << "key " << k;
        fake::deliverSpecialUp(s, k, 10, 10);
        fake::advance(30);
    }
    // Buttons 3 and 4 are the wheel, 5 and 6 the sideways scroll.
    for (int button : {3, 4, 5, 6}) notch(s, button);
    EXPECT_EQ(wexoSliderValue(s), 0.7f);
    EXPECT_TRUE(fake::calls("changed").empty());
    EXPECT_TRUE(fake::calls("done").empty());
    // Covers the whole test: no press and no key so much as started a timer.
    EXPECT_TRUE(fake::calls("glutTimerFunc").empty());
}

// At 49 the travel is zero, and at 30 and 1 the length is even less than the 49 pixels the ends
// take up, so length - 49 is negative.
INSTANTIATE_TEST_SUITE_P(Cases, NoTravel,
                         ::testing::Values(IdleCase{false, 49}, IdleCase{true, 49},
                                           IdleCase{false, 30}, IdleCase{true, 1}));

// One pixel of travel is enough to move.
TEST_F(Grab, FiftyPixelsHaveTravel) {
    for (bool vertical : {false, true}) {
        const int s = make(vertical, 50, 0.7f);
        // The knob can stand only at 23 or 24. A press at 49 is beyond the box of either, so it
        // pages, and the page is stopped at 24, whose value is (24 - 23) / 1 = 1.
        press(s, 49);
        EXPECT_EQ(values("changed"), std::vector<float>{1.0f});
        release(s, 49);
        fake::clearCalls();
    }
}

// ---- pages with steps ------------------------------------------------------

struct PageCase {
    int length;
    int steps;
    int perPage;  // round-half-up of (length / 25) / (length - 49) * (steps - 1), at least 1
};

void PrintTo(const PageCase& c, std::ostream* os) {
    *os << c.length << " long, " << c.steps << " steps";
}

struct Mechanism {
    const char* name;
    // Makes exactly one page, up for a positive direction and down for a negative one, and ends
    // its own press or key.
    void (*page)(int s, int direction);
};

const Mechanism kMechanisms[] = {
    {"press beside",
     [](int s, int direction) {
         const int x = direction > 0 ? wexo::_wexoSliderOf(s)->length - 1 : 0;
         fake::deliverMouse(s, GLUT_LEFT_BUTTON, GLUT_DOWN, x, 10);
         fake::deliverMouse(s, GLUT_LEFT_BUTTON, GLUT_UP, x, 10);
     }},
    {"wheel",
     [](int s, int direction) {
         const int button = direction > 0 ? 3 : 4;
         fake::deliverMouse(s, button, GLUT_DOWN, 10, 10);
         fake::deliverMouse(s, button, GLUT_UP, 10, 10);
     }},
    {"sideways",
     [](int s, int direction) {
         const int button = direction > 0 ? 6 : 5;
         fake::deliverMouse(s, button, GLUT_DOWN, 10, 10);
         fake::deliverMouse(s, button, GLUT_UP, 10, 10);
     }},
    {"page keys",
     [](int s, int direction) {
         const int k = direction > 0 ? GLUT_KEY_PAGE_UP : GLUT_KEY_PAGE_DOWN;
         fake::deliverSpecial(s, k, 10, 10);
         fake::deliverSpecialUp(s, k, 10, 10);
         // Without this wait the next press of the same key would count as an auto-repeat of the
         // same edit.
         fake::advance(30);
     }},
};

class Pages : public Grab, public ::testing::WithParamInterface<PageCase> {
protected:
    int makeCase() {
        const auto [length, steps, perPage] = GetParam();
        const int s = make(false, length);
        EXPECT_EQ(wexoSetSliderSteps(s, steps), 0);
        wexoSetSliderKeys(s, 1);
        wexoSetSliderWheel(s, 1);
        // The middle position, rounded down: 50 of 101 steps, 1 of 3. It leaves room for pages
        // both ways.
        start = (steps - 1) / 2;
        wexoSetSliderValue(s, positionValue(start, steps));
        fake::clearCalls();
        return s;
    }
    int start = 0;
};

// 8 pages down, 16 up and 8 down again: the same count of positions each
// way, clamped at the ends, back where it started.
TEST_P(Pages, APageMovesTheSamePositionsBothWaysByEveryMeans) {
    const auto [length, steps, perPage] = GetParam();
    for (const Mechanism& m : kMechanisms) {
        SCOPED_TRACE(m.name);
        const int s = makeCase();
        int at = start;
        std::vector<int> directions(8, -1);
        directions.insert(directions.end(), 16, +1);
        directions.insert(directions.end(), 8, -1);
        for (std::size_t i = 0; i < directions.size(); i++) {
            // The expected position is clamped after each page, so a page that would overshoot
            // ends at the last position, and the way back is counted from there.
            const int want = std::clamp(at + directions[i] * perPage, 0, steps - 1);
            fake::clearCalls();
            m.page(s, directions[i]);
            ASSERT_EQ(wexoSliderValue(s), positionValue(want, steps)) << "page " << i;
            // A page at the end moves nothing, and then nothing may be reported.
            EXPECT_EQ(values("changed"), want == at
                                             ? std::vector<float>{}
                                             : std::vector<float>{positionValue(want, steps)})
                << "page " << i;
            at = want;
        }
        // The walk returns to its start only if no page was clamped. With 101 steps it runs
        // between 50 - 32 = 18 and 50 + 32 = 82 and does return; with 3 steps it goes from 1 to 0,
        // to 2 and to 0 again.
        if (8 * perPage <= start && start + 8 * perPage <= steps - 1) {
            EXPECT_EQ(wexoSliderValue(s), positionValue(start, steps));
        }
        wexoDestroySlider(s);
    }
}

TEST_P(Pages, EachRepeatFiringMovesAPageUntilTheEnd) {
    const auto [length, steps, perPage] = GetParam();
    for (int direction : {+1, -1}) {
        SCOPED_TRACE(direction > 0 ? "up" : "down");
        const int s = makeCase();
        const int p = direction > 0 ? length - 1 : 0;
        press(s, p);
        // The press itself makes the first page; the repeats that follow are counted from here.
        int at = std::clamp(start + direction * perPage, 0, steps - 1);
        ASSERT_EQ(wexoSliderValue(s), positionValue(at, steps));
        // The first repeat comes 500 ms after the press and the later ones 20 ms apart, so each
        // advance lets one page through.
        fake::advance(500);
        // A repeat moves at least one position until the end is reached, so as many firings as
        // there are steps are enough; the check after the loop makes sure of it.
        for (int firing = 0; firing < steps; firing++) {
            const int want = std::clamp(at + direction * perPage, 0, steps - 1);
            ASSERT_EQ(wexoSliderValue(s), positionValue(want, steps)) << "firing " << firing;
            at = want;
            if (at == 0 || at == steps - 1) break;
            fake::advance(20);
        }
        EXPECT_EQ(at, direction > 0 ? steps - 1 : 0);
        // At the end the repeating has to stop altogether: with the button still down, a further
        // second brings no report and leaves no timer.
        const std::size_t reported = values("changed").size();
        fake::advance(1000);
        EXPECT_EQ(values("changed").size(), reported) << "kept reporting at the end";
        EXPECT_EQ(fake::pendingTimers(), 0u);
        release(s, p);
        wexoDestroySlider(s);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Pages,
                         ::testing::Values(PageCase{580, 101, 4},     // 23.2 / 531 * 100 = 4.369
                                           PageCase{580, 3, 1},       // 0.087: at least one
                                           PageCase{580, 256, 11},    // 11.14
                                           PageCase{333, 64, 3},      // 13.32 / 284 * 63 = 2.955
                                           PageCase{2000, 1000, 41},  // 80 / 1951 * 999 = 40.96
                                           // Exactly half a position over: up.
                                           PageCase{105, 21, 2},     // 4.2 / 56 * 20 = 1.5
                                           PageCase{1029, 251, 11},  // 41.16 / 980 * 250 = 10.5
                                           PageCase{119, 126, 9}));  // 4.76 / 70 * 125 = 8.5

// ---- sideways scroll -----------------------------------------------------------

struct SidewaysCase {
    int button;
    int knob;  // after one notch from 288 on 580: a page is 23.2, cut towards zero
};

void PrintTo(const SidewaysCase& c, std::ostream* os) { *os << "button " << c.button; }

class Sideways : public Grab, public ::testing::WithParamInterface<SidewaysCase> {};

TEST_P(Sideways, EachNotchPagesAHorizontalSliderAsAnEditOfItsOwn) {
    const auto [button, paged] = GetParam();
    const int s = make(false, 580);
    ASSERT_EQ(knob(s), 288);
    wexoSetSliderWheel(s, 1);
    fake::deliverMouse(s, button, GLUT_DOWN, 10, 10);
    EXPECT_EQ(knob(s), paged);
    EXPECT_EQ(values("changed"), std::vector<float>{valueAt(580, paged)});
    // The notch is a whole edit: its done comes with the button's down event, and the up event
    // below must add nothing.
    EXPECT_EQ(values("done"), std::vector<float>{valueAt(580, paged)});
    EXPECT_EQ(wexoSliderEditing(s), 0);
    fake::clearCalls();
    fake::deliverMouse(s, button, GLUT_UP, 10, 10);
    fake::advance(1000);
    EXPECT_EQ(knob(s), paged);
    EXPECT_TRUE(fake::calls("changed").empty());
    EXPECT_TRUE(fake::calls("done").empty());
    EXPECT_TRUE(fake::calls("glutTimerFunc").empty());
}

// Never a press: a drag in progress goes on from where the notch put the knob.
TEST_P(Sideways, ANotchLeavesADragInProgress) {
    const auto [button, paged] = GetParam();
    const int s = make(false, 580);
    wexoSetSliderWheel(s, 1);
    // Grabs the knob at its own pixel, so the pointer and the knob start together at 288.
    press(s, 288);
    notch(s, button);
    EXPECT_EQ(wexo::interaction.dragSlider, record(s));
    EXPECT_EQ(wexoSliderEditing(s), 1);
    EXPECT_EQ(fake::pendingTimers(), 0u);
    drag(s, 298);
    // The pointer moved 10 pixels since the grab, and they count from where the notch put the
    // knob: button 5 gives 264 + 10 = 274.
    EXPECT_EQ(knob(s), paged + 10);
    release(s, 298);
    // The notch reports its own done in the middle of the drag, and the release reports the
    // drag's.
    EXPECT_EQ(values("done"), (std::vector<float>{valueAt(580, paged), valueAt(580, paged + 10)}));
}

// With the wheel off they are buttons: beside the knob they page towards the
// pointer, whatever their sideways sense, and repeat.
TEST_P(Sideways, WithTheWheelOffTheyAreButtons) {
    const int button = GetParam().button;
    for (bool vertical : {false, true}) {
        for (int direction : {-1, +1}) {
            SCOPED_TRACE((vertical ? "vertical " : "horizontal ") + std::to_string(direction));
            const int s = make(vertical, 580);
            press(s, direction > 0 ? 579 : 0, button);
            EXPECT_EQ(knob(s), direction > 0 ? 311 : 264);
            EXPECT_EQ(fake::pendingTimers(), 1u);
            fake::advance(500);
            EXPECT_EQ(knob(s), direction > 0 ? 334 : 240);
            release(s, direction > 0 ? 579 : 0, button);
            fake::advance(1000);
            wexoDestroySlider(s);
            fake::advance(1);
            fake::clearCalls();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Buttons, Sideways,
                         ::testing::Values(SidewaysCase{5, 264},    // 288 - 23.2 = 264.8
                                           SidewaysCase{6, 311}));  // 288 + 23.2 = 311.2

// A release goes the way its press was taken, whatever the wheel's setting
// meanwhile: an ordinary button's ends the drag it began, a notch's means
// nothing to the drag another button holds.
TEST_F(Grab, TurningTheWheelOnOrOffMidPressLeavesTheReleaseToThePress) {
    for (int button : {3, 4, 5, 6}) {
        SCOPED_TRACE("button " + std::to_string(button));
        // Off at the press: the button drags, and its release ends the drag.
        int s = make(false, 580);
        press(s, 288, button);
        ASSERT_EQ(wexo::interaction.dragSlider, record(s));
        drag(s, 298);
        const float dragged = wexoSliderValue(s);
        ASSERT_NE(dragged, 0.5f);
        wexoSetSliderWheel(s, 1);
        release(s, 298, button);
        EXPECT_EQ(wexo::interaction.dragSlider, nullptr);
        EXPECT_EQ(values("done"), std::vector<float>{dragged});
        drag(s, 320);
        EXPECT_EQ(knob(s), 298);
        wexoDestroySlider(s);
        fake::advance(1);
        fake::clearCalls();

        // On at the press: a notch during a drag, whose release leaves the drag.
        s = make(false, 580);
        wexoSetSliderWheel(s, 1);
        press(s, 288);
        fake::deliverMouse(s, button, GLUT_DOWN, 300, 10);
        const int paged = knob(s);
        ASSERT_NE(paged, 288);
        wexoSetSliderWheel(s, 0);
        fake::deliverMouse(s, button, GLUT_UP, 300, 10);
        EXPECT_EQ(wexo::interaction.dragSlider, record(s));
        EXPECT_EQ(fake::pendingTimers(), 0u);
        drag(s, 298);
        EXPECT_EQ(knob(s), paged + 10);
        const float left = wexoSliderValue(s);
        release(s, 298);
        EXPECT_EQ(values("done").back(), left);
        wexoDestroySlider(s);
        fake::advance(1);
        fake::clearCalls();
    }
}

TEST_F(Grab, SidewaysScrollLeavesAVerticalSliderAlone) {
    const int s = make(true, 580);
    wexoSetSliderWheel(s, 1);
    // The wheel is on, so these buttons are scrolling and not presses, but a vertical slider has
    // no use for the sideways kind.
    for (int button : {5, 6}) notch(s, button);
    EXPECT_EQ(knob(s), 288);
    EXPECT_EQ(wexoSliderValue(s), 0.5f);
    // Nor does it end a drag there.
    press(s, 288);
    for (int button : {5, 6}) notch(s, button);
    EXPECT_EQ(wexo::interaction.dragSlider, record(s));
    drag(s, 300);
    // The full 12 pixels from the grab at 288, so the notches in between moved nothing.
    EXPECT_EQ(knob(s), 300);
    release(s, 300);
    EXPECT_TRUE(fake::calls("glutTimerFunc").empty());
    // Created at 0.5, not a value of the knob's: it moved on from there.
    EXPECT_EQ(values("done"), std::vector<float>{static_cast<float>(0.5 + 12.0 / 531)});
}

}  // namespace
