// SPDX-License-Identifier: MIT
// Mouse interaction: hit test, paging, auto-repeat, drag, hover and the
// order in which the slider redraws and reports.
#include <GL/glut.h>

#include <algorithm>
#include <climits>
#include <cstdio>

#include "support.h"
#include "tarsel.h"

namespace {

using wexo::Slider;

// The two margins leave length - 49 pixels of travel: at length 580 the knob runs from 23 to 554,
// which is 531 pixels.
constexpr int kLow = 23;         // knob at value 0
constexpr int kHighMargin = 26;  // knob at value 1 is length - 26
constexpr int kAcross = 20;      // slider thickness

// The client: its place among the GLUT calls, its value and the time.
void client(float value) { fake::note("client", {value, static_cast<double>(fake::state().now)}); }

// One call of the client: the value it was given and the fake clock, in milliseconds, at that
// moment.
struct Report {
    float value;
    unsigned long at;
};

// Rebuilds the client's history from the recorded calls, in call order. The arguments are stored
// as doubles, so a float survives the trip there and back unchanged and tests can compare values
// with EXPECT_EQ instead of a tolerance.
std::vector<Report> reports() {
    std::vector<Report> out;
    for (const fake::Call& c : fake::calls("client"))
        out.push_back({static_cast<float>(c.args[0]), static_cast<unsigned long>(c.args[1])});
    return out;
}

// The expected value for a knob pixel, divided in double and narrowed once at the end. At length
// 580, knob 23 gives 0/531 = 0, knob 554 gives 531/531 = 1 and knob 287 gives 264/531, about
// 0.497. The length must not be 49, where the travel is zero.
float valueAt(int length, int knob) {
    return static_cast<float>(static_cast<double>(knob - kLow) / (length - kLow - kHighMargin));
}

// Lets a test name a point by its distance `p` along the slider's axis, whichever way the slider
// lies. The helpers turn `p` into window coordinates and deliver the event through the fake GLUT,
// so the same numbers serve horizontal and vertical sliders.
class Interaction : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        parent = makeParent(600, 620);
    }

    // A slider `length` long along its axis, its knob put at `knob`.
    int makeSlider(bool vertical, int length, int knob) {
        // The starting value 0.5 hardly matters, because place() overwrites it with the exact
        // pixel the test wants.
        const int id = vertical ? wexoVerticalSlider(parent, 0, 0, kAcross, length, 0.5f, client)
                                : wexoHorizontalSlider(parent, 0, 0, length, kAcross, 0.5f, client);
        place(id, knob);
        // Drops the calls made while creating the slider, so a test counts reports and timers from
        // zero.
        fake::clearCalls();
        return id;
    }

    // Puts the knob at `knob`, with the value that goes with it.
    static void place(int id, int knob) {
        // Writes the record directly, so moving the knob here neither reports to the client nor
        // posts a redraw. The three fields have to agree: a knob moved without its `place` and
        // `value` would leave a state in which they describe different positions.
        Slider* s = record(id);
        s->knob = knob;
        // 49 is the sum of the two margins, 23 and 26. This is the same fraction as the value,
        // kept in double.
        s->place = static_cast<double>(knob - 23) / (s->length - 49);
        s->value = valueAt(s->length, knob);
    }

    // Window coordinates (top-down) of the point `p` along the axis.
    static int windowX(int id, int p) { return record(id)->vertical ? 10 : p; }
    // The axis of a vertical slider counts from the bottom while GLUT counts from the top, hence
    // height - p: in a window 580 high, p = 287 is delivered as y = 293. For a horizontal slider
    // the 10 is simply the middle of its thickness.
    static int windowY(int id, int p) {
        return record(id)->vertical ? fake::window(id).height - p : 10;
    }

    // Goes through the window's mouse handler, so the press takes the whole path: lookup of the
    // slider, flip, hit test, then a page or a drag.
    static void press(int id, int p, int button = GLUT_LEFT_BUTTON) {
        fake::deliverMouse(id, button, GLUT_DOWN, windowX(id, p), windowY(id, p));
    }
    static void release(int id, int p, int button = GLUT_LEFT_BUTTON) {
        fake::deliverMouse(id, button, GLUT_UP, windowX(id, p), windowY(id, p));
    }
    static void drag(int id, int p) { fake::deliverMotion(id, windowX(id, p), windowY(id, p)); }
    static void hover(int id, int p) { fake::deliverPassive(id, windowX(id, p), windowY(id, p)); }

    int parent = 0;
};

// ---- hit test -------------------------------------------------------------

struct SideCase {
    // Negative is towards value 0, positive towards value 1.
    int offset;  // from the knob, along the axis
    // -1 when the point lies before the knob, 0 when it is on it, 1 when it lies beyond.
    int side;
};

// GoogleTest finds PrintTo by the type's namespace and uses it to name the parameter in failure
// messages, instead of dumping its bytes.
void PrintTo(const SideCase& c, std::ostream* os) { *os << "offset " << c.offset; }

