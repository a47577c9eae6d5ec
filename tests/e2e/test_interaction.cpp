// SPDX-License-Identifier: MIT
// The slider under a real pointer: pressing, paging, holding, dragging, the
// wheel and hovering, seen in the report lines and in the knob's pixels.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "slider_view.h"
#include "tarsel_fixture.h"

namespace e2e {
namespace {

// The demo slider: 580 long, value 0.5, its knob at 288 after the first layout pass.
constexpr int kLength = 580;
constexpr float kStartValue = 0.5f;
const int kStartKnob = knobForValue(kStartValue, kLength);
constexpr int kMiddle = kSliderMiddle;

float valueOf(int knob) { return valueAt(knob, kLength); }

std::string sliderLineAt(int knob) { return sliderLine(valueOf(knob)); }

int paged(int knob, int direction) { return pagedKnob(knob, direction, kLength); }

class SliderInteraction : public DemoSliderTest {
protected:
    Point along(int p) const { return {strip_.x + p, strip_.y + kMiddle}; }
    void pointAt(int p) { x_->move_pointer(along(p).x, along(p).y); }

    std::vector<std::string> sliderLines() const {
        std::vector<std::string> out;
        for (const std::string& line : app_->lines())
            if (isSliderLine(line)) out.push_back(line);
        return out;
    }

    // Reads whatever arrives for `span`, however much keeps coming.
    void readFor(Millis span) {
        const auto end = Clock::now() + span;
        for (auto left = span; left > 0ms;
             left = std::chrono::duration_cast<Millis>(end - Clock::now())) {
            if (!app_->read_line(left)) break;
        }
    }

    // Lets late lines arrive, then gives every slider line so far.
    std::vector<std::string> settledSliderLines(Millis span = 700ms) {
        readFor(span);
        return sliderLines();
    }

