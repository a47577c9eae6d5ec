// SPDX-License-Identifier: MIT
// wexo-parameters on a private Xvfb: its sliders' keys and drags give the
// values of their ranges and mappings, and the figure follows them.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "slider_view.h"
#include "tarsel_fixture.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

// Well past the 30 ms after a key's release that its done notice waits.
constexpr Millis kQuiet = 300ms;

std::string parameters_path() { return program_path("WEXO_PARAMETERS_BIN", WEXO_PARAMETERS_BIN); }

// As parameters.c makes them: 20 px high, 10 px in from the sides, one every
// 28 px from y = 10; the figure below them.
constexpr int kWidth = 420, kHeight = 360;
constexpr int kMargin = 10, kPitch = 28;
constexpr int kLength = kWidth - 2 * kMargin;
constexpr int kFigureTop = kMargin + 4 * kPitch;

enum Parameter { kSides, kTurn, kScale, kWave };
struct Setting {
    const char* name;
    SliderRange range;
    float start;
};
constexpr Setting kSettings[] = {{"sides", {3.0, 12.0, false, 10}, 5.0f},
                                 {"turn", {0.0, 360.0, false, 0}, 0.0f},
                                 {"scale", {0.25, 4.0, true, 0}, 1.0f},
                                 {"wave", {0.0, 3.0, false, 4}, 0.0f}};
constexpr const char* kWaveNames[] = {"sine", "square", "saw", "noise"};

// glColor3f(0.9, 0.8, 0.3) in 8 bits.
constexpr Rgb kFigureColour{230, 204, 77};

Rect slider_in_window(Parameter p) { return {kMargin, kMargin + p * kPitch, kLength, 20}; }