class KnobSide : public Interaction, public ::testing::WithParamInterface<SideCase> {};

TEST_P(KnobSide, KnobIsHitOverItsBoxWhateverTheOtherCoordinate) {
    const auto [offset, side] = GetParam();
    for (bool vertical : {false, true}) {
        const Slider* s = record(makeSlider(vertical, 580, 287));
        // The coordinate across the axis must have no say in the result, so it is pushed to the
        // limits of int as well as outside the window.
        for (int across : {0, 10, -5000, INT_MIN, INT_MAX}) {
            const int p = 287 + offset;
            const int got =
                vertical ? wexo::_wexoKnobSide(s, across, p) : wexo::_wexoKnobSide(s, p, across);
            EXPECT_EQ(got, side) << "vertical " << vertical << " across " << across;
        }
    }
}

// The pairs -21/-20 and 22/23 pin both edges of the box. With the knob at 287, 267 and 309 still
// hit, while 266 and 310 miss.
INSTANTIATE_TEST_SUITE_P(Cases, KnobSide,
                         ::testing::Values(SideCase{-300, -1}, SideCase{-21, -1}, SideCase{-20, 0},
                                           SideCase{0, 0}, SideCase{22, 0}, SideCase{23, 1},
                                           SideCase{300, 1}));

TEST_F(Interaction, HoverLightsTheKnobOverItsBoxAndRedrawsOnlyWhenTheLightChanges) {
    for (bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        const int id = makeSlider(vertical, 580, 287);
        fake::clearRedisplays();
        // The knob's box runs from 20 pixels before it to 22 after.
        const std::pair<int, int> path[] = {{100, 0}, {240, 0}, {287, 1}, {309, 1}, {310, 0},
                                            {266, 0}, {267, 1}, {267, 1}, {500, 0}, {500, 0}};
        int changes = 0;
        int lit = 0;
        for (auto [p, want] : path) {
            hover(id, p);
            if (want != lit) changes++;
            lit = want;
            EXPECT_EQ(record(id)->highlighted, want) << "at " << p;
            EXPECT_EQ(fake::window(id).redisplays, changes) << "at " << p;
        }
        // Hovering neither reports nor redraws anything else.
        EXPECT_TRUE(reports().empty());
        EXPECT_EQ(fake::window(parent).redisplays, 0);
    }
}

// ---- paging -----------------------------------------------------------------

struct PageCase {
    bool vertical;
    int length;
    int knob;
    int direction;
    // Where the knob must stand after a single page.
    int paged;
};

void PrintTo(const PageCase& c, std::ostream* os) {
    *os << (c.vertical ? "vertical " : "horizontal ") << c.length << " knob " << c.knob
        << (c.direction > 0 ? " up" : " down");
}

class PageStep : public Interaction, public ::testing::WithParamInterface<PageCase> {};

TEST_P(PageStep, PressBesideTheKnobPagesTowardsThePointerAndArmsTheRepeat) {
    const PageCase& c = GetParam();
    const int id = makeSlider(c.vertical, c.length, c.knob);
    // The far ends of the window stay beside the knob even when it is at the end of its travel.
    // With the knob at 23 its box starts at 3, so 1 misses it; with the knob at 554 the box ends
    // at 576, so 579 misses it.
    press(id, c.direction > 0 ? c.length - 1 : 1);

    EXPECT_EQ(record(id)->knob, c.paged);
    const auto got = reports();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].value, valueAt(c.length, c.paged));
    EXPECT_EQ(fake::window(id).redisplays, 1);
    // A press beside the knob must not start a drag as well, or the next motion would move the
    // knob a second way while the repeat is running.
    EXPECT_EQ(wexo::interaction.dragSlider, nullptr);
    EXPECT_EQ(wexo::interaction.repeatDirection, c.direction);
    const auto armed = fake::calls("glutTimerFunc");
    ASSERT_EQ(armed.size(), 1u);
    // The timer carries the current chain number, which is how a firing can be told apart from one
    // armed by an earlier press.
    EXPECT_EQ(armed[0].args, (std::vector<double>{500, double(wexo::interaction.repeatChain)}));
}

// The clamped cases by number: 540 + 23 = 563 is cut to 554, and 30 - 24 = 6 is raised to 23. A
// press that cannot move the knob still has to report and arm the timer like the others.
INSTANTIATE_TEST_SUITE_P(Cases, PageStep,
                         ::testing::Values(
                             // 580 / 25 = 23.2, and the sum is cut towards zero: +23, -24.
                             PageCase{false, 580, 287, 1, 310}, PageCase{false, 580, 287, -1, 263},
                             PageCase{true, 580, 287, 1, 310}, PageCase{true, 580, 287, -1, 263},
                             // A whole page: the same both ways.
                             PageCase{false, 525, 200, 1, 221}, PageCase{false, 525, 200, -1, 179},
                             PageCase{true, 525, 200, -1, 179},
                             // Clamped at the ends, also from the ends themselves.
                             PageCase{false, 580, 540, 1, 554}, PageCase{false, 580, 30, -1, 23},
                             PageCase{false, 580, 554, 1, 554}, PageCase{true, 580, 23, -1, 23}));