    // Waits until the knob is drawn at `knob` in the given shade.
    ::testing::AssertionResult knobDrawnAt(int knob, const PixelPred& face) {
        std::optional<int> seen;
        auto shot = x_->wait_for_image(
            strip_,
            [&](const Image& img) {
                seen = drawnKnob(img, face);
                return seen && std::abs(*seen - knob) <= 1;
            },
            kSettleTimeout);
        last_ = shot.image;
        if (shot) return ::testing::AssertionSuccess();
        auto failure = ::testing::AssertionFailure() << "knob not drawn at " << knob << ": ";
        if (seen) return failure << "found at " << *seen;
        return failure << "no knob-coloured pixel on the middle row, first pixel "
                       << shot.image.at(0, kMiddle);
    }
};

// ---- pressing ---------------------------------------------------------------

struct Press {
    const char* name;
    int button;  // XTest numbering: 4 and 5 are the wheel
    int offset;  // from the knob
    int direction;
};

void PrintTo(const Press& p, std::ostream* os) { *os << p.name; }

class PressBeside : public SliderInteraction, public ::testing::WithParamInterface<Press> {};

TEST_P(PressBeside, PrintsOneLineOnePageTowardsThePointer) {
    const Press& c = GetParam();
    pointAt(kStartKnob + c.offset);
    x_->press(c.button);
    x_->release(c.button);
    const std::string want = sliderLineAt(paged(kStartKnob, c.direction));
    EXPECT_TRUE(app_->wait_for_line(want, kSettleTimeout)) << app_->report();
    // Released at once: no repeat follows.
    EXPECT_EQ(settledSliderLines(), std::vector<std::string>{want});
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, PressBeside,
    ::testing::Values(Press{"LeftButtonRight", 1, 100, 1}, Press{"LeftButtonLeft", 1, -100, -1},
                      Press{"LeftButtonJustOffTheKnobRight", 1, kKnobBoxAfter + 1, 1},
                      Press{"LeftButtonJustOffTheKnobLeft", 1, -kKnobBoxBefore - 1, -1},
                      Press{"MiddleButtonRight", 2, 100, 1}, Press{"RightButtonLeft", 3, -100, -1},
                      // The wheel's direction does not matter, only where the pointer is.
                      Press{"WheelUpRight", 4, 100, 1}, Press{"WheelDownLeft", 5, -100, -1},
                      Press{"WheelDownRight", 5, 100, 1}),
    [](const ::testing::TestParamInfo<Press>& i) { return std::string(i.param.name); });

TEST_F(SliderInteraction, PressOnTheKnobPrintsTheUnchangedValue) {
    // The program's value, not the knob's: the knob only shows it to a pixel.
    ASSERT_NE(sliderLine(kStartValue), sliderLineAt(kStartKnob));
    for (int offset : {0, -kKnobBoxBefore, kKnobBoxAfter}) {
        SCOPED_TRACE(offset);
        pointAt(kStartKnob + offset);
        x_->press(1);
        x_->release(1);
        EXPECT_TRUE(app_->wait_for_line(sliderLine(kStartValue), kSettleTimeout)) << app_->report();
    }
    EXPECT_EQ(settledSliderLines(), std::vector<std::string>(3, sliderLine(kStartValue)));
    // Released with the pointer still on it, the knob stays lit.
    EXPECT_TRUE(knobDrawnAt(kStartKnob, litKnob()));
}

TEST_F(SliderInteraction, ReleaseWithNoPressPrintsNothing) {
    pointAt(kStartKnob + 100);
    x_->release(1);
    x_->release(3);
    EXPECT_TRUE(settledSliderLines().empty()) << app_->report();
    // The program was listening: a press now prints its line.
    x_->press(1);
    x_->release(1);
    EXPECT_TRUE(app_->wait_for_line(sliderLineAt(paged(kStartKnob, 1)), kSettleTimeout));
    EXPECT_EQ(settledSliderLines().size(), 1u);
}

// ---- dragging ---------------------------------------------------------------

TEST_F(SliderInteraction, DragOf50PixelsPrintsOneLinePerMotion) {
    pointAt(kStartKnob);
    x_->press(1);
    std::vector<std::string> want = {sliderLine(kStartValue)};
    float value = kStartValue;
    for (int step = 2; step <= 50; step += 2) {
        pointAt(kStartKnob + step);
        value = draggedValue(kStartValue, kStartKnob, kStartKnob + step, kLength);
        want.push_back(sliderLine(value));
    }
    EXPECT_TRUE(app_->wait_for_line(want.back(), kSettleTimeout)) << app_->report();
    x_->release(1);
    EXPECT_EQ(settledSliderLines(), want);
    // Once released, moving prints nothing.
    pointAt(kStartKnob + 80);
    EXPECT_EQ(settledSliderLines().size(), want.size());

    // Nor does moving with the button held after a press beside the knob: only
    // pages are reported, the press's and any repeat's.
    const int knob = knobForValue(value, kLength);
    pointAt(knob + 150);
    x_->press(1);
    for (int step = 2; step <= 10; step += 2) pointAt(knob + 150 - step);
    x_->release(1);
    std::vector<std::string> pages;
    for (int k = paged(knob, 1); pages.size() < 30; k = paged(k, 1))
        pages.push_back(sliderLineAt(k));
    const std::vector<std::string> all = settledSliderLines();
    const std::vector<std::string> after(all.begin() + std::ssize(want), all.end());
    ASSERT_FALSE(after.empty()) << app_->report();
    EXPECT_TRUE(std::equal(after.begin(), after.end(), pages.begin())) << app_->report();
}

// ---- holding ----------------------------------------------------------------

struct HoldCase {
    const char* name;
    int direction;
    const char* end;
};

void PrintTo(const HoldCase& h, std::ostream* os) { *os << h.name; }

class Hold : public SliderInteraction, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(Hold, RepeatsAfterHalfASecondThenQuicklyToTheEndAndStops) {
    const HoldCase& c = GetParam();
    std::vector<std::string> want;
    for (int knob = kStartKnob; want.empty() || valueOf(knob) != (c.direction > 0 ? 1.0f : 0.0f);) {
        knob = paged(knob, c.direction);
        want.push_back(sliderLineAt(knob));
    }
    ASSERT_EQ(want.back(), c.end);

    pointAt(kStartKnob + c.direction * 150);
    x_->press(1);
    std::vector<Clock::time_point> at;
    std::vector<std::string> got;
    const auto deadline = Clock::now() + 10s;
    while (got.size() < want.size() && Clock::now() < deadline) {
        auto line = app_->read_line(std::chrono::duration_cast<Millis>(deadline - Clock::now()));
        if (!line) break;
        if (!isSliderLine(*line)) continue;
        at.push_back(Clock::now());
        got.push_back(*line);
    }
    // Nothing after the end, though the button is still down.
    readFor(1000ms);
    x_->release(1);
    EXPECT_EQ(sliderLines(), want) << app_->report();
    ASSERT_GE(at.size(), 3u);

