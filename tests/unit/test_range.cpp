// SPDX-License-Identifier: MIT
// Ranges, linear and logarithmic: the values every input gives, their exact
// ends and steps, and the round trips through layout.
#include <GL/glut.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <tuple>

#include "support.h"

namespace {

// Infinity and NaN as floats, to be given as range ends and as set values.
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// The slider's extent across its length. Presses are delivered at 10, in the middle of it.
constexpr int kAcross = 20;

// A range and its mapping, linear or logarithmic. With log set, min must be above 0, since values
// are formed from the ratio max/min.
struct Range {
    const char* name;
    float min;
    float max;
    bool log;
};

// Lets GoogleTest print a range by its name in failure messages, not as raw bytes.
std::ostream& operator<<(std::ostream& os, const Range& r) { return os << r.name; }

// The set covers ranges across 0, below 0, and of very different widths. In Narrow the floats near
// 1000 are 1/16384 apart, so at length 32767, with 32718 pixels of travel, about two neighbouring
// knobs share each float.
const Range kRanges[] = {
    {"Unit", 0.0f, 1.0f, false},          {"Percent", 0.0f, 100.0f, false},
    {"Million", -1e6f, 1e6f, false},      {"Narrow", 1000.0f, 1001.0f, false},
    {"Negative", -5.0f, -2.0f, false},    {"LogWide", 1e-6f, 1e6f, true},
    {"LogThousand", 1.0f, 1000.0f, true},
};

// The value at place t: formed in double, narrowed once; the ends exact.
float valueAt(const Range& r, double t) {
    // The ends are returned as given, because the formulas can miss them by a rounding error,
    // above all through pow.
    if (t <= 0.0) return r.min;
    if (t >= 1.0) return r.max;
    const double min = r.min;
    const double max = r.max;
    // For 1 to 1000 with log set, t = 1/3 gives 10. In double that can be a hair off, and the
    // narrowing to float brings back exactly 10.
    return static_cast<float>(r.log ? min * std::pow(max / min, t) : min + (max - min) * t);
}

// The place of a value the program sets.
double placeOf(const Range& r, float v) {
    // The inverse of valueAt. Values at or beyond an end get the place 0 or 1 exactly, so no
    // logarithm of a value below min is taken.
    if (v <= r.min) return 0.0;
    if (v >= r.max) return 1.0;
    const double min = r.min;
    const double max = r.max;
    return r.log ? std::log(v / min) / std::log(max / min) : (v - min) / (max - min);
}

int knobAt(int length, double t) {
    // The extra 1/64 makes up for rounding: a place computed as (k - 23)/travel may multiply back
    // to just under k, and the cut would then lose a pixel. It is too small to matter otherwise:
    // 0.5 at 580 gives 288.516, still 288. The length must be at least 49, as std::clamp needs its
    // low bound no higher than its high one.
    const auto k = static_cast<int>(std::trunc((length - 49) * t + 23 + 1.0 / 64));
    return std::clamp(k, 23, length - 26);
}

// What the slider should hold: its place and its value.
struct Model {
    Range range;
    int steps;
    int length;
    double t = 0.0;
    float v = 0.0f;

    int travel() const { return length - 49; }
    int knob() const { return knobAt(length, t); }
    int position() const {
        // Adding 0.5 and taking the floor sends ties upwards: t = 0.25 with 3 steps is 0.5, which
        // becomes position 1. The division by steps - 1 elsewhere means steps must be 0 or at
        // least 2.
        return std::clamp(static_cast<int>(std::floor(t * (steps - 1) + 0.5)), 0, steps - 1);
    }
    void toPosition(int k) {
        // The place is formed anew from the whole position number, so repeated steps add up no
        // error and the last position is exactly 1.
        t = static_cast<double>(std::clamp(k, 0, steps - 1)) / (steps - 1);
        v = valueAt(range, t);
    }
    void toPlace(double place) {
        t = std::clamp(place, 0.0, 1.0);
        if (steps != 0) {
            // With steps, a place is only a request. It goes to the nearest position, and the
            // value is taken from there.
            toPosition(position());
        } else {
            v = valueAt(range, t);
        }
    }
    void toKnob(int k) {
        // The knob is clamped before it becomes a place, so a pointer beyond either end gives
        // exactly 0 or 1, and from those the exact range ends.
        toPlace(static_cast<double>(std::clamp(k, 23, length - 26) - 23) / travel());
    }
    void set(float value) {
        value = std::clamp(value, range.min, range.max);
        if (steps != 0) {
            // With steps the nearest position is chosen by place, not by value, which matters on a
            // logarithmic range.
            toPlace(placeOf(range, value));
            return;
        }
        // Without steps the value is kept as given and only the place is derived. Going back
        // through valueAt could change its last digits.
        v = value;
        t = placeOf(range, value);
    }
    int perPage() const {
        // A page is 1/25 of the length, turned into positions. For 36 steps at 580 that is
        // 23.2/531 * 35 = 1.53, rounded to 2. With 2 steps it is 0.04, which would round to 0 and
        // never move, so at least 1 is used.
        const double page = length / 25.0 / travel() * (steps - 1);
        return std::max(1, static_cast<int>(std::floor(page + 0.5)));
    }
    void page(int dir) {
        if (steps != 0) return toPosition(position() + dir * perPage());
        // Without steps the page is in pixels and the cut comes after the sum, so from 553 a page
        // down gives 529.8 and then 529.
        toKnob(static_cast<int>(std::trunc(knob() + dir * (length / 25.0))));
    }
    void step(int dir) {
        if (steps != 0) return toPosition(position() + dir);
        // Without steps the smallest move is one pixel of the knob, not a fixed amount of value.
        toKnob(knob() + dir);
    }
};

// Every report is checked against wexoSliderValue as it comes.
std::vector<float> changes;
std::vector<float> dones;
// The value-only callback isn't told its slider, so a test that uses it stores the id here before
// it sends any input.
int plainSlider = 0;

void onChange(int slider, float value, void*) {
    // Holds only if the slider stores its new value before it calls out, which a client that reads
    // the slider in its callback relies on.
    EXPECT_EQ(wexoSliderValue(slider), value);
    changes.push_back(value);
}
void onDone(int slider, float value, void*) {
    // By the time an edit is reported as done, the value must be the one being reported, too.
    EXPECT_EQ(wexoSliderValue(slider), value);
    dones.push_back(value);
}
void onPlain(float value) {
    EXPECT_EQ(wexoSliderValue(plainSlider), value);
    changes.push_back(value);
}

class RangeTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        changes.clear();
        dones.clear();
    }

    // A horizontal slider `length` long, reaching 10 short of either side.
    int make(int length, WexoCallback plain = nullptr) {
        // The parent is 20 longer than the slider because x = 10 and width = -10 each take 10 off.
        parent = makeParent(length + 20, 40);
        const int s = wexoHorizontalSlider(parent, 10, 0, -10, kAcross, 0.5f, plain);
        // Given only when there is no plain callback, since a slider has one change callback and
        // setting this one would replace the plain one.
        if (plain == nullptr) wexoSetSliderCallback(s, onChange, nullptr);
        wexoSetSliderDoneCallback(s, onDone, nullptr);
        wexoSetSliderKeys(s, 1);
        wexoSetSliderWheel(s, 1);
        glutSetWindow(parent);
        return s;
    }

    // From the parent's reshape handler, or naming the parent from a slider's window.
    void reshape(int width, int height, bool named = false) {
        fake::window(parent).width = width;
        fake::window(parent).height = height;
        if (named) {
            glutSetWindow(wexo::sliderList->id);
            wexoReshapeWindow(parent, width, height);
        } else {
            glutSetWindow(parent);
            wexoReshape(width, height);
        }
    }
    void resizeThrough(const std::vector<int>& widths) {
        bool named = false;
        for (int w : widths) reshape(w, 40, named = !named);
    }

    static void press(int s, int p) { fake::deliverMouse(s, GLUT_LEFT_BUTTON, GLUT_DOWN, p, 10); }
    static void release(int s, int p) { fake::deliverMouse(s, GLUT_LEFT_BUTTON, GLUT_UP, p, 10); }
    static void drag(int s, int p) { fake::deliverMotion(s, p, 10); }
    static int knob(int s) { return record(s)->knob; }

    int parent = 0;
};