std::string printed(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

std::string change_line(Parameter p, float v) {
    std::string line = kSettings[p].name;
    line += ' ';
    line += printed(v);
    return line;
}

struct Figure {
    float sides = kSettings[kSides].start, turn = kSettings[kTurn].start,
          scale = kSettings[kScale].start;
    int wave = 0;
    std::string line() const {
        return "figure " + printed(sides) + " " + printed(turn) + " " + printed(scale) + " " +
               kWaveNames[wave];
    }
};

// The sides' start, 5, is position 2 of 10: (5 - 3) / 9 of the travel.
constexpr int kSidesStart = 2;
// The scale's start, 1, lies half way: 0.25 * 16^0.5.
constexpr double kScaleStartPlace = 0.5;

class ParametersTest : public ProgramTest {
protected:
    void SetUp() override {
        start(parameters_path(), "Parameters");
        if (HasFatalFailure()) return;
        ASSERT_TRUE(app_->wait_for_line("reshape 420 360", kStartTimeout)) << app_->report();
        for (Parameter p : {kSides, kTurn, kScale, kWave}) {
            const Rect want = slider_in_window(p);
            ASSERT_TRUE(poll_until(
                [&] {
                    for (WindowId c : x_->children(main_))
                        if (x_->geometry_in_parent(c) == want && x_->viewable(c)) return true;
                    return false;
                },
                kSettleTimeout))
                << "no " << kSettings[p].name << " slider at " << want;
        }
        window_ = *x_->geometry(main_);
        // Every text is drawn beside its knob, which shows clear.
        ASSERT_TRUE(knob_drawn_at(kScale, knobForPlace(kScaleStartPlace, kLength)));
        ASSERT_TRUE(knob_drawn_at(kSides, knobForPlace(positionPlace(kSidesStart, 10), kLength)));
        ASSERT_TRUE(knob_drawn_at(kTurn, kLowKnob));
    }

    Rect on_screen(Parameter p) const {
        const Rect r = slider_in_window(p);
        return {window_.x + r.x, window_.y + r.y, r.width, r.height};
    }

    Rect figure_on_screen() const {
        return {window_.x, window_.y + kFigureTop, kWidth, kHeight - kFigureTop};
    }

    // On the slider's middle row, `along` pixels from its left end.
    void point_at(Parameter p, int along) {
        const Rect r = on_screen(p);
        x_->move_pointer(r.x + along, r.y + kSliderMiddle);
    }

    ::testing::AssertionResult knob_drawn_at(Parameter p, int want) {
        std::optional<int> got;
        if (poll_until([&] { return (got = drawnKnob(x_->grab(on_screen(p)), anyKnob())) == want; },
                       kSettleTimeout))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << kSettings[p].name << " knob drawn at " << (got ? std::to_string(*got) : "nowhere")
               << ", want " << want;
    }

    ::testing::AssertionResult no_line() { return ProgramTest::no_line(kQuiet); }

    Rect window_;
    Figure figure_;
};

// Ten positions, one a key: 3 to 12 in whole numbers, nothing past the ends.
TEST_F(ParametersTest, SidesKeysStepThroughEveryWholeNumberAndStopAtTheEnds) {
    const SliderRange& range = kSettings[kSides].range;
    point_at(kSides, 390);
    std::vector<std::pair<unsigned long, int>> keys;  // key, position it leads to
    for (int k = kSidesStart - 1; k >= 0; --k) keys.push_back({XK_Left, k});
    keys.push_back({XK_Left, 0});
    for (int k = 1; k <= 9; ++k) keys.push_back({XK_Right, k});
    keys.push_back({XK_Right, 9});
    int at = kSidesStart;
    for (auto [key, k] : keys) {
        SCOPED_TRACE((key == XK_Left ? "Left from position " : "Right from position ") +
                     std::to_string(at));
        x_->tap_key(key);
        if (k == at) {
            ASSERT_TRUE(no_line());
            EXPECT_TRUE(knob_drawn_at(kSides, knobForPlace(positionPlace(k, 10), kLength)));
            continue;
        }
        const float v = rangedValue(range, positionPlace(k, range.steps));
        ASSERT_EQ(printed(v), std::to_string(3 + k)) << "position " << k << " is no whole number";
        figure_.sides = v;
        ASSERT_TRUE(next_lines({change_line(kSides, v), figure_.line()}));
        at = k;
    }
}

// The ends are the range's own: 360 and 0, whatever the travel's rounding.
TEST_F(ParametersTest, TurnEndAndHomeGiveTheRangesEnds) {
    point_at(kTurn, 200);
    x_->tap_key(XK_End);
    figure_.turn = 360.0f;
    EXPECT_TRUE(next_lines({"turn 360", figure_.line()}));
    EXPECT_TRUE(knob_drawn_at(kTurn, highKnob(kLength)));
    x_->tap_key(XK_Home);
    figure_.turn = 0.0f;
    // %g would show even the least float above 0.
    EXPECT_TRUE(next_lines({"turn 0", figure_.line()}));
    EXPECT_TRUE(knob_drawn_at(kTurn, kLowKnob));
}

// A continuous logarithmic slider: each key moves the knob, and the value is
// 0.25 * 16^t at the knob's place t.
TEST_F(ParametersTest, ScaleFollowsTheLogarithmicMappingOfItsKnob) {
    const SliderRange& range = kSettings[kScale].range;
    struct Key {
        unsigned long key;
        const char* name;
        int pixels;  // 0: a page; a large number: to an end
    };
    const Key keys[] = {{XK_Right, "Right", 1}, {XK_Right, "Right", 1}, {XK_Page_Up, "Page Up", 0},
                        {XK_Left, "Left", -1},  {XK_Up, "Up", 1},       {XK_Down, "Down", -1},
                        {XK_End, "End", 10000}, {XK_Left, "Left", -1},  {XK_Home, "Home", -10000},
                        {XK_Right, "Right", 1}};
    point_at(kScale, 390);
    int knob = knobForPlace(kScaleStartPlace, kLength);
    for (const Key& k : keys) {
        SCOPED_TRACE(std::string(k.name) + " from knob " + std::to_string(knob));
        x_->tap_key(k.key);
        knob = k.pixels == 0 ? pagedKnob(knob, +1, kLength) : clampKnob(knob + k.pixels, kLength);
        const float v = rangedValue(range, knobPlace(knob, kLength));
        figure_.scale = v;
        ASSERT_TRUE(next_lines({change_line(kScale, v), figure_.line()}));
    }
}

// A drag on the sides goes from the value's place by the knob's travel and
// lands on the nearest position: the knob is drawn there, not under the
// pointer, and only whole numbers are reported.
TEST_F(ParametersTest, DragOnTheSidesSnapsToPositions) {
    const SliderRange& range = kSettings[kSides].range;
    const int from = knobForPlace(positionPlace(kSidesStart, range.steps), kLength);
    constexpr int kDrag = 150;
    point_at(kSides, from);
    x_->press(1);
    for (int d = 10; d <= kDrag; d += 10) point_at(kSides, from + d);
    const int k = nearestStep(knobPlace(from + kDrag, kLength), range.steps);
    const int snapped = knobForPlace(positionPlace(k, range.steps), kLength);
    ASSERT_NE(snapped, from + kDrag) << "pick a drag that does not end on a position";
    EXPECT_TRUE(knob_drawn_at(kSides, snapped)) << "while held";
    x_->release(1);

    const float v = rangedValue(range, positionPlace(k, range.steps));
    figure_.sides = v;
    ASSERT_TRUE(app_->wait_for_line(figure_.line(), kSettleTimeout)) << app_->report();
    std::vector<std::string> changes(app_->lines().begin(), app_->lines().end() - 1);
    std::erase_if(changes, [](const std::string& l) { return !l.starts_with("sides "); });
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back(), change_line(kSides, v));
    // Every report on the way is a position passed, going up.
    int last = kSidesStart;
    for (const std::string& line : changes) {
        bool on_position = false;
        for (int p = last + 1; p <= k && !on_position; ++p) {
            if (line == change_line(kSides, rangedValue(range, positionPlace(p, range.steps)))) {
                on_position = true;
                last = p;
            }
        }
        EXPECT_TRUE(on_position) << "'" << line << "' is no position past the last report";
    }
    EXPECT_TRUE(knob_drawn_at(kSides, snapped)) << "after the release";
}