TEST_F(Interaction, EveryButtonAndTheWheelPageAlike) {
    const int id = makeSlider(false, 580, 287);
    for (int button : {GLUT_LEFT_BUTTON, GLUT_MIDDLE_BUTTON, GLUT_RIGHT_BUTTON, 3, 4}) {
        // Without putting the knob back, the second press would page from 310 to 333 and the fixed
        // expectation would fail.
        record(id)->knob = 287;
        press(id, 500, button);
        release(id, 500, button);
        EXPECT_EQ(record(id)->knob, 310) << "button " << button;
    }
    EXPECT_EQ(reports().size(), 5u);
}

TEST_F(Interaction, PressOnTheKnobReportsTheUnchangedValueAndStartsADrag) {
    const int id = makeSlider(false, 580, 287);
    // 300 is 13 pixels from the knob, inside its box. The anchor becomes the pointer's 300 and not
    // the knob's 287, so the knob keeps its distance from the pointer and does not jump when the
    // drag begins.
    press(id, 300);
    EXPECT_EQ(record(id)->knob, 287);
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0].value, valueAt(580, 287));
    EXPECT_EQ(wexo::interaction.dragSlider, record(id));
    EXPECT_EQ(wexo::interaction.repeatDirection, 0);
    EXPECT_EQ(wexo::interaction.lastX, 300);
    EXPECT_TRUE(fake::calls("glutTimerFunc").empty());
}

// ---- auto-repeat --------------------------------------------------------------

struct HoldCase {
    int direction;
    // 23 going up and 24 going down, because the fraction of the 23.2 pixel page is cut off after
    // adding it to the knob.
    int step;   // knob pixels a page moves at 580
    float end;  // value at the end of travel
};

void PrintTo(const HoldCase& c, std::ostream* os) { *os << (c.direction > 0 ? "up" : "down"); }

class Hold : public Interaction, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(Hold, PagesAfterHalfASecondThenEvery20msToTheEndThenStops) {
    const auto [direction, step, end] = GetParam();
    const int id = makeSlider(false, 580, 287);
    // The press itself pages at time 0, so it supplies the first report; the timer supplies the
    // rest.
    press(id, direction > 0 ? 579 : 0);

    fake::advance(499);
    EXPECT_EQ(reports().size(), 1u) << "repeated before 500 ms";
    fake::advance(1);
    ASSERT_EQ(reports().size(), 2u);
    fake::advance(2000);

    const auto got = reports();
    ASSERT_GE(got.size(), 3u);
    int knob = 287;
    for (std::size_t i = 0; i < got.size(); i++) {
        // Follows the knob independently of the slider's record, with the same clamp, so a wrong
        // step shows up at the first report that differs and not merely in the final position.
        knob = std::clamp(knob + direction * step, kLow, 580 - kHighMargin);
        EXPECT_EQ(got[i].value, valueAt(580, knob)) << "step " << i;
        // The first report is handled apart because i - 1 is unsigned and would wrap at i = 0.
        // From then on the times are 500, 520, 540 and so on.
        EXPECT_EQ(got[i].at, i == 0 ? 0u : 500u + 20u * (i - 1)) << "step " << i;
    }
    EXPECT_EQ(got.back().value, end);
    EXPECT_EQ(knob, direction > 0 ? 554 : 23);
    EXPECT_NE(got[got.size() - 2].value, end) << "kept paging at the end";
    // The firing after the last step found the end and armed nothing.
    EXPECT_EQ(fake::pendingTimers(), 0u);
    // The press arms one timer and each firing that pages arms the next, so there are as many
    // timers as reports. The last of those timers fires without paging.
    EXPECT_EQ(fake::calls("glutTimerFunc").size(), got.size());
}

// Up takes 12 pages: eleven steps of 23 reach 540 and the twelfth is cut to 554, reported at 700
// ms. Down takes 11 pages, as 11 * 24 = 264 lands exactly on 23, reported at 680 ms.
INSTANTIATE_TEST_SUITE_P(Cases, Hold,
                         ::testing::Values(HoldCase{1, 23, 1.0f}, HoldCase{-1, 24, 0.0f}));