// ---- the range's arguments -------------------------------------------------------

class Refused : public RangeTest, public ::testing::WithParamInterface<std::tuple<float, float>> {};

TEST_P(Refused, ChangesNothing) {
    const auto [min, max] = GetParam();
    const int s = make(580);
    // A range other than the default is set first. If a refused call reset the range, the value 3
    // or the ends checked below would give it away.
    ASSERT_EQ(wexoSetSliderRange(s, -10.0f, 10.0f), 0);
    wexoSetSliderValue(s, 3.0f);
    const int k = knob(s);
    fake::clearRedisplays();
    EXPECT_EQ(wexoSetSliderRange(s, min, max), -1);
    EXPECT_EQ(wexoSliderValue(s), 3.0f);
    EXPECT_EQ(knob(s), k);
    // The old range still bounds what is set and where End goes.
    wexoSetSliderValue(s, 1e9f);
    EXPECT_EQ(wexoSliderValue(s), 10.0f);
    key(s, GLUT_KEY_HOME);
    EXPECT_EQ(wexoSliderValue(s), -10.0f);
    EXPECT_EQ(wexoSetSliderRange(s + 100, 0.0f, 5.0f), -1);
}

// A range needs two finite ends with min strictly below max. 0.0 and -0.0 compare equal, so that
// pair counts as empty.
INSTANTIATE_TEST_SUITE_P(Cases, Refused,
                         ::testing::Values(std::tuple{kNaN, 1.0f}, std::tuple{0.0f, kNaN},
                                           std::tuple{kNaN, kNaN}, std::tuple{-kInf, 1.0f},
                                           std::tuple{0.0f, kInf}, std::tuple{-kInf, kInf},
                                           std::tuple{2.0f, 2.0f}, std::tuple{0.0f, -0.0f},
                                           std::tuple{5.0f, 1.0f}, std::tuple{1.0f, -1.0f}));

// A value set in the default range of 0 to 1, and what must become of it when the range changes.
// With steps, before has to be one of their positions already, because setting the steps moves it
// to one.
struct KeepCase {
    float min, max;
    int steps;
    float before;  // in [0, 1]
    float after;
};

class Keep : public RangeTest, public ::testing::WithParamInterface<KeepCase> {};

TEST_P(Keep, TheValueIfInsideElseTheNearerEndOntoAPositionUntold) {
    const KeepCase& c = GetParam();
    const int s = make(580);
    wexoSetSliderValue(s, c.before);
    if (c.steps != 0) {
        // The steps are set while the range is still 0 to 1, so the change of range has to move
        // the value onto the new positions by itself.
        ASSERT_EQ(wexoSetSliderSteps(s, c.steps), 0);
    }
    fake::clearRedisplays();
    ASSERT_EQ(wexoSetSliderRange(s, c.min, c.max), 0);
    EXPECT_EQ(wexoSliderValue(s), c.after);
    const Range r{"", c.min, c.max, false};
    // The place has to be worked out anew even where the value stays: 0.3 sits at 0.3 of the old
    // travel but at 0.003 of 0 to 100.
    EXPECT_EQ(knob(s), knobAt(580, placeOf(r, c.after)));
    EXPECT_GE(fake::window(s).redisplays, 1);
    // Neither callback may run, as the program moved the value here and not the user.
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(dones.empty());
}