// The figure is drawn from the sides: one more side changes its pixels, and
// `r`, typed over a slider, brings back the very picture of the start.
TEST_F(ParametersTest, FigureFollowsTheSidesAndResetBringsItBack) {
    auto shows_figure = [](const Image& i) {
        return i.any(i.bounds(), is_colour(kFigureColour, 2));
    };
    const auto start = x_->wait_for_image(figure_on_screen(), shows_figure, kSettleTimeout);
    ASSERT_TRUE(start) << "no figure drawn below the sliders";

    point_at(kSides, 390);
    x_->tap_key(XK_Right);
    figure_.sides = 6.0f;
    ASSERT_TRUE(next_lines({"sides 6", figure_.line()}));
    const auto changed = x_->wait_for_image(
        figure_on_screen(), [&](const Image& i) { return shows_figure(i) && i != start.image; },
        kSettleTimeout);
    EXPECT_TRUE(changed) << "the figure did not change with the sides";

    x_->tap_key(XK_r);
    ASSERT_TRUE(next_lines({"reset"}));
    EXPECT_TRUE(x_->wait_for_image(
        figure_on_screen(), [&](const Image& i) { return i == start.image; }, kSettleTimeout))
        << "after the reset the figure is not the one of the start";
    EXPECT_TRUE(knob_drawn_at(kSides, knobForPlace(positionPlace(kSidesStart, 10), kLength)));
    EXPECT_TRUE(no_line()) << "a reset by the program was reported";
}

// Every slider takes a typed value: Enter opens an entry holding the value as
// its format's conversion prints it, the typed number replaces it, and Enter
// commits it in the slider's units, onto a position with steps; Escape drops
// another one.
TEST_F(ParametersTest, ValuesAreTypedInTheSlidersUnits) {
    struct Typed {
        Parameter p;
        std::vector<unsigned long> keys;
        float value;
    };
    const Typed typed[] = {{kScale, {XK_2, XK_period, XK_5}, 2.5f},
                           {kSides, {XK_7, XK_period, XK_6}, 8.0f},
                           {kTurn, {XK_9, XK_0}, 90.0f},
                           {kWave, {XK_2}, 2.0f}};
    for (const Typed& t : typed) {
        SCOPED_TRACE(kSettings[t.p].name);
        point_at(t.p, 3);
        x_->tap_key(XK_Return);
        for (unsigned long k : t.keys) x_->tap_key(k);
        x_->tap_key(XK_Return);
        if (t.p == kScale) figure_.scale = t.value;
        if (t.p == kSides) figure_.sides = t.value;
        if (t.p == kTurn) figure_.turn = t.value;
        if (t.p == kWave) figure_.wave = static_cast<int>(t.value);
        EXPECT_TRUE(next_lines({change_line(t.p, t.value), figure_.line()}));
    }
    point_at(kTurn, 3);
    x_->tap_key(XK_Return);
    x_->tap_key(XK_1);
    x_->tap_key(XK_Escape);
    EXPECT_TRUE(no_line());
    EXPECT_TRUE(knob_drawn_at(kTurn, knobForPlace(90.0 / 360.0, kLength)));
}

