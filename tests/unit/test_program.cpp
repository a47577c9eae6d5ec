// SPDX-License-Identifier: MIT
// What a program does to its sliders: reading and setting values, callbacks
// with data, the keyboard, destroying, and the current window it leaves.
#include <GL/glut.h>

#include <cmath>
#include <functional>
#include <string>

#include "support.h"

namespace {

// At this length the knob travels 580 - 49 = 531 pixels, from 23 to 554. The knob numbers in the
// tests below follow from that.
constexpr int kLength = 580;

// Logs itself among the fake's calls, so a test can see how often it ran, with what value and
// under which current window.
void plain(float value) { fake::note("plain", {value}); }

// Tells the sliders apart by their id and the client's data.
void tagged(int slider, float value, void* data) {
    // The data pointer is read when the callback runs, not when it is set, so the int it points to
    // must outlive the slider's use of it.
    fake::note("tagged", {double(slider), value, double(*static_cast<int*>(data))});
}

// Gives each test one horizontal slider at 0.5 (knob 288) with the parent current. Setup calls are
// cleared away, so the log starts empty.
class Program : public ToolkitTest {
protected:
    void SetUp() override {
        // The base setup has to run first, since making the parent already uses the fake.
        ToolkitTest::SetUp();
        parent = makeParent(600, 620);
        id = wexoHorizontalSlider(parent, 0, 0, kLength, 20, 0.5f, plain);
        glutSetWindow(parent);
        fake::clearCalls();
        fake::clearRedisplays();
    }

    // Button 0 is GLUT's left button. The y of 10 lies in the middle of the 20 pixel high slider.
    static void press(int slider, int x) { fake::deliverMouse(slider, 0, GLUT_DOWN, x, 10); }
    static void release(int slider, int x) { fake::deliverMouse(slider, 0, GLUT_UP, x, 10); }

    int parent = 0;
    int id = 0;
};

// ---- value -------------------------------------------------------------------

TEST_F(Program, SetValueMovesTheKnobRedrawsAndCallsNoOne) {
    struct {
        float given;
        float kept;
        int knob;
    } const cases[] = {{0.25f, 0.25f, 155},   {1.0f, 1.0f, 554},  {0.0f, 0.0f, 23},
                       {2.0f, 1.0f, 554},     {-3.0f, 0.0f, 23},  {INFINITY, 1.0f, 554},
                       {-INFINITY, 0.0f, 23}, {1e30f, 1.0f, 554}, {0.5f, 0.5f, 288}};
    for (const auto& c : cases) {
        fake::clearRedisplays();
        // Out-of-range and infinite values are clamped and still count as success. Only the value
        // kept and the knob show the clamp: 2.0 is held as 1.0 at knob 554.
        EXPECT_EQ(wexoSetSliderValue(id, c.given), 0) << c.given;
        EXPECT_EQ(wexoSliderValue(id), c.kept) << c.given;
        EXPECT_EQ(record(id)->knob, c.knob) << c.given;
        // One redraw is due per call, even where the value doesn't change, and the request must go
        // to the slider's window although the parent is current.
        EXPECT_EQ(fake::window(id).redisplays, 1) << c.given;
        EXPECT_EQ(fake::state().current, parent) << c.given;
    }
    // Setting from the program is not a user's action. A report here could send a client that sets
    // the value in its callback round in a loop.
    EXPECT_TRUE(fake::calls("plain").empty());
}

TEST_F(Program, SetValueRefusesNaNAndChangesNothing) {
    // A value other than the initial 0.5 is set first, so a refusal that fell back to the default
    // would be noticed.
    wexoSetSliderValue(id, 0.25f);
    fake::clearRedisplays();
    // NaN compares false with both ends, so a plain clamp would let it through. It needs a test of
    // its own.
    EXPECT_EQ(wexoSetSliderValue(id, NAN), -1);
    EXPECT_EQ(wexoSliderValue(id), 0.25f);
    EXPECT_EQ(record(id)->knob, 155);
    EXPECT_EQ(fake::window(id).redisplays, 0);
}

TEST_F(Program, TheValueIsWhatWasLastReported) {
    // Created at 0.5, which the knob can only show as 265/531: a press on the
    // knob keeps the value, a drag goes on from it.
    EXPECT_EQ(wexoSliderValue(id), 0.5f);
    press(id, 288);
    EXPECT_EQ(static_cast<float>(fake::calls("plain").back().args[0]), 0.5f);
    fake::deliverMotion(id, 298, 10);
    release(id, 298);
    const float reported = static_cast<float>(fake::calls("plain").back().args[0]);
    // The ten pixels are added to the exact 0.5, giving 0.5 + 10/531. Starting from the knob would
    // give 275/531 instead, which is a different float.
    EXPECT_EQ(reported, static_cast<float>(0.5 + 10.0 / 531.0));
    EXPECT_EQ(wexoSliderValue(id), reported);
}

TEST_F(Program, SetValueDuringADragLetsTheDragGoOnFromTheNewKnob) {
    press(id, 288);
    // The knob jumps to 23 under the held button. The next ten pixels of motion count from there,
    // so it lands on 33 and doesn't spring back to 298.
    wexoSetSliderValue(id, 0.0f);
    fake::deliverMotion(id, 298, 10);
    EXPECT_EQ(record(id)->knob, 33);
    EXPECT_EQ(wexo::interaction.dragSlider, record(id));
}

// ---- callback ------------------------------------------------------------------

TEST_F(Program, ASliderCallbackIsToldWhichSliderWithItsData) {
    const int other = wexoVerticalSlider(parent, 600 - 20, 30, 20, kLength, 0.5f, plain);
    int first = 1;
    int second = 2;
    // Each slider gets its own int, and the two numbers in the log show that the data pointers are
    // not mixed up.
    ASSERT_EQ(wexoSetSliderCallback(id, tagged, &first), 0);
    ASSERT_EQ(wexoSetSliderCallback(other, tagged, &second), 0);
    // One press per slider is enough, as a press already reports a value.
    press(id, 500);
    fake::deliverMouse(other, 0, GLUT_DOWN, 10, 10);
    const auto calls = fake::calls("tagged");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].args[0], id);
    EXPECT_EQ(calls[0].args[2], 1);
    // The callback runs with the parent current, not the slider, so a client can draw or post
    // redisplays for its own window.
    EXPECT_EQ(calls[0].window, parent);
    EXPECT_EQ(calls[1].args[0], other);
    EXPECT_EQ(calls[1].args[2], 2);
    // The log holds doubles. Widening a float loses nothing, so casting back gives the reported
    // value exactly.
    EXPECT_EQ(static_cast<float>(calls[1].args[1]), wexoSliderValue(other));
    // It takes the place of the plain one.
    EXPECT_TRUE(fake::calls("plain").empty());
}