// In 0 to 4 with 3 positions the choices are 0, 2 and 4, so 1 is a tie and goes up to 2. A value
// outside the range takes the nearer end: 1 becomes 1000 in 1000 to 1001, and 0 becomes -6 in -7
// to -6.
INSTANTIATE_TEST_SUITE_P(
    Cases, Keep,
    ::testing::Values(KeepCase{0.0f, 100.0f, 0, 0.3f, 0.3f}, KeepCase{-1.0f, 0.5f, 0, 0.3f, 0.3f},
                      KeepCase{0.5f, 2.0f, 0, 0.3f, 0.5f}, KeepCase{-3.0f, 0.25f, 0, 0.3f, 0.25f},
                      KeepCase{1000.0f, 1001.0f, 0, 1.0f, 1000.0f},
                      KeepCase{-7.0f, -6.0f, 0, 0.0f, -6.0f},
                      // 0.3 is at t = 0.03: the nearest of 11 positions is 0.
                      KeepCase{0.0f, 10.0f, 11, 0.3f, 0.0f},
                      // 0.5 at t = 0.25 ties between positions 0 and 1 of 3: up.
                      KeepCase{0.0f, 2.0f, 3, 0.5f, 1.0f}, KeepCase{0.0f, 4.0f, 3, 1.0f, 2.0f},
                      KeepCase{0.0f, 2.0f, 5, 0.5f, 0.5f}, KeepCase{-2.0f, 2.0f, 5, 0.0f, 0.0f},
                      KeepCase{0.0f, 4.0f, 5, 1.0f, 1.0f}, KeepCase{0.6f, 0.9f, 4, 0.0f, 0.6f},
                      KeepCase{0.6f, 0.9f, 4, 1.0f, 0.9f}));

TEST_F(RangeTest, ASetValueIsClampedAndNaNRefused) {
    const int s = make(580);
    ASSERT_EQ(wexoSetSliderRange(s, -2.5f, 7.0f), 0);
    const struct {
        float set;
        float got;
    } cases[] = {{1.25f, 1.25f}, {-2.5f, -2.5f}, {7.0f, 7.0f},   {-2.6f, -2.5f},
                 {7.1f, 7.0f},   {kInf, 7.0f},   {-kInf, -2.5f}, {0.0f, 0.0f}};
    for (const auto& c : cases) {
        EXPECT_EQ(wexoSetSliderValue(s, c.set), 0) << c.set;
        EXPECT_EQ(wexoSliderValue(s), c.got) << c.set;
    }
    EXPECT_EQ(wexoSetSliderValue(s, kNaN), -1);
    // The last case above set 0, so that is what the refused NaN must leave behind.
    EXPECT_EQ(wexoSliderValue(s), 0.0f);
    EXPECT_TRUE(changes.empty());
}

// ---- logarithmic ----------------------------------------------------------------

TEST_F(RangeTest, LogarithmicNeedsAPositiveMin) {
    const int s = make(580);
    wexoSetSliderValue(s, 0.25f);
    // The default range starts at 0; linear needs nothing.
    EXPECT_EQ(wexoSetSliderLogarithmic(s, 1), -1);
    // The refused switch must leave the knob where the linear mapping puts 0.25, at 155.
    EXPECT_EQ(knob(s), knobAt(580, 0.25));
    EXPECT_EQ(wexoSetSliderLogarithmic(s, 0), 0);
    EXPECT_EQ(wexoSliderValue(s), 0.25f);
    ASSERT_EQ(wexoSetSliderRange(s, -1.0f, 1.0f), 0);
    EXPECT_EQ(wexoSetSliderLogarithmic(s, 1), -1);
    // This range leaves 0.25 outside, so the value rises to 0.5, the new min. The checks in the
    // loop below expect that.
    ASSERT_EQ(wexoSetSliderRange(s, 0.5f, 8.0f), 0);
    ASSERT_EQ(wexoSetSliderLogarithmic(s, 1), 0);
    const int k = knob(s);
    // While the mapping is logarithmic, a min of 0 or less must be refused by the range call as
    // well, or the rule could be got round by the order of calls.
    for (float min : {0.0f, -0.0f, -1.0f, -1e-30f}) {
        EXPECT_EQ(wexoSetSliderRange(s, min, 8.0f), -1) << min;
        EXPECT_EQ(wexoSliderValue(s), 0.5f);
        EXPECT_EQ(knob(s), k);
    }
    // Still logarithmic: the middle of the travel is the geometric mean.
    wexoSetSliderValue(s, 2.0f);
    // The geometric mean of 0.5 and 8 is 2, so the knob is at 288. A linear mapping would put 2 at
    // 1.5/7.5 = 0.2, near the low end.
    EXPECT_EQ(knob(s), knobAt(580, 0.5));
    EXPECT_EQ(wexoSetSliderLogarithmic(s + 100, 1), -1);
    EXPECT_EQ(wexoSetSliderLogarithmic(s + 100, 0), -1);
}