// Focus is on: with the pointer resting on the figure, Tab walks sides,
// turn, scale and wave and wraps, Shift+Tab walks back, and the keys and
// typing go to the focused slider, which shows the dotted mark.
TEST_F(ParametersTest, TabWalksTheSlidersAndTypingGoesToAnyOfThem) {
    if (x_->shift_tab_is_iso_left_tab()) x_->make_shift_tab_type_tab();
    const Rect figure = figure_on_screen();
    x_->move_pointer(figure.x + figure.width / 2, figure.y + figure.height / 2);
    // The mark's first dots, white on the focused slider alone.
    const auto marked = [&](Parameter p) {
        return x_->wait_for_image(
            on_screen(p),
            [](const Image& i) { return i.at(2, 2) == kWhite && i.at(4, 2) == kWhite; },
            kSettleTimeout);
    };
    struct Step {
        bool back;
        Parameter focused;
        std::vector<unsigned long> keys;
        float value;
    };
    const Step steps[] = {{false, kSides, {XK_End}, 12.0f},
                          {false, kTurn, {XK_Return, XK_9, XK_0, XK_Return}, 90.0f},
                          {false, kScale, {XK_Home}, 0.25f},
                          {false, kWave, {XK_Right}, 1.0f},
                          {false, kSides, {XK_Return, XK_4, XK_Return}, 4.0f},
                          {true, kWave, {XK_End}, 3.0f},
                          {true, kScale, {XK_Return, XK_2, XK_Return}, 2.0f}};
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.back ? "Shift+Tab to " : "Tab to ") + kSettings[s.focused].name);
        if (s.back) x_->press_key(XK_Shift_L);
        x_->tap_key(XK_Tab);
        if (s.back) x_->release_key(XK_Shift_L);
        EXPECT_TRUE(marked(s.focused));
        for (unsigned long k : s.keys) x_->tap_key(k);
        if (s.focused == kSides) figure_.sides = s.value;
        if (s.focused == kTurn) figure_.turn = s.value;
        if (s.focused == kScale) figure_.scale = s.value;
        if (s.focused == kWave) figure_.wave = static_cast<int>(s.value);
        EXPECT_TRUE(next_lines({change_line(s.focused, s.value), figure_.line()}));
    }
    for (Parameter p : {kSides, kTurn, kWave})
        EXPECT_NE(x_->grab(on_screen(p)).at(2, 2), kWhite) << kSettings[p].name << " marked";
    // `r` is still the program's, the focus or not.
    x_->tap_key(XK_r);
    EXPECT_TRUE(next_lines({"reset"}));
}

// ---- the waveform's words ----------------------------------------------------

std::string reference_path() {
    return program_path("WEXO_TEXT_REFERENCE_BIN", WEXO_TEXT_REFERENCE_BIN);
}

constexpr int kCellHeight = 14;
constexpr int kDescent = 3;

// Where the waveform's word goes on its slider, raster position bottom-up.
Point word_at(const std::string& word, int knob) {
    return {besideKnob(kLength, knob, 8 * static_cast<int>(word.size())),
            (20 - kCellHeight) / 2 + kDescent};
}

// The cells of the word and its shadow, top-down in the slider.
Rect word_box(const std::string& word, Point at) {
    const int top = at.y - kDescent + kCellHeight - 1;
    const int bottom = at.y - 1 - kDescent;
    return {at.x, 20 - 1 - top, 8 * static_cast<int>(word.size()) + 1, top - bottom + 1};
}