struct StopCase {
    const char* name;
    // A plain function pointer, so the lambdas used for it cannot capture; whatever they need
    // comes from the id.
    void (*stop)(int id);
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class RepeatStops : public Interaction, public ::testing::WithParamInterface<StopCase> {};

TEST_P(RepeatStops, OnTheNextFiringAfter) {
    const int id = makeSlider(false, 580, 287);
    press(id, 579);
    fake::advance(540);
    // The press at 0 ms and the firings at 500, 520 and 540 ms, which leave the knob at 287 + 4 *
    // 23 = 379.
    ASSERT_EQ(reports().size(), 4u);
    const int knob = record(id)->knob;
    GetParam().stop(id);
    // Counted after the stop, since a press on the knob reports once on its own account.
    const std::size_t after = reports().size();

    // GLUT cannot cancel a timer once it is registered, so the one armed at 540 ms is still
    // pending here. It has to fire at 560 ms, find that the repeat is over and arm no successor.
    fake::advance(20);
    EXPECT_EQ(fake::pendingTimers(), 0u);
    fake::advance(2000);
    EXPECT_EQ(reports().size(), after);
    EXPECT_EQ(record(id)->knob, knob);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RepeatStops,
    ::testing::Values(
        StopCase{"release",
                 [](int id) { fake::deliverMouse(id, GLUT_LEFT_BUTTON, GLUT_UP, 579, 10); }},
        StopCase{"release of another button",
                 [](int id) { fake::deliverMouse(id, GLUT_RIGHT_BUTTON, GLUT_UP, 100, 10); }},
        StopCase{"press on the knob",
                 [](int id) {
                     fake::deliverMouse(id, GLUT_RIGHT_BUTTON, GLUT_DOWN,
                                        wexo::_wexoSliderOf(id)->knob, 10);
                 }}),
    [](const ::testing::TestParamInfo<StopCase>& i) {
        std::string name = i.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(Interaction, RepeatPagesOnlyTheSliderThatWasPressed) {
    const int a = makeSlider(false, 580, 287);
    const int b = wexoHorizontalSlider(parent, 0, 30, 580, kAcross, 0.5f, client);
    place(b, 287);
    press(b, 0);
    fake::advance(540);
    EXPECT_EQ(record(a)->knob, 287);
    // Four pages down by then: the press and the firings at 500, 520 and 540 ms, ending at 191.
    EXPECT_EQ(record(b)->knob, 287 - 4 * 24);
}

// One chain at a time: a firing armed by an earlier press does nothing once a
// later button event has come, so the second press's repeat keeps its timing.
TEST_F(Interaction, ASecondPressBeforeTheFirstFiringStartsTheOnlyChain) {
    // Long enough that the chain does not reach the end here.
    const int id = makeSlider(false, 5000, 287);
    press(id, 4999);
    fake::advance(100);
    release(id, 4999);
    fake::advance(100);
    press(id, 4999);
    fake::advance(540);

    // The first press pages at 0 and the second at 200; the second's repeat starts at 200 + 500 =
    // 700. The first press's timer comes due at 500 ms and must leave no entry here.
    const std::vector<unsigned long> want = {0, 200, 700, 720, 740};
    std::vector<unsigned long> got;
    for (const Report& r : reports()) got.push_back(r.at);
    EXPECT_EQ(got, want);
    // A page is 5000 / 25 = 200 pixels, a whole number, so five pages end at 1287, far from the
    // end of travel at 4974.
    EXPECT_EQ(record(id)->knob, 287 + 200 * static_cast<int>(want.size()));
}

// A press beside one slider's knob, then a hold beside another's within 500 ms:
// the first slider's pending firing must not page it in the second's direction.
TEST_F(Interaction, AnEarlierPressOnAnotherSliderDoesNotPageOnItsOwn) {
    const int a = makeSlider(false, 580, 287);
    const int b = wexoHorizontalSlider(parent, 0, 30, 580, kAcross, 0.5f, client);
    place(b, 287);
    press(a, 0);
    release(a, 0);
    fake::advance(300);
    press(b, 579);
    fake::advance(2000);
    // 263 is the result of its own press. A stale firing at 500 ms that followed the new upward
    // direction would have moved it to 286.
    EXPECT_EQ(record(a)->knob, 287 - 24);
    EXPECT_EQ(record(b)->knob, 554);
    EXPECT_EQ(fake::pendingTimers(), 0u);
}

TEST_F(Interaction, FiringForAnIdWithNoSliderDoesNothing) {
    const int id = makeSlider(false, 580, 287);
    // Set by hand so that a repeat appears to be under way; otherwise a firing would have nothing
    // to do and the test would prove nothing about the value passed in.
    wexo::interaction.repeatDirection = 1;
    for (int value : {0, parent, id + 1000, INT_MIN}) {
        fake::clearCalls();
        // Makes a window that does have a slider current. A handler that fell back on the current
        // window would page this slider, which the knob check below would catch.
        glutSetWindow(id);
        const std::string out = stdoutOf([&] { wexo::_wexoSliderTimer(value); });
        EXPECT_EQ(out, "") << value;
        EXPECT_EQ(fake::callNames(), std::vector<std::string>{"glutSetWindow"}) << value;
    }
    EXPECT_EQ(record(id)->knob, 287);
    EXPECT_EQ(wexo::interaction.repeatDirection, 1);
    EXPECT_EQ(fake::pendingTimers(), 0u);
}

// ---- drag ---------------------------------------------------------------

TEST_F(Interaction, DragMovesTheKnobWithThePointerAndReportsEachMotion) {
    for (bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        const int id = makeSlider(vertical, 580, 287);
        press(id, 295);
        for (int p = 296; p <= 345; p++) drag(id, p);
        EXPECT_EQ(record(id)->knob, 337);
        const auto got = reports();
        ASSERT_EQ(got.size(), 51u);
        EXPECT_EQ(got[1].value, valueAt(580, 288));
        EXPECT_EQ(got.back().value, valueAt(580, 337));
        // The anchor is in the parent's pixels, top-down; the slider is at its corner.
        EXPECT_EQ(vertical ? wexo::interaction.lastY : wexo::interaction.lastX,
                  vertical ? 580 - 345 : 345);
        release(id, 345);
    }
}

TEST_F(Interaction, DragFollowsThePointerInsideTheEndsAndClampsTheKnob) {
    const int id = makeSlider(false, 580, 287);
    press(id, 287);
    // Path of the pointer, and the knob after each motion.
    const std::pair<int, int> path[] = {
        {573, 554},   // past the travel: the knob clamps, the anchor follows the pointer
        {574, 554},   // within 6 px of the end: ignored
        {2000, 554},  //
        {560, 541},   // back: moves at once, by the pointer's own motion
        {4, 23},      // to the low end
        {3, 23},      // within 4 px of it: ignored
        {-50, 23},    //
        {40, 59},     // again from the last pointer inside
    };
    // The knob moves by the difference between pointer and anchor. Returning from 573 to 560 takes
    // 13 off the clamped 554 and gives 541; going from 4 to 40 adds 36 to 23 and gives 59. The
    // distance lost to clamping is not made up, so pointer and knob no longer line up afterwards.
    for (auto [p, knob] : path) {
        drag(id, p);
        EXPECT_EQ(record(id)->knob, knob) << "pointer at " << p;
    }
    // Each motion reports, moved or not.
    EXPECT_EQ(reports().size(), 1u + std::size(path));
    EXPECT_EQ(reports().back().value, valueAt(580, 59));
}

// A quick drag reaches the end although no motion fell inside the last pixels:
// a pointer beyond the accepted range counts as standing at its end.
TEST_F(Interaction, AQuickDragPastEitherEndReachesIt) {
    for (bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        const int id = makeSlider(vertical, 400, 198);
        press(id, 198);
        drag(id, 300);
        // The knob stands at 300 here and the end of travel is 400 - 26 = 374. If a pointer past
        // the accepted range were just ignored, the knob would stay at 300.
        drag(id, 395);
        EXPECT_EQ(record(id)->knob, 374);
        EXPECT_EQ(reports().back().value, 1.0f);
        drag(id, 200);
        drag(id, -40);
        EXPECT_EQ(record(id)->knob, 23);
        EXPECT_EQ(reports().back().value, 0.0f);
        release(id, 0);
    }
}

TEST_F(Interaction, DragAnchorIsPulledInsideASliderThatShrankMidDrag) {
    // A width of -10 ties the slider to the parent's right edge: 600 - 10 - 10 = 580 pixels now,
    // and 300 - 10 - 10 = 280 after the parent shrinks.
    const int id = wexoHorizontalSlider(parent, 10, 0, -10, kAcross, 0.9f, client);
    const int start = record(id)->knob;
    press(id, start);
    fake::window(parent).width = 300;
    wexoReshapeWindow(parent, 300, 620);
    ASSERT_EQ(record(id)->length, 280);
    // Read again, because the layout moves the knob to suit the new length. The anchor still dates
    // from the old one; taken as it stands, it would give a motion of over 200 pixels and throw
    // the knob to the low end.
    const int knob = record(id)->knob;
    // The anchor, beyond the shrunk window, is taken as its last place 274.
    drag(id, 250);
    EXPECT_EQ(record(id)->knob, knob - 24);
}

TEST_F(Interaction, ReleaseOrAnotherButtonEndsTheDrag) {
    const int id = makeSlider(false, 580, 287);
    press(id, 287);
    drag(id, 297);
    ASSERT_EQ(record(id)->knob, 297);

    // A second button beside the knob pages and ends the drag.
    press(id, 500, GLUT_RIGHT_BUTTON);
    // A page from where the drag had left the knob: 297 + 23 = 320.
    EXPECT_EQ(record(id)->knob, 320);
    EXPECT_EQ(wexo::interaction.dragSlider, nullptr);
    std::size_t seen = reports().size();
    drag(id, 400);
    EXPECT_EQ(record(id)->knob, 320);
    EXPECT_EQ(reports().size(), seen);

    // Releasing it while the first is still down leaves nothing to drag.
    release(id, 500, GLUT_RIGHT_BUTTON);
    drag(id, 450);
    EXPECT_EQ(record(id)->knob, 320);
    EXPECT_EQ(reports().size(), seen);

    // A second button on the knob takes the drag over from its own point.
    press(id, 320);
    press(id, 330, GLUT_MIDDLE_BUTTON);
    EXPECT_EQ(wexo::interaction.dragSlider, record(id));
    drag(id, 340);
    // 320 + (340 - 330). Measured from the first button's anchor at 320, the knob would have gone
    // to 340.
    EXPECT_EQ(record(id)->knob, 330);
    // This releases the left button while the middle one that took over the drag is still down; a
    // release of either ends it.
    release(id, 340);
    EXPECT_EQ(wexo::interaction.dragSlider, nullptr);
    seen = reports().size();
    drag(id, 360);
    EXPECT_EQ(reports().size(), seen);
}

TEST_F(Interaction, MotionWithoutADragDoesNothing) {
    const int id = makeSlider(false, 580, 287);
    drag(id, 300);
    // Nothing but giving the program its window back.
    for (const fake::Call& c : fake::state().calls) {
        EXPECT_TRUE(c.name == "glutGetWindow" || (c.name == "glutSetWindow" && c.args[0] == parent))
            << c.name;
    }
    EXPECT_EQ(fake::state().current, parent);
    EXPECT_EQ(record(id)->knob, 287);
}

// ---- pointer far outside the window ------------------------------------------

struct FarCase {
    bool vertical;
    int height;  // as given; the length along the axis is 580 either way
    int x;
    int y;
    int side;  // of the knob the point lies on
};

void PrintTo(const FarCase& c, std::ostream* os) {
    *os << (c.vertical ? "vertical " : "horizontal ") << "height " << c.height << " at " << c.x
        << "," << c.y;
}

class FarPointer : public Interaction, public ::testing::WithParamInterface<FarCase> {};

TEST_P(FarPointer, PagesAndDragsTheRightWayAndLightsNothing) {
    const FarCase& c = GetParam();
    const int id = c.vertical ? wexoVerticalSlider(parent, 0, 20, kAcross, c.height, 0.5f, client)
                              : wexoHorizontalSlider(parent, 0, 0, 580, c.height, 0.5f, client);
    // The negative height in some cases comes to 620 - 20 - 20 = 580, so the same knob positions
    // hold for all of them.
    ASSERT_EQ(record(id)->length, 580);
    place(id, 287);

    fake::deliverMouse(id, GLUT_LEFT_BUTTON, GLUT_DOWN, c.x, c.y);
    EXPECT_EQ(record(id)->knob, c.side > 0 ? 310 : 263);
    release(id, 0);

    // A drag there goes as far as the pointer could: to the end on that side.
    place(id, 287);
    press(id, 287);
    fake::deliverMotion(id, c.x, c.y);
    EXPECT_EQ(record(id)->knob, c.side > 0 ? 554 : 23);
    release(id, 287);

    // Lit by hand, so that going dark is a change the handler has to make.
    record(id)->highlighted = 1;
    fake::deliverPassive(id, c.x, c.y);
    EXPECT_EQ(record(id)->highlighted, 0);
}

// The limits of int make plain subtraction overflow: 580 - INT_MIN does not fit in an int, nor
// does INT_MIN - 287. The expected side is the one the true, unbounded difference would give.
INSTANTIATE_TEST_SUITE_P(Cases, FarPointer,
                         ::testing::Values(FarCase{false, 20, INT_MIN, 10, -1},
                                           FarCase{false, 20, INT_MAX, INT_MIN, 1},
                                           // Top-down INT_MIN is far above: up.
                                           FarCase{true, 580, 10, INT_MIN, 1},
                                           FarCase{true, 580, 10, INT_MAX, -1},
                                           FarCase{true, -20, INT_MIN, INT_MIN, 1},
                                           FarCase{true, -20, 10, INT_MAX, -1}));

// ---- flip -------------------------------------------------------------

struct FlipCase {
    int y;
    int height;
};

void PrintTo(const FlipCase& c, std::ostream* os) { *os << "y " << c.y << " height " << c.height; }

class FlipY : public Interaction, public ::testing::WithParamInterface<FlipCase> {};

TEST_P(FlipY, CountsFromTheWindowsLaidOutHeight) {
    const auto [y, height] = GetParam();
    // Changed in the fake first and announced through the reshape below, so the parent's size and
    // the slider's layout agree on 300.
    fake::window(parent).height = 300;
    const int id = wexoHorizontalSlider(parent, 0, y, 100, height, 0.5f, client);
    wexoReshapeWindow(parent, 600, 300);
    const int laidOut = fake::window(id).height;
    for (int reported : {0, 7, laidOut - 1}) {
        glutSetWindow(id);
        fake::clearCalls();
        int flipped = reported;
        wexo::_wexoFlipY(record(id), &flipped);
        // Row 0 becomes the full height and the last row becomes 1: in a window 20 high, 0, 7 and
        // 19 turn into 20, 13 and 1.
        EXPECT_EQ(flipped, laidOut - reported) << "reported " << reported;
        // Whatever it asked the parent, the slider's window is current again.
        EXPECT_EQ(fake::state().current, id);
        // A height that was given outright needs no GLUT call to flip against. A negative one
        // depends on the parent's size, so calls are allowed there as long as the slider's window
        // ends up current.
        if (height >= 0) {
            EXPECT_TRUE(fake::state().calls.empty());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FlipY,
                         ::testing::Values(FlipCase{0, 20}, FlipCase{10, -10}, FlipCase{-30, -10},
                                           FlipCase{0, 0}, FlipCase{0, 40000}, FlipCase{0, INT_MIN},
                                           FlipCase{INT_MIN, -10}));

TEST_F(Interaction, VerticalSliderWithANegativeHeightHitsAgainstTheParentsHeight) {
    fake::window(parent).height = 300;
    const int id = wexoVerticalSlider(parent, 0, 10, kAcross, -10, 0.5f, client);
    wexoReshapeWindow(parent, 600, 300);
    ASSERT_EQ(record(id)->length, 280);
    const int knob = record(id)->knob;
    // 280 - y along the axis.
    fake::deliverPassive(id, 5, 280 - (knob + 22));
    EXPECT_EQ(record(id)->highlighted, 1);
    fake::deliverPassive(id, 5, 280 - (knob + 23));
    EXPECT_EQ(record(id)->highlighted, 0);

    // After the parent grows, against its new height.
    fake::window(parent).height = 420;
    wexoReshapeWindow(parent, 600, 420);
    const int grown = record(id)->knob;
    fake::deliverMouse(id, GLUT_LEFT_BUTTON, GLUT_DOWN, 5, 400 - (grown - 19));
    EXPECT_EQ(wexo::interaction.dragSlider, record(id));
    // In the parent's pixels, top-down: the slider starts 10 pixels down.
    EXPECT_EQ(wexo::interaction.lastY, 10 + 400 - (grown - 19));
    fake::deliverMotion(id, 5, 400 - (grown - 9));
    EXPECT_EQ(record(id)->knob, grown + 10);
}

// ---- order of redraw, current window and report ---------------------------

struct OrderCase {
    const char* name;
    bool vertical;
    int height;   // negative: the flip visits the parent
    bool onKnob;  // the press is on the knob (a drag) or beside it (a repeat)
    // Runs after that press; none: the press itself is the event.
    void (*event)(int id, int other);
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class Order : public Interaction, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(Order, RedrawOfTheSliderThenParentCurrentThenClient) {
    const OrderCase& c = GetParam();
    fake::window(parent).height = 620;
    const int id = c.vertical ? wexoVerticalSlider(parent, 0, 20, kAcross, c.height, 0.5f, client)
                              : wexoHorizontalSlider(parent, 10, 0, -10, c.height, 0.5f, client);
    const int other = wexoHorizontalSlider(parent, 0, 100, 580, kAcross, 0.5f, client);
    const int knob = record(id)->knob;
    if (c.event != nullptr) {
        press(id, c.onKnob ? knob : 1);
    }
    fake::clearCalls();
    fake::clearRedisplays();
    if (c.event != nullptr) {
        c.event(id, other);
    } else {
        press(id, c.onKnob ? knob : 1);
    }

    const auto& calls = fake::state().calls;
    const auto redraw = std::find_if(calls.begin(), calls.end(), [](const fake::Call& k) {
        return k.name == "glutPostRedisplay";
    });
    ASSERT_NE(redraw, calls.end());
    EXPECT_EQ(redraw->window, id);
    std::vector<std::string> tail;
    for (auto it = redraw; it != calls.end(); ++it) tail.push_back(it->name);
    std::vector<std::string> expected = {"glutPostRedisplay", "glutSetWindow", "client"};
    if (!c.onKnob) expected.push_back("glutTimerFunc");
    // The handler or the timer returns with the parent current, as it is already.
    expected.push_back("glutGetWindow");
    EXPECT_EQ(tail, expected);
    EXPECT_EQ(redraw[1].args[0], parent);
    EXPECT_EQ(redraw[2].window, parent);
    EXPECT_EQ(fake::state().current, parent);
    EXPECT_EQ(fake::window(id).redisplays, 1);
    EXPECT_EQ(fake::window(other).redisplays, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Order,
    ::testing::Values(OrderCase{"press_beside", false, 20, false, nullptr},
                      OrderCase{"press_on_the_knob", true, -10, true, nullptr},
                      OrderCase{"repeat_firing_from_the_parent", false, 20, false,
                                [](int, int) { fake::advance(500); }},
                      OrderCase{"repeat_firing_from_another_slider", true, -10, false,
                                [](int, int other) {
                                    glutSetWindow(other);
                                    fake::advance(500);
                                }},
                      OrderCase{"motion", false, 20, true,
                                [](int id, int) {
                                    // 580 / 2 + 5 = 295, a few pixels from the knob's middle
                                    // position, so the motion stays clear of both ends.
                                    fake::deliverMotion(id, fake::window(id).width / 2 + 5, 10);
                                }},
                      // GLUT may deliver to a window other than the dragged one.
                      OrderCase{"motion_delivered_elsewhere", false, 20, true,
                                [](int id, int other) {
                                    // The x is still meant for the dragged slider: the motion must
                                    // move that one, and the slider whose window received it must
                                    // not be redrawn.
                                    fake::deliverMotion(other, fake::window(id).width / 2 + 5, 10);
                                }},
                      OrderCase{"motion_with_a_flip_via_the_parent", true, -10, true,
                                [](int id, int) { fake::deliverMotion(id, 5, 100); }}),
    [](const ::testing::TestParamInfo<OrderCase>& i) { return std::string(i.param.name); });

// ---- releases and failures ----------------------------------------------------

TEST_F(Interaction, ReleaseWithNoPressPrintsNothingAndOnlyDimsTheKnob) {
    const int id = wexoHorizontalSlider(parent, 10, 0, -10, kAcross, 0.5f, ::slider);
    wexoReshapeWindow(parent, 600, 620);
    const int knob = record(id)->knob;
    for (int button : {GLUT_LEFT_BUTTON, GLUT_RIGHT_BUTTON, 4}) {
        // Lit again for each button, since the release before it has put the highlight out.
        record(id)->highlighted = 1;
        fake::clearRedisplays();
        fake::clearCalls();
        const std::string out =
            stdoutOf([&] { fake::deliverMouse(id, button, GLUT_UP, knob + 100, 10); });
        EXPECT_EQ(out, "") << "button " << button;
        EXPECT_EQ(record(id)->knob, knob);
        // Off the knob: it goes dark on screen too.
        EXPECT_EQ(record(id)->highlighted, 0);
        EXPECT_EQ(fake::window(id).redisplays, 1);
        EXPECT_TRUE(fake::calls("glutTimerFunc").empty());
    }
    // A press does print, one line with the paged value.
    const std::string out =
        stdoutOf([&] { fake::deliverMouse(id, GLUT_LEFT_BUTTON, GLUT_DOWN, knob + 100, 10); });
    char line[64];
    // The press at knob + 100 pages up by 23 pixels, so the printed value is that of knob + 23 and
    // not of the point pressed.
    std::snprintf(line, sizeof line, "We got a \"slider(%f)\" event\n",
                  static_cast<double>(valueAt(580, knob + 23)));
    EXPECT_EQ(out, line);
}

struct FailCase {
    const char* name;
    void (*deliver)(int window);
};

void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }

class NoRecord : public Interaction, public ::testing::WithParamInterface<FailCase> {};

TEST_P(NoRecord, PrintsTheLookupLineAndChangesNothing) {
    const int id = makeSlider(false, 580, 287);
    // The handlers installed on a window that has no slider.
    fake::Window& plain = fake::window(parent);
    plain.mouse = wexo::_wexoHostMouse;
    plain.motion = wexo::_wexoHostMotion;
    plain.passive = wexo::_wexoHostPassive;
    wexo::interaction.lastX = 11;
    wexo::interaction.lastY = 12;
    wexo::interaction.repeatDirection = -1;
    record(id)->highlighted = 1;
    fake::clearCalls();

    const std::string out = stdoutOf([&] { GetParam().deliver(parent); });
    EXPECT_EQ(out, "wexo: _wexoCurrentSlider() failed!\n");
    // Only asked which window is current: nothing set, drawn or armed.
    ASSERT_FALSE(fake::callNames().empty());
    for (const std::string& name : fake::callNames()) EXPECT_EQ(name, "glutGetWindow");
    EXPECT_EQ(wexo::interaction.dragSlider, nullptr);
    EXPECT_EQ(wexo::interaction.lastX, 11);
    EXPECT_EQ(wexo::interaction.lastY, 12);
    EXPECT_EQ(wexo::interaction.repeatDirection, -1);
    EXPECT_EQ(record(id)->knob, 287);
    EXPECT_EQ(record(id)->highlighted, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoRecord,
    ::testing::Values(
        FailCase{"press",
                 [](int w) { fake::deliverMouse(w, GLUT_LEFT_BUTTON, GLUT_DOWN, 287, 10); }},
        FailCase{"release",
                 [](int w) { fake::deliverMouse(w, GLUT_LEFT_BUTTON, GLUT_UP, 287, 10); }},
        FailCase{"hover", [](int w) { fake::deliverPassive(w, 287, 10); }}),
    [](const ::testing::TestParamInfo<FailCase>& i) { return std::string(i.param.name); });

}  // namespace