TEST_F(RangeTest, StepsAreEvenlySpacedInThePlace) {
    const int s = make(580);
    // The range comes first, because the default one starts at 0 and the logarithmic mapping would
    // be refused.
    ASSERT_EQ(wexoSetSliderRange(s, 1.0f, 1000.0f), 0);
    ASSERT_EQ(wexoSetSliderLogarithmic(s, 1), 0);
    ASSERT_EQ(wexoSetSliderSteps(s, 4), 0);
    key(s, GLUT_KEY_HOME);
    std::vector<float> seen{wexoSliderValue(s)};
    for (int i = 0; i < 3; i++) {
        key(s, GLUT_KEY_RIGHT);
        seen.push_back(wexoSliderValue(s));
    }
    // Four positions lie at 0, 1/3, 2/3 and 1, which on this range are whole powers of ten.
    EXPECT_EQ(seen, (std::vector<float>{1.0f, 10.0f, 100.0f, 1000.0f}));
    // Home is missing from the reports: the new range had already raised 0.5 to 1, so with steps
    // that key changed nothing.
    EXPECT_EQ(changes, (std::vector<float>{10.0f, 100.0f, 1000.0f}));
    // Set values go to the position nearest in the place: 31 is nearer 10 than 100 there.
    const struct {
        float set, got;
    } cases[] = {{31.0f, 10.0f}, {32.0f, 100.0f}, {3.0f, 1.0f}, {4.0f, 10.0f}, {999.0f, 1000.0f}};
    for (const auto& c : cases) {
        wexoSetSliderValue(s, c.set);
        EXPECT_EQ(wexoSliderValue(s), c.got) << c.set;
    }
}

// A value set under the logarithmic mapping, and what it must be after each of two switches. With
// steps the second switch starts from the already moved value, so the first one is not recovered.
struct SwitchCase {
    float min, max;
    int steps;
    float value;
    float linear;  // after switching to linear
    float log;     // after switching back to logarithmic
};

class Switch : public RangeTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(Switch, EitherWayKeepsTheValueOnlyTheKnobMoves) {
    const SwitchCase& c = GetParam();
    const int s = make(580);
    ASSERT_EQ(wexoSetSliderRange(s, c.min, c.max), 0);
    ASSERT_EQ(wexoSetSliderLogarithmic(s, 1), 0);
    if (c.steps != 0) {
        ASSERT_EQ(wexoSetSliderSteps(s, c.steps), 0);
    }
    // Set while logarithmic, so with steps the value first goes to a logarithmic position: 400
    // becomes 1000 before any switch.
    wexoSetSliderValue(s, c.value);
    const Range lin{"", c.min, c.max, false};
    const Range log{"", c.min, c.max, true};
    ASSERT_EQ(wexoSetSliderLogarithmic(s, 0), 0);
    EXPECT_EQ(wexoSliderValue(s), c.linear);
    EXPECT_EQ(knob(s), knobAt(580, placeOf(lin, c.linear)));
    // Any number other than 0 turns the mapping on, which 7 is there to show.
    ASSERT_EQ(wexoSetSliderLogarithmic(s, 7), 0);
    EXPECT_EQ(wexoSliderValue(s), c.log);
    EXPECT_EQ(knob(s), knobAt(580, placeOf(log, c.log)));
    EXPECT_TRUE(changes.empty());
}

// With 4 steps the linear positions of 1 to 1000 are 1, 334, 667 and 1000. Both 10 and 100 are
// nearest 1, and 1 is also the lowest logarithmic position, so it stays there on the way back.
INSTANTIATE_TEST_SUITE_P(
    Cases, Switch,
    ::testing::Values(SwitchCase{1.0f, 1000.0f, 0, 10.0f, 10.0f, 10.0f},
                      SwitchCase{1e-6f, 1e6f, 0, 0.0123f, 0.0123f, 0.0123f},
                      SwitchCase{2.0f, 3.0f, 0, 2.7182817f, 2.7182817f, 2.7182817f},
                      // 10 is at 1/3 logarithmically; linearly nearest 1, then that stays.
                      SwitchCase{1.0f, 1000.0f, 4, 10.0f, 1.0f, 1.0f},
                      // 100 logarithmically; linearly nearer 1 than 334, then 1.
                      SwitchCase{1.0f, 1000.0f, 4, 100.0f, 1.0f, 1.0f},
                      // 400 logarithmically is 1000; linearly 1000 stays.
                      SwitchCase{1.0f, 1000.0f, 4, 400.0f, 1000.0f, 1000.0f},
                      // 8 of [1, 64], 3 steps: 8 is logarithmically the middle; linearly
                      // 32.5 is, and 8 is nearer 1; back: 1.
                      SwitchCase{1.0f, 64.0f, 3, 8.0f, 1.0f, 1.0f}));

// ---- every input, for each range and step count ----------------------------------

using Combo = std::tuple<Range, int, int>;  // range, steps, length

// Runs the same input through a slider and the model for each combination. The tests apply an
// action to s, the matching one to m, and then call check.
class Inputs : public RangeTest, public ::testing::WithParamInterface<Combo> {
protected:
    void SetUp() override {
        RangeTest::SetUp();
        const auto& [range, steps, length] = GetParam();
        m = Model{range, steps, length};
        s = make(length);
        // The model has range, mapping and steps from the start, while the slider gets them one by
        // one, mapping after range. Both end alike because a value inside the range survives the
        // first two changes, so the steps move it from the same place.
        m.set(0.5f);
        ASSERT_EQ(wexoSetSliderRange(s, range.min, range.max), 0);
        m.set(m.v);
        if (range.log) {
            ASSERT_EQ(wexoSetSliderLogarithmic(s, 1), 0);
        }
        m.set(m.v);
        if (steps != 0) {
            ASSERT_EQ(wexoSetSliderSteps(s, steps), 0);
            m.toPlace(m.t);
        }
        check("set up", {});
        EXPECT_TRUE(dones.empty());
    }