// Each word as freeglut itself draws it on a panel of the trough's colour,
// where the slider draws it: one panel each, from wexo-text-reference.
std::vector<Image> drawn_by_freeglut(XSession& x, const std::string& display,
                                     const std::vector<std::pair<std::string, Point>>& words) {
    std::vector<std::string> args = {"0", "1000", std::to_string(kLength), "20"};
    for (const auto& [word, at] : words) {
        for (const std::string& a : {std::string("panel"),
                                     std::string("fill"),
                                     std::string("0"),
                                     std::string("0"),
                                     std::to_string(kLength),
                                     std::string("20"),
                                     std::string("0.475"),
                                     std::string("0.3"),
                                     std::string("0.3"),
                                     std::string("text"),
                                     std::to_string(at.x + 1),
                                     std::to_string(at.y - 1),
                                     word,
                                     std::string("0"),
                                     std::string("0"),
                                     std::string("0"),
                                     std::string("text"),
                                     std::to_string(at.x),
                                     std::to_string(at.y),
                                     word,
                                     std::string("1"),
                                     std::string("1"),
                                     std::string("1")})
            args.push_back(a);
    }
    Process::Options opts;
    opts.args = args;
    opts.env["DISPLAY"] = display;
    Process reference(reference_path(), opts);
    std::vector<Image> panels;
    EXPECT_TRUE(reference.wait_for_line("drawn", kStartTimeout)) << reference.report();
    const auto w = x.wait_for_window("Text reference", kStartTimeout);
    if (!w) return panels;
    const auto at = x.geometry(*w);
    if (!at) return panels;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const Rect r{at->x + 10, at->y + 10 + static_cast<int>(i) * 30, kLength, 20};
        const auto shot = x.wait_for_image(
            r, [](const Image& img) { return near(img.at(5, 5), kTroughFace, 1); }, kSettleTimeout);
        EXPECT_TRUE(shot) << "reference panel " << i << " not drawn";
        panels.push_back(shot.image);
    }
    return panels;
}

// In the word's box the ink exactly where freeglut drew ink, and the trough's
// face where it drew none; below the face, where the shadow's cell reaches
// into the bevel, the ink alone. freeglut's fill of the same colour may round
// one step apart from the slider's.
::testing::AssertionResult same_word(const Image& got, const Image& ref, const Rect& box) {
    const Rect face{3, 3, kLength - 6, 20 - 6};
    int ink = 0;
    for (int y = box.y; y < box.y + box.height; ++y) {
        for (int x = box.x; x < box.x + box.width; ++x) {
            const Rgb want = ref.at(x, y);
            const bool inked = want == kBlack || want == kWhite;
            ink += inked && want == kWhite ? 1 : 0;
            const bool off = inked ? got.at(x, y) != want
                                   : face.contains({x, y}) && !near(got.at(x, y), want, 1);
            if (off)
                return ::testing::AssertionFailure()
                       << "at " << Point{x, y} << ": " << got.at(x, y) << ", freeglut " << want;
        }
    }
    if (ink == 0) return ::testing::AssertionFailure() << "no white ink in the reference";
    return ::testing::AssertionSuccess();
}

// The waveform's slider shows the waveform's name, not a number, beside the
// knob and pixel for pixel as freeglut draws the same word; each Right moves
// it one waveform on.
TEST_F(ParametersTest, TheWaveformsWordsAreFreeglutsOwnText) {
    const SliderRange& range = kSettings[kWave].range;
    std::vector<std::pair<std::string, Point>> words;
    std::vector<int> knobs;
    for (int k = 0; k < 4; ++k) {
        knobs.push_back(knobForPlace(positionPlace(k, range.steps), kLength));
        words.push_back({kWaveNames[k], word_at(kWaveNames[k], knobs.back())});
        const Rect box = word_box(words.back().first, words.back().second);
        ASSERT_TRUE(box.x + box.width < knobs.back() - kKnobBoxBefore - 1 ||
                    box.x > knobs.back() + kKnobBoxAfter)
            << kWaveNames[k] << " would lie over the knob";
    }
    const std::vector<Image> refs = drawn_by_freeglut(*x_, xvfb_->display(), words);
    ASSERT_EQ(refs.size(), words.size());
    point_at(kWave, 2);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(kWaveNames[k]);
        if (k > 0) {
            x_->tap_key(XK_Right);
            figure_.wave = k;
            ASSERT_TRUE(next_lines({"wave " + std::to_string(k), figure_.line()}));
        }
        ASSERT_TRUE(knob_drawn_at(kWave, knobs[static_cast<std::size_t>(k)]));
        const Rect box = word_box(words[static_cast<std::size_t>(k)].first,
                                  words[static_cast<std::size_t>(k)].second);
        ::testing::AssertionResult last = ::testing::AssertionFailure() << "never grabbed";
        EXPECT_TRUE(poll_until(
            [&] {
                return bool(last = same_word(x_->grab(on_screen(kWave)),
                                             refs[static_cast<std::size_t>(k)], box));
            },
            kSettleTimeout))
            << last.message();
    }
}

}  // namespace
}  // namespace e2e