TEST_F(Program, ANullCallbackRemovesItButTheValueStillFollows) {
    ASSERT_EQ(wexoSetSliderCallback(id, nullptr, nullptr), 0);
    press(id, 500);
    EXPECT_TRUE(fake::calls("plain").empty());
    // The press beyond the knob pages by 580/25 = 23.2 pixels: 288 + 23.2 is cut to 311, and (311
    // - 23)/531 = 288/531.
    EXPECT_EQ(wexoSliderValue(id), static_cast<float>(288.0 / 531.0));
}

// ---- keys ----------------------------------------------------------------------

TEST_F(Program, KeysAreOffUntilAskedFor) {
    // Without the option no special-key handler is registered, so the slider leaves the keys to
    // the program.
    EXPECT_EQ(fake::window(id).special, nullptr);
    ASSERT_EQ(wexoSetSliderKeys(id, 1), 0);
    EXPECT_NE(fake::window(id).special, nullptr);
    EXPECT_EQ(fake::state().current, parent);
    ASSERT_EQ(wexoSetSliderKeys(id, 0), 0);
    EXPECT_EQ(fake::window(id).special, nullptr);
}

// One key press, as the knob position before it and the one expected after it. The name becomes
// part of the test's name.
struct KeyCase {
    const char* name;
    int key;
    int from;
    int to;
};

class Keys : public Program, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(Keys, MoveTheKnobAndReportAsAPressDoes) {
    const KeyCase& c = GetParam();
    wexoSetSliderKeys(id, 1);
    // Only the knob is written, and the value stays at 0.5. The argument checked below therefore
    // has to come from the knob the key reached, which is clearest in LeftAtZero: it reports 0.
    record(id)->knob = c.from;
    fake::clearRedisplays();
    fake::clearCalls();
    fake::deliverSpecial(id, c.key, 100, 10);
    EXPECT_EQ(record(id)->knob, c.to);
    const auto calls = fake::calls("plain");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(static_cast<float>(calls[0].args[0]),
              static_cast<float>((c.to - 23) / double(kLength - 49)));
    EXPECT_EQ(calls[0].window, parent);
    EXPECT_EQ(fake::window(id).redisplays, 1);
    // A key moves the knob once. Unlike a held press beside the knob, it must not arm the repeat
    // timer.
    EXPECT_EQ(fake::pendingTimers(), 0u);
}