    // The slider holds the model's value and knob, and the reports since the
    // last check are these.
    void check(const std::string& what, const std::vector<float>& reported) {
        EXPECT_EQ(wexoSliderValue(s), m.v) << what;
        EXPECT_EQ(knob(s), m.knob()) << what;
        EXPECT_GE(wexoSliderValue(s), m.range.min) << what;
        EXPECT_LE(wexoSliderValue(s), m.range.max) << what;
        // Compares the whole list, so a missing report, an extra one or a wrong order fails.
        // Clearing it makes each check cover just the action before it.
        EXPECT_EQ(changes, reported) << what;
        changes.clear();
    }
    // What a change the user made reports: any with no steps, else a new value.
    std::vector<float> report(float before) const {
        // With steps, input that ends on the same position is silent. Without steps each action is
        // reported, even one that runs into an end and changes nothing.
        if (m.steps != 0 && m.v == before) return {};
        return {m.v};
    }
    // The done notice for an edit that started at `before`.
    void checkDone(const std::string& what, float before) {
        // Done is told once per edit and only if the value differs from where the edit began,
        // unlike the change report, which a continuous slider sends regardless.
        EXPECT_EQ(dones, m.v == before ? std::vector<float>{} : std::vector<float>{m.v}) << what;
        dones.clear();
    }

    // The last pixel of the slider, used for a press on the high side of the knob.
    int high() const { return m.length - 1; }

    Model m{};
    int s = 0;
};

TEST_P(Inputs, SetValuesAreKeptOrSnappedAndNeverReported) {
    const Range& r = m.range;
    // Includes both exact ends and a place just above 0, where a clamp or a rounding could swallow
    // the difference.
    for (double t : {0.3, 0.77, 0.0, 1.0, 0.5, 1e-9}) {
        const float v = valueAt(r, t);
        ASSERT_EQ(wexoSetSliderValue(s, v), 0);
        m.set(v);
        check("set " + std::to_string(t), {});
    }
    // Beyond the ends: the ends exactly.
    for (float v : {r.min - std::abs(r.min) - 1.0f, r.max + std::abs(r.max) + 1.0f, -kInf, kInf}) {
        ASSERT_EQ(wexoSetSliderValue(s, v), 0);
        m.set(v);
        check("set " + std::to_string(v), {});
    }
    EXPECT_TRUE(dones.empty());
}

TEST_P(Inputs, PressesBesideTheKnobPageAndRepeatToExactEnds) {
    for (int dir : {+1, -1, +1}) {
        const float before = m.v;
        // Pixel 1 is on the low side of the knob and the last pixel on the high side, so each
        // press pages in the direction of dir.
        press(s, dir > 0 ? high() : 1);
        m.page(dir);
        check("press", report(before));
        release(s, 0);
        checkDone("press", before);
    }
    // Held: each firing pages once more until the end, which is exact.
    // The firings armed for the single presses above do nothing.
    fake::advance(1000);
    for (int dir : {+1, -1}) {
        const float before = m.v;
        press(s, dir > 0 ? high() : 1);
        m.page(dir);
        check("held press", report(before));
        int firings = 0;
        // Timers are fired one at a time so that the reports can be checked after each. The loop
        // ends when no timer is due within a second, which means the slider has stopped repeating.
        while (fake::fireNext(fake::state().now + 1000)) {
            // At an end a firing has nothing left to page.
            const bool pages = m.t > 0.0 && m.t < 1.0;
            // Taken afresh for each firing, since whether a stepped slider reports depends on the
            // last page and not on the start of the press.
            const float last = m.v;
            if (pages) m.page(dir);
            check("repeat " + std::to_string(++firings),
                  pages ? report(last) : std::vector<float>{});
            // Keeps the test from hanging should the slider go on arming timers at an end.
            ASSERT_LT(firings, 100000);
        }
        EXPECT_EQ(wexoSliderValue(s), dir > 0 ? m.range.max : m.range.min);
        release(s, 0);
        // However many pages the press made, it is one edit: a single done notice that compares
        // with the value before the press.
        checkDone("held press", before);
    }
}

TEST_P(Inputs, KeysStepPageAndGoToExactEnds) {
    // The order matters: End is followed by Left, and Home by Right, to show that stepping away
    // from an exact end works.
    const int keys[] = {GLUT_KEY_RIGHT,     GLUT_KEY_UP,   GLUT_KEY_PAGE_UP, GLUT_KEY_LEFT,
                        GLUT_KEY_PAGE_DOWN, GLUT_KEY_DOWN, GLUT_KEY_END,     GLUT_KEY_LEFT,
                        GLUT_KEY_END,       GLUT_KEY_HOME, GLUT_KEY_RIGHT,   GLUT_KEY_HOME};
    for (int k : keys) {
        const float before = m.v;
        key(s, k);
        switch (k) {
            case GLUT_KEY_RIGHT:
            case GLUT_KEY_UP:
                m.step(+1);
                break;
            case GLUT_KEY_LEFT:
            case GLUT_KEY_DOWN:
                m.step(-1);
                break;
            case GLUT_KEY_PAGE_UP:
                m.page(+1);
                break;
            case GLUT_KEY_PAGE_DOWN:
                m.page(-1);
                break;
            case GLUT_KEY_END:
                m.toPlace(1.0);
                // Checked against the range itself and not only the model, so an error the two
                // shared couldn't hide here.
                EXPECT_EQ(wexoSliderValue(s), m.range.max);
                break;
            default:
                m.toPlace(0.0);
                EXPECT_EQ(wexoSliderValue(s), m.range.min);
                break;
        }
        const std::string what = "key " + std::to_string(k);
        check(what, report(before));
        // Each key is an edit of its own and is done at once, with no release to wait for.
        checkDone(what, before);
    }
}

TEST_P(Inputs, WheelNotchesPage) {
    // Wheel notches arrive as mouse buttons, 3 for up and 4 for down. The mix of directions also
    // turns back partway.
    for (int button : {3, 3, 4, 3, 4, 4, 4}) {
        const float before = m.v;
        notch(s, button);
        m.page(button == 3 ? +1 : -1);
        // A notch moves by the same page as a press beside the knob.
        const std::string what = "notch " + std::to_string(button);
        check(what, report(before));
        checkDone(what, before);
    }
}