    using Ms = std::chrono::duration<double, std::milli>;
    const double first = Ms(at[1] - at[0]).count();
    EXPECT_GT(first, 400) << "first repeat too early";
    EXPECT_LT(first, 2500) << "first repeat too late";
    const double rest = Ms(at.back() - at[1]).count() / static_cast<double>(at.size() - 2);
    EXPECT_GT(rest, 5) << "repeats come about 20 ms apart";
    EXPECT_LT(rest, 250) << "repeats come about 20 ms apart";
}

INSTANTIATE_TEST_SUITE_P(
    Directions, Hold,
    ::testing::Values(HoldCase{"Up", 1, "We got a \"slider(1.000000)\" event"},
                      HoldCase{"Down", -1, "We got a \"slider(0.000000)\" event"}),
    [](const ::testing::TestParamInfo<HoldCase>& i) { return std::string(i.param.name); });

TEST_F(SliderInteraction, ReleaseStopsTheRepeat) {
    pointAt(kStartKnob + 150);
    x_->press(1);
    int knob = paged(paged(kStartKnob, 1), 1);
    ASSERT_TRUE(app_->wait_for_line(sliderLineAt(knob), kSettleTimeout)) << app_->report();
    x_->release(1);
    // A click at the low end reaches the program after the release, so its
    // line, one page back from wherever the repeat had got to, marks where
    // the release was taken; the repeat's lines before it go one page on.
    pointAt(1);
    x_->press(1);
    x_->release(1);
    for (bool marked = false; !marked;) {
        auto line = app_->read_line(kSettleTimeout);
        ASSERT_TRUE(line) << "no line for the click after the release\n" << app_->report();
        if (!isSliderLine(*line)) continue;
        marked = *line == sliderLineAt(paged(knob, -1));
        if (!marked)
            ASSERT_EQ(*line, sliderLineAt(paged(knob, 1)))
                << "neither the repeat's next page nor the click's page back";
        knob = paged(knob, marked ? -1 : 1);
    }
    // Longer than the 500 ms before a first repeat: neither press repeats.
    const std::size_t atClick = sliderLines().size();
    EXPECT_EQ(settledSliderLines(1000ms).size(), atClick) << app_->report();
}

// ---- pixels -------------------------------------------------------------

TEST_F(SliderInteraction, KnobIsDrawnWhereAPressOrADragLeavesIt) {
    // Away from the knob, so that it is drawn unlit.
    pointAt(kStartKnob + 150);
    ASSERT_TRUE(knobDrawnAt(kStartKnob, unlitKnob()));
    x_->press(1);
    x_->release(1);
    const int afterPage = paged(kStartKnob, 1);
    ASSERT_TRUE(app_->wait_for_line(sliderLineAt(afterPage), kSettleTimeout));
    EXPECT_TRUE(knobDrawnAt(afterPage, unlitKnob()));

    pointAt(afterPage);
    x_->press(1);
    for (int step = 2; step <= 50; step += 2) pointAt(afterPage + step);
    ASSERT_TRUE(app_->wait_for_line(sliderLineAt(afterPage + 50), kSettleTimeout));
    x_->release(1);
    pointAt(afterPage + 150);
    EXPECT_TRUE(knobDrawnAt(afterPage + 50, unlitKnob()));
    // The trough shows where the knob was.
    EXPECT_TRUE(is_colour(kTroughFace, kShadeTolerance)(last_.at(kStartKnob - 10, kMiddle)))
        << last_.at(kStartKnob - 10, kMiddle);
}

TEST_F(SliderInteraction, HoverBrightensTheKnobAndMovingOffRestoresIt) {
    pointAt(kStartKnob + 150);
    ASSERT_TRUE(knobDrawnAt(kStartKnob, unlitKnob()));
    pointAt(kStartKnob + 5);
    EXPECT_TRUE(knobDrawnAt(kStartKnob, litKnob()));
    pointAt(kStartKnob + 100);
    EXPECT_TRUE(knobDrawnAt(kStartKnob, unlitKnob()));
    // Hovering alone reports nothing.
    EXPECT_TRUE(settledSliderLines(200ms).empty());
}

}  // namespace
}  // namespace e2e