// A page is 580/25 = 23.2 pixels and the result is cut to a whole pixel, so the two directions
// differ: 288 + 23.2 gives 311, a move of 23, while 288 - 23.2 gives 264, a move of 24.
INSTANTIATE_TEST_SUITE_P(Cases, Keys,
                         ::testing::Values(KeyCase{"Left", GLUT_KEY_LEFT, 288, 287},
                                           KeyCase{"Down", GLUT_KEY_DOWN, 288, 287},
                                           KeyCase{"Right", GLUT_KEY_RIGHT, 288, 289},
                                           KeyCase{"Up", GLUT_KEY_UP, 288, 289},
                                           KeyCase{"PageDown", GLUT_KEY_PAGE_DOWN, 288, 264},
                                           KeyCase{"PageUp", GLUT_KEY_PAGE_UP, 288, 311},
                                           KeyCase{"Home", GLUT_KEY_HOME, 288, 23},
                                           KeyCase{"End", GLUT_KEY_END, 288, 554},
                                           // At the ends the knob stays, yet the key is reported.
                                           KeyCase{"LeftAtZero", GLUT_KEY_LEFT, 23, 23},
                                           KeyCase{"RightAtOne", GLUT_KEY_RIGHT, 554, 554},
                                           KeyCase{"EndAtOne", GLUT_KEY_END, 554, 554}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(Program, OtherKeysDoNothing) {
    wexoSetSliderKeys(id, 1);
    fake::clearCalls();
    for (int key : {GLUT_KEY_F1, GLUT_KEY_INSERT, 0, -1}) fake::deliverSpecial(id, key, 100, 10);
    EXPECT_EQ(record(id)->knob, 288);
    // Not even the knob's rounding of it.
    EXPECT_EQ(wexoSliderValue(id), 0.5f);
    EXPECT_TRUE(fake::calls("plain").empty());
    EXPECT_TRUE(fake::calls("glutPostRedisplay").empty());
}

// ---- destroy -------------------------------------------------------------------

TEST_F(Program, DestroyRemovesTheWindowAndTheRecordOnce) {
    const int other = wexoHorizontalSlider(parent, 0, 30, kLength, 20, 0.5f, plain);
    glutSetWindow(parent);
    ASSERT_EQ(wexoDestroySlider(id), 0);
    // Forgotten at once; freeglut is told in a later turn.
    EXPECT_EQ(record(id), nullptr);
    EXPECT_EQ(wexoIsSlider(id), 0);
    EXPECT_EQ(fake::state().current, parent);
    EXPECT_EQ(wexoDestroySlider(id), -1);
    EXPECT_EQ(wexo::sliderList, record(other));
    EXPECT_EQ(wexo::sliderList->next, nullptr);
    fake::advance(1);
    EXPECT_FALSE(fake::exists(id));
    EXPECT_TRUE(fake::exists(other));
    EXPECT_EQ(fake::calls("glutDestroyWindow").size(), 1u);
}

TEST_F(Program, DestroyDuringADragEndsIt) {
    press(id, 288);
    ASSERT_EQ(wexo::interaction.dragSlider, record(id));
    wexoDestroySlider(id);
    // The drag state points at the record. Left in place, it would dangle once the record is
    // freed, and the next motion would follow it.
    EXPECT_EQ(wexo::interaction.dragSlider, nullptr);
    fake::clearCalls();
    // Motion still arrives at whatever window GLUT thinks has the grab.
    fake::deliverMotion(parent, 300, 10);
    EXPECT_TRUE(fake::state().calls.empty());
}

TEST_F(Program, DestroyWithARepeatPendingLeavesTheFiringNothingToDo) {
    press(id, 500);
    ASSERT_EQ(fake::pendingTimers(), 1u);
    wexoDestroySlider(id);
    fake::advance(1);
    ASSERT_FALSE(fake::exists(id));
    fake::clearCalls();
    fake::advance(1000);
    for (const fake::Call& c : fake::state().calls) ADD_FAILURE() << c.name;
    EXPECT_EQ(fake::pendingTimers(), 0u);
}

// A client may destroy the slider from its own callback; the handler must not
// touch the freed record afterwards (the sanitizer build checks the access).
void destroyOwn(int slider, float, void*) { wexoDestroySlider(slider); }

TEST_F(Program, ACallbackMayDestroyItsOwnSlider) {
    wexoSetSliderCallback(id, destroyOwn, nullptr);
    press(id, 500);
    EXPECT_EQ(record(id), nullptr);
    EXPECT_EQ(fake::state().current, parent);
    // No repeat armed: only the window's own end is to come.
    fake::advance(1);
    EXPECT_FALSE(fake::exists(id));
    EXPECT_EQ(fake::pendingTimers(), 0u);

    const int held = wexoHorizontalSlider(parent, 0, 0, kLength, 20, 0.5f, plain);
    wexoSetSliderKeys(held, 1);
    wexoSetSliderCallback(held, destroyOwn, nullptr);
    fake::deliverSpecial(held, GLUT_KEY_RIGHT, 100, 10);
    EXPECT_EQ(record(held), nullptr);
}

// Its window lasts into a later turn, but is no window of the program's.
TEST_F(Program, DestroyingTheCurrentSliderLeavesItsParentCurrent) {
    glutSetWindow(id);
    wexoDestroySlider(id);
    EXPECT_EQ(fake::state().current, parent);
}

// ---- every function: bad ids and the current window --------------------------

struct Call {
    const char* name;
    std::function<int(int)> run;  // result for the given id, 0 where void
    bool resultIsStatus;
};

// Has static storage, as the table's callback entry hands its address to sliders and the pointer
// must stay good for as long as they may use it.
int data = 7;

// The value getter has no status, so its -1 is mapped to one, which works because this slider's
// range is 0 to 1. The destroying entry stands last: it removes the slider that the entries before
// it work on.
const Call kCalls[] = {
    {"wexoSliderValue", [](int s) { return wexoSliderValue(s) == -1.0f ? -1 : 0; }, true},
    {"wexoSetSliderValue", [](int s) { return wexoSetSliderValue(s, 0.3f); }, true},
    {"wexoSetSliderCallback", [](int s) { return wexoSetSliderCallback(s, tagged, &data); }, true},
    {"wexoSetSliderKeys", [](int s) { return wexoSetSliderKeys(s, 1); }, true},
    {"wexoReshapeWindow",
     [](int s) {
         wexoReshapeWindow(s, 300, 300);
         return 0;
     },
     false},
    {"wexoDestroySlider", [](int s) { return wexoDestroySlider(s); }, true},
};

TEST_F(Program, EveryFunctionRefusesAnIdThatIsNoSliderAndTouchesNothing) {
    const int other = glutCreateWindow("other");
    for (const Call& c : kCalls) {
        // The bad ids are none, a negative one, two real windows that hold no slider record, and a
        // number that was never handed out.
        for (int bad : {0, -1, parent, other, id + 1000}) {
            // The parent is the one id that names what wexoReshapeWindow lays out.
            if (bad == parent && std::string(c.name) == "wexoReshapeWindow") continue;
            fake::clearCalls();
            // Set after the log is cleared, so this call shows up in it. That is one reason
            // glutSetWindow counts as harmless below.
            glutSetWindow(other);
            const int result = c.run(bad);
            if (c.resultIsStatus) {
                EXPECT_EQ(result, -1) << c.name << " " << bad;
            }
            EXPECT_EQ(fake::state().current, other) << c.name << " " << bad;
            for (const fake::Call& call : fake::state().calls) {
                const bool harmless = call.name == "glutGetWindow" || call.name == "glutSetWindow";
                EXPECT_TRUE(harmless) << c.name << " " << bad << ": " << call.name;
            }
        }
    }
    // After all the refused calls the one real slider must be as it was created, which catches a
    // function that falls back to some other record.
    EXPECT_EQ(record(id)->value, 0.5f);
    EXPECT_EQ(record(id)->knob, 288);
}

TEST_F(Program, EveryFunctionLeavesTheCallersWindowCurrent) {
    const int other = glutCreateWindow("other");
    for (const Call& c : kCalls) {
        for (int caller : {parent, other}) {
            glutSetWindow(caller);
            const int target = std::string(c.name) == "wexoReshapeWindow" ? parent : id;
            EXPECT_EQ(c.run(target), 0) << c.name;
            EXPECT_EQ(fake::state().current, caller) << c.name << " from " << caller;
            if (wexoIsSlider(id) == 0)
                id = wexoHorizontalSlider(parent, 0, 0, kLength, 20, 0.5f, plain);
        }
    }
}

}  // namespace