TEST_P(Inputs, ADragFollowsTheKnobsPlaceAndPastTheEndsGivesThemExactly) {
    // Puts the knob at 23, so the press at 23 takes hold of it with no offset. From then on the
    // pointer's position and the knob's are the same number.
    key(s, GLUT_KEY_HOME);
    m.toPlace(0.0);
    changes.clear();
    dones.clear();
    const float start = m.v;
    press(s, 23);
    check("press on the knob", report(start));
    const int travel = m.travel();
    // At 580 these are 200, 288, 289 and 553. The neighbours 288 and 289 give two values without
    // steps but can fall on one position with few steps, which must then stay silent.
    for (int p : {23 + travel / 3, 23 + travel / 2, 23 + travel / 2 + 1, 23 + travel - 1}) {
        const float before = m.v;
        drag(s, p);
        m.toKnob(p);
        check("drag to " + std::to_string(p), report(before));
    }
    const float below = m.v;
    // The pointer may leave the window while the button is held. Far beyond the end, the knob
    // stops at its limit and the value is max itself.
    drag(s, m.length + 500);
    m.toPlace(1.0);
    EXPECT_EQ(wexoSliderValue(s), m.range.max);
    check("past the high end", report(below));
    drag(s, -500);
    m.toPlace(0.0);
    EXPECT_EQ(wexoSliderValue(s), m.range.min);
    // Needs no call to report: the value was max just before, so reaching min is a change with or
    // without steps.
    check("past the low end", {m.range.min});
    drag(s, m.length / 2);
    release(s, m.length / 2);
    // The edit ended where its last motion left it.
    EXPECT_EQ(dones, (wexoSliderValue(s) == start ? std::vector<float>{}
                                                  : std::vector<float>{wexoSliderValue(s)}));
}

// A set value the user drags away and back to is the set value again.
TEST_P(Inputs, ADragAwayAndBackGivesBackASetValue) {
    for (double t : {0.3, 0.77, 0.5}) {
        const float v = valueAt(m.range, t);
        wexoSetSliderValue(s, v);
        m.set(v);
        const int k = knob(s);
        // Within the travel, so that the knob follows the pointer all the way.
        const int up = std::clamp(m.length - 27 - k, 0, 40);
        const int down = std::clamp(k - 24, 0, 30);
        press(s, k);
        drag(s, k + up);
        drag(s, k - down);
        drag(s, k);
        // The value at knob k isn't in general the one that was set, so the slider has to remember
        // the exact value for the spot where the drag began.
        EXPECT_EQ(wexoSliderValue(s), m.v) << t;
        EXPECT_EQ(knob(s), k) << t;
        release(s, k);
        // The drag reported changes on its way, but it ended where it began, so there is no
        // finished edit to tell of.
        EXPECT_TRUE(dones.empty()) << t;
    }
}

TEST_P(Inputs, LayoutKeepsTheKnobAndResizesGiveItBack) {
    const int width = m.length + 20;
    // The list goes through lengths with no travel (60 and 1) and a very long one, then back to
    // the starting width, where the knob can be compared again.
    const std::vector<int> widths = {width, width / 2, 60, 1, 32767 + 21, 401, width};
    for (double t : {0.3, 0.77}) {
        const float v = valueAt(m.range, t);
        wexoSetSliderValue(s, v);
        m.set(v);
        resizeThrough(widths);
        // A resize moves the knob on the screen but never the value, so nothing may be reported.
        check("set, then resized", {});
    }
    // The second half starts from a value the user made by paging, which may be held differently
    // from one the program set.
    press(s, high());
    release(s, high());
    m.page(+1);
    const int k = knob(s);
    const float v = wexoSliderValue(s);
    // A pass at the same size comes first, so a knob that shifts with no change of length at all
    // is told apart from one lost in the resizes.
    reshape(width, 40);
    EXPECT_EQ(knob(s), k);
    resizeThrough(widths);
    EXPECT_EQ(knob(s), k);
    EXPECT_EQ(wexoSliderValue(s), v);
    EXPECT_EQ(v, m.v);
}

// GoogleTest accepts only letters, digits and underscores here and needs each name to be unique.
// The name is built from all three parameters, for example Unit_101steps_580.
std::string comboName(const ::testing::TestParamInfo<Combo>& info) {
    const auto& [range, steps, length] = info.param;
    return std::string(range.name) + "_" + std::to_string(steps) + "steps_" +
           std::to_string(length);
}

// Seven ranges, seven step counts and two lengths make 98 combinations for each test of the class.
INSTANTIATE_TEST_SUITE_P(
    Ranges, Inputs,
    ::testing::Combine(::testing::ValuesIn(kRanges),
                       // A page is 1.53 positions with 36 at 580, 1.96 with 50 at 32767.
                       ::testing::Values(0, 2, 7, 36, 50, 101, 256), ::testing::Values(580, 32767)),
    comboName);

// ---- exact steps --------------------------------------------------------------------

TEST_F(RangeTest, APercentRangeWith101StepsGivesEveryWholeNumber) {
    for (int length : {580, 32767}) {
        SCOPED_TRACE(length);
        const int s = make(length);
        ASSERT_EQ(wexoSetSliderRange(s, 0.0f, 100.0f), 0);
        ASSERT_EQ(wexoSetSliderSteps(s, 101), 0);
        key(s, GLUT_KEY_HOME);
        changes.clear();
        // A hundred single steps would show any error that adds up, for instance from adding 0.01
        // to the place each time.
        for (int k = 1; k <= 100; k++) key(s, GLUT_KEY_RIGHT);
        std::vector<float> whole;
        for (int k = 1; k <= 100; k++) whole.push_back(static_cast<float>(k));
        EXPECT_EQ(changes, whole);
        for (int k = 0; k <= 100; k++) {
            // 0.4 above a whole number is still nearest that number. For k = 100 the value 100.4
            // is beyond the range and is clamped to 100 first.
            wexoSetSliderValue(s, static_cast<float>(k) + 0.4f);
            EXPECT_EQ(wexoSliderValue(s), static_cast<float>(k));
        }
        changes.clear();
    }
}

// ---- round trips at every length ------------------------------------------------------

class RoundTrip : public RangeTest, public ::testing::WithParamInterface<Combo> {};

// Each knob a drag leaves comes back with its value after resizes, however
// many knobs share one float.
TEST_P(RoundTrip, EveryKnobADragLeavesComesBackWithItsValue) {
    const auto& [range, steps, length] = GetParam();
    const int s = make(length);
    ASSERT_EQ(wexoSetSliderRange(s, range.min, range.max), 0);
    if (range.log) {
        ASSERT_EQ(wexoSetSliderLogarithmic(s, 1), 0);
    }
    if (steps != 0) {
        ASSERT_EQ(wexoSetSliderSteps(s, steps), 0);
    }
    const int width = length + 20;
    // A width of 75 leaves a length of 55 and only 6 pixels of travel, so many places share one
    // knob there. A slider that kept the knob and not the place could not find its way back.
    const std::vector<int> widths = {width / 3, 1, width - 1, 40000, 75, width};
    std::vector<int> knobs;
    const int last = length - 26;
    // At 580 the condition holds throughout and all knobs are tried. At 32767 the 89-pixel stride
    // applies in the middle, which keeps the run short, while about 300 knobs at each end are
    // still taken singly.
    for (int k = 23; k <= last; k += k < 300 || k > last - 300 ? 1 : 89) knobs.push_back(k);
    for (int k : knobs) {
        // Each round starts from the low end, so the press at 23 is on the knob and the drag puts
        // it at k with no offset.
        key(s, GLUT_KEY_HOME);
        press(s, 23);
        drag(s, k);
        release(s, k);
        // With steps the knob goes to the nearest position, so what is left can differ from k. The
        // checks compare with this and not with k.
        const int left = knob(s);
        const float value = wexoSliderValue(s);
        ASSERT_EQ(left, knobAt(length, record(s)->place)) << k;
        if (steps == 0) {
            ASSERT_EQ(left, k);
        }
        // A pass that keeps the length keeps the knob.
        reshape(width, 40);
        ASSERT_EQ(knob(s), left) << k;
        resizeThrough(widths);
        ASSERT_EQ(knob(s), left) << k;
        ASSERT_EQ(wexoSliderValue(s), value) << k;
        // A done notice is missing when the drag changed nothing, as at the low end. If there is
        // one, the last must carry the final value.
        ASSERT_EQ(dones.empty() ? value : dones.back(), value) << k;
        // Set back as it was reported, the value stays as it is.
        wexoSetSliderValue(s, value);
        ASSERT_EQ(wexoSliderValue(s), value) << k;
        changes.clear();
        dones.clear();
        // The call log would otherwise grow through thousands of rounds.
        fake::clearCalls();
    }
}

INSTANTIATE_TEST_SUITE_P(Ranges, RoundTrip,
                         ::testing::Combine(::testing::ValuesIn(kRanges), ::testing::Values(0, 256),
                                            ::testing::Values(580, 32767)),
                         comboName);

// Where a knob's value is no other knob's, setting it puts the knob there.
TEST_F(RangeTest, ASetValueThatAKnobShowsPutsTheKnobThere) {
    // Narrow is left out because there neighbouring knobs share a float, so a set value can't say
    // which of them is meant.
    const Range ranges[] = {{"", 0.0f, 100.0f, false},
                            {"", -1e6f, 1e6f, false},
                            {"", 1e-6f, 1e6f, true},
                            {"", -5.0f, -2.0f, false}};
    for (const Range& r : ranges) {
        const int length = 32767;
        const int s = make(length);
        ASSERT_EQ(wexoSetSliderRange(s, r.min, r.max), 0);
        if (r.log) {
            ASSERT_EQ(wexoSetSliderLogarithmic(s, 1), 0);
        }
        for (int k = 23; k <= length - 26; k++) {
            // The narrowing to float shifts the place a little, and the 1/64 of slack covers it:
            // for 0 to 100 the shift is at most about 0.001 of a pixel at this length.
            const float v = valueAt(r, static_cast<double>(k - 23) / (length - 49));
            wexoSetSliderValue(s, v);
            ASSERT_EQ(knob(s), k) << r.min << " " << r.max << " " << v;
        }
        fake::clearCalls();
    }
}

// Where neighbouring knobs share a float, only the kept place holds the knob;
// asking again for the range or mapping it has leaves it alone.
TEST_F(RangeTest, TheSameRangeOrMappingAgainLeavesTheKnob) {
    const int length = 32767;
    const int s = make(length);
    ASSERT_EQ(wexoSetSliderRange(s, 1000.0f, 1001.0f), 0);
    // Knobs 24 and 25 both show 1000 + 1/16384. Working the place out again from that value gives
    // knob 25, so starting from 24 shows whether the kept place was overwritten.
    for (int k : {24, 25, 16407, length - 27}) {
        press(s, knob(s));
        drag(s, k);
        release(s, k);
        ASSERT_EQ(knob(s), k);
        const float value = wexoSliderValue(s);
        EXPECT_EQ(wexoSetSliderRange(s, 1000.0f, 1001.0f), 0);
        EXPECT_EQ(wexoSetSliderLogarithmic(s, 0), 0);
        EXPECT_EQ(knob(s), k);
        EXPECT_EQ(wexoSliderValue(s), value);
    }
}

// In a wide range the place of a set value does not give the value back:
// what keeps the place must keep the value too.
TEST_F(RangeTest, AWideRangeKeepsASetValueThroughNoStepsAndADragBack) {
    const int s = make(580);
    ASSERT_EQ(wexoSetSliderRange(s, -1e6f, 1e6f), 0);
    ASSERT_EQ(wexoSetSliderValue(s, 1e-7f), 0);
    // Checks the premise. Near 1e6 doubles are about 1e-10 apart, so adding 1e-7 to the range's
    // offset and taking it off again doesn't give the same float. Without this difference the
    // checks below would prove nothing.
    ASSERT_NE(valueAt(Range{"", -1e6f, 1e6f, false}, record(s)->place), 1e-7f);
    // Asking for no steps when there are none must not recompute the value from its place.
    EXPECT_EQ(wexoSetSliderSteps(s, 0), 0);
    EXPECT_EQ(wexoSliderValue(s), 1e-7f);
    const int k = knob(s);
    press(s, k);
    drag(s, k + 10);
    drag(s, k);
    // The last motion returns to the starting knob, and the report there must already carry the
    // set value, not just the state after the release.
    EXPECT_EQ(changes.back(), 1e-7f);
    release(s, k);
    EXPECT_EQ(wexoSliderValue(s), 1e-7f);
    EXPECT_TRUE(dones.empty());
}

// A value a hair below 0 narrows to -0, which would print as such.
TEST_F(RangeTest, NoValueNarrowsToMinusZero) {
    const int s = make(580);
    // The min is the smallest float below 0. In the upper half of the travel the value lies nearer
    // 0 than that, so narrowing it would give a zero with its sign bit set.
    ASSERT_EQ(wexoSetSliderRange(s, -1.4e-45f, 0.0f), 0);
    for (int k = 24; k < 580 - 26; k++) {
        press(s, knob(s));
        drag(s, k);
        release(s, k);
        const float v = wexoSliderValue(s);
        // -0 equals 0 in a comparison, so only the sign bit can tell them apart.
        ASSERT_FALSE(v == 0.0f && std::signbit(v)) << "knob " << k;
    }
}

// ---- what the program hears -----------------------------------------------------------

class Plain : public RangeTest, public ::testing::WithParamInterface<Range> {};

// Covers the older form of callback, which gets a value and nothing else, with one input of each
// kind.
TEST_P(Plain, TheValueOnlyCallbackGetsTheRangesValues) {
    const Range& r = GetParam();
    plainSlider = make(580, onPlain);
    const int s = plainSlider;
    ASSERT_EQ(wexoSetSliderRange(s, r.min, r.max), 0);
    if (r.log) {
        ASSERT_EQ(wexoSetSliderLogarithmic(s, 1), 0);
    }
    wexoSetSliderValue(s, valueAt(r, 0.5));
    // Five finished edits follow: End to 554, Left to 553, a page down to 529, a notch down to
    // 505, and Home to 23.
    key(s, GLUT_KEY_END);
    key(s, GLUT_KEY_LEFT);
    press(s, 1);
    release(s, 1);
    notch(s, 4);
    key(s, GLUT_KEY_HOME);
    const float left = valueAt(r, static_cast<double>(554 - 1 - 23) / 531);
    // A page down of 23.2 pixels is cut to whole pixels after the subtraction, so each takes 24:
    // 553 to 529, then 505.
    const float paged = valueAt(r, static_cast<double>(553 - 24 - 23) / 531);
    const float notched = valueAt(r, static_cast<double>(553 - 48 - 23) / 531);
    EXPECT_EQ(changes, (std::vector<float>{r.max, left, paged, notched, r.min}));
    // Each input is a complete edit that changes the value, so the done notices match the change
    // reports one for one.
    EXPECT_EQ(dones, changes);
}

INSTANTIATE_TEST_SUITE_P(Ranges, Plain, ::testing::ValuesIn(kRanges),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- the current window and ids that are no slider ------------------------------------

TEST_F(RangeTest, LeavesTheCurrentWindowAndRefusesOtherIds) {
    const int s = make(580);
    const int other = glutCreateWindow("other");
    // The slider's own window is among the callers, as a toolkit that switches to it could then
    // forget to restore it unnoticed. The list ends with the parent, which the second loop expects
    // to find current.
    for (int current : {other, s, parent}) {
        glutSetWindow(current);
        // The min is positive so that the logarithmic switch after it is accepted.
        EXPECT_EQ(wexoSetSliderRange(s, 1.0f, 9.0f), 0);
        EXPECT_EQ(fake::state().current, current);
        EXPECT_EQ(wexoSetSliderLogarithmic(s, 1), 0);
        EXPECT_EQ(fake::state().current, current);
        EXPECT_EQ(wexoSetSliderLogarithmic(s, 0), 0);
        EXPECT_EQ(fake::state().current, current);
        // A refused call has to leave the current window alone as well, including when it fails on
        // its arguments after finding the slider.
        EXPECT_EQ(wexoSetSliderRange(s, 2.0f, 1.0f), -1);
        EXPECT_EQ(fake::state().current, current);
    }
    const float value = wexoSliderValue(s);
    for (int id : {0, -1, parent, other, 12345}) {
        EXPECT_EQ(wexoSetSliderRange(id, 0.0f, 5.0f), -1) << id;
        EXPECT_EQ(wexoSetSliderLogarithmic(id, 1), -1) << id;
        EXPECT_EQ(fake::state().current, parent);
    }
    EXPECT_EQ(wexoSliderValue(s), value);
    wexoDestroySlider(s);
    glutSetWindow(other);
    // After the destroy the id is out of use and must be refused like one that never existed.
    EXPECT_EQ(wexoSetSliderRange(s, 0.0f, 5.0f), -1);
    EXPECT_EQ(wexoSetSliderLogarithmic(s, 0), -1);
    EXPECT_EQ(fake::state().current, other);
}

}  // namespace
