// SPDX-License-Identifier: MIT
// What the tests know about wexo-colour-picker (where its sliders sit, how
// their 256 positions, the bytes 0 to 255, map to knobs and pages, the lines
// it prints, where the knob is under the value's text), and a
// fixture that runs it on a private Xvfb with its sliders laid out and drawn.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "slider_view.h"
#include "tarsel_fixture.h"

namespace e2e::picker {

using namespace std::chrono_literals;

// How long to wait for a line that should not come. Each press here is
// released at once, so no auto-repeat follows; a stray line would also show
// as the wrong next line.
inline constexpr Millis kQuiet = 150ms;

inline std::string picker_path() {
    return program_path("WEXO_COLOUR_PICKER_BIN", WEXO_COLOUR_PICKER_BIN);
}

// As colour_picker.c makes them: 20 px high, 10 px from the left and right
// edges, 10 px apart from y = 10; the swatch 10 px in from the sides and the
// bottom, below a 100 px strip. Each starts on the position of a byte, draws
// its value in its format and has its trough tinted.
struct Channel {
    const char* name;
    int start;
    const char* format;
    std::array<float, 3> tint;
};
inline constexpr std::array<Channel, 3> kChannels{{{"red", 204, "R %.0f", {0.6f, 0.2f, 0.2f}},
                                                   {"green", 128, "G %.0f", {0.2f, 0.45f, 0.2f}},
                                                   {"blue", 51, "B %.0f", {0.2f, 0.25f, 0.6f}}}};
inline constexpr std::size_t kRedChannel = 0, kGreenChannel = 1, kBlueChannel = 2;
inline constexpr int kMargin = 10;
inline constexpr int kStrip = 100;

// ---- the sliders' 256 positions ---------------------------------------------

inline constexpr int kLastPosition = 255;

// Position k's place along the travel, k / 255 in double as the toolkit keeps it.
inline double positionPlace(int k) { return static_cast<double>(k) / kLastPosition; }

// The value of position k: the range is 0 to 255, so the byte k itself.
inline float positionValue(int k) { return static_cast<float>(k); }

// The position nearest to a place, ties going up.
inline int positionOfPlace(double place) {
    return std::clamp(static_cast<int>(std::floor(place * kLastPosition + 0.5)), 0, kLastPosition);
}

// The position nearest to a value, ties going to the larger value.
inline int nearestPosition(double value) {
    return std::clamp(static_cast<int>(std::floor(value + 0.5)), 0, kLastPosition);
}

inline int travelOf(int length) { return length - kLowKnob - kKnobHighMargin; }

// The travel times the place, nudged by 1/64, cut towards zero.
inline int knobAt(int position, int length) {
    const double at = travelOf(length) * positionPlace(position) + kLowKnob + 1.0 / 64.0;
    return clampKnob(static_cast<int>(at), length);
}

// A page is the slider's length over 25 as a share of the knob's travel, in
// positions rounded half up, at least one, the same both ways.
inline int positionsPerPage(int length) {
    const double page = length / 25.0 / travelOf(length);
    return std::max(1, static_cast<int>(std::floor(page * kLastPosition + 0.5)));
}

inline int pagedPosition(int from, int direction, int length) {
    return std::clamp(from + direction * positionsPerPage(length), 0, kLastPosition);
}

// ---- lines -------------------------------------------------------------------

inline std::string reshape_text(int width, int height) {
    return "reshape " + std::to_string(width) + " " + std::to_string(height);
}

inline std::string channel_line(std::size_t channel, int position) {
    char line[64];
    std::snprintf(line, sizeof line, "%s %f", kChannels[channel].name,
                  static_cast<double>(positionValue(position)));
    return line;
}

inline std::string colour_line(const std::array<int, 3>& positions) {
    return "colour " + std::to_string(positions[0]) + " " + std::to_string(positions[1]) + " " +
           std::to_string(positions[2]);
}

inline bool is_colour_line(const std::string& line) { return line.starts_with("colour "); }

// A change line of `channel` whose value, as printed, is that of a position.
inline ::testing::AssertionResult on_a_position(std::size_t channel, const std::string& line) {
    const std::string prefix = std::string(kChannels[channel].name) + " ";
    if (!line.starts_with(prefix))
        return ::testing::AssertionFailure() << "'" << line << "' is no " << prefix << "line";
    const double printed = std::strtod(line.c_str() + prefix.size(), nullptr);
    const int k = nearestPosition(printed);
    if (line == channel_line(channel, k)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "'" << line << "' is off the positions; nearest '" << channel_line(channel, k) << "'";
}

// A colour as 8 bits a channel hold it, rounded to nearest.
inline Rgb bytes_of(const std::array<float, 3>& c) {
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(v * 255.0)); };
    return {byte(c[0]), byte(c[1]), byte(c[2])};
}

inline bool any_knob(Rgb c) { return unlitKnob()(c) || litKnob()(c); }

// ---- the knob under the value's text ----------------------------------------

// The rows of the knob's face, top-down; the text may cover any of them.
inline constexpr int kFaceTop = 6;
inline constexpr int kFaceBottom = 13;
// The face's last column after the knob's centre.
inline constexpr int kKnobFaceAfter = 19;

inline bool is_ink(Rgb c) { return c == kWhite || c == kBlack; }

// The knob's centre as drawn: the face's first and last columns over its
// rows give it where they agree. The text (in `ink`) can hide one edge; that
// edge lies next to a column the text covers wholly, and the other edge tells.
inline std::optional<int> drawnKnobUnderText(const Image& strip, const PixelPred& face,
                                             const PixelPred& ink = is_ink) {
    std::optional<int> first, last;
    for (int y = kFaceTop; y <= kFaceBottom; ++y) {
        for (int x = 0; x < strip.width; ++x) {
            if (!face(strip.at(x, y))) continue;
            if (!first || x < *first) first = x;
            if (!last || x > *last) last = x;
        }
    }
    if (!first) return std::nullopt;
    const int fromLeft = *first + kKnobFaceBefore;
    const int fromRight = *last - kKnobFaceAfter;
    if (fromLeft == fromRight) return fromLeft;
    auto inked = [&](int x) {
        if (x < 0 || x >= strip.width) return false;
        for (int y = kFaceTop; y <= kFaceBottom; ++y)
            if (!ink(strip.at(x, y))) return false;
        return true;
    };
    const bool leftHidden = inked(*first - 1);
    const bool rightHidden = inked(*last + 1);
    if (leftHidden == rightHidden) return std::nullopt;
    return leftHidden ? fromRight : fromLeft;
}

// ---- the fixture -------------------------------------------------------------

class PickerTest : public ProgramTest {
protected:
    void SetUp() override {
        start(picker_path(), "Colour picker");
        if (HasFatalFailure()) return;
        ASSERT_TRUE(app_->wait_for_line(reshape_text(400, 300), kStartTimeout)) << app_->report();
        width_ = 400;
        height_ = 300;
        ASSERT_TRUE(wait_for_layout());
        for (std::size_t c = 0; c < 3; ++c) {
            position_[c] = kChannels[c].start;
            ASSERT_TRUE(wait_for_knob(c, knob_of(c)));
        }
    }

    std::string reshape_report(int width, int height) const override {
        return reshape_text(width, height);
    }

    static Rect slider_in_window(std::size_t channel, int width) {
        return {kMargin, kMargin + static_cast<int>(channel) * 30, width - 2 * kMargin, 20};
    }

    static int length_at(int width) { return width - 2 * kMargin; }
    int length() const { return length_at(width_); }
    int knob_of(std::size_t channel) const { return knobAt(position_[channel], length()); }

    // Waits until the three sliders are mapped where the current size puts them.
    ::testing::AssertionResult wait_for_layout() {
        std::vector<Rect> got;
        const bool ok = poll_until(
            [&] {
                got.clear();
                for (WindowId c : x_->children(main_))
                    if (auto g = x_->geometry_in_parent(c); g && x_->viewable(c)) got.push_back(*g);
                if (got.size() != 3) return false;
                for (std::size_t c = 0; c < 3; ++c)
                    if (std::find(got.begin(), got.end(), slider_in_window(c, width_)) == got.end())
                        return false;
                return true;
            },
            kSettleTimeout);
        if (ok) return ::testing::AssertionSuccess();
        auto failure = ::testing::AssertionFailure() << "at width " << width_ << " children:";
        for (const Rect& r : got) failure << " " << r;
        return failure;
    }

    ::testing::AssertionResult resize(int width, int height) {
        auto reported = resize_and_wait_report(width, height);
        if (!reported) return reported;
        width_ = width;
        height_ = height;
        return wait_for_layout();
    }

    Rect slider_on_screen(std::size_t channel) const {
        const auto window = x_->geometry(main_);
        const Rect r = slider_in_window(channel, width_);
        return {window->x + r.x, window->y + r.y, r.width, r.height};
    }

    Image slider_image(std::size_t channel) const { return x_->grab(slider_on_screen(channel)); }

    // Where a pixel along the slider lies on the screen, on its middle row.
    Point along(std::size_t channel, int p) const {
        const Rect s = slider_on_screen(channel);
        return {s.x + p, s.y + kSliderMiddle};
    }

    void point_along(std::size_t channel, int p) {
        const Point at = along(channel, p);
        x_->move_pointer(at.x, at.y);
    }

    // Over the swatch, where the main window takes the keys.
    void point_at_swatch() {
        const auto window = x_->geometry(main_);
        x_->move_pointer(window->x + width_ / 2, window->y + (kStrip + height_) / 2);
    }

    ::testing::AssertionResult wait_for_knob(std::size_t channel, int want) {
        std::optional<int> got;
        const bool ok = poll_until(
            [&] {
                got = drawnKnobUnderText(slider_image(channel), any_knob);
                return got == want;
            },
            kSettleTimeout);
        if (ok) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << kChannels[channel].name << " knob drawn at "
               << (got ? std::to_string(*got) : "nowhere") << ", want " << want;
    }

    // The next lines, which must be `want` in order, and nothing else within kQuiet.
    ::testing::AssertionResult expect_lines(const std::vector<std::string>& want) {
        return ProgramTest::expect_lines(want, kQuiet);
    }

    ::testing::AssertionResult expect_only_line(const std::string& want) {
        return expect_lines({want});
    }

    // What an edit that takes `channel` to `position` prints: its change line
    // and, once it has ended, the colour; nothing when it stays where it was.
    std::vector<std::string> edit_lines(std::size_t channel, int position) {
        if (position == position_[channel]) return {};
        position_[channel] = position;
        return {channel_line(channel, position), colour_line(position_)};
    }

    // Presses and releases button 1 at `p` along the slider.
    void press_at(std::size_t channel, int p) {
        point_along(channel, p);
        x_->click(1);
    }

    // A page towards the high end: one change, the colour, and the knob on
    // the new position.
    void page_up(std::size_t channel) {
        press_at(channel, length() - 1 - 6);
        const int to = pagedPosition(position_[channel], +1, length());
        ASSERT_TRUE(expect_lines(edit_lines(channel, to)));
        ASSERT_TRUE(wait_for_knob(channel, knob_of(channel)));
    }

    // The swatch's colour, from its middle.
    Rgb swatch() const {
        const auto window = x_->geometry(main_);
        const Point mid{window->x + width_ / 2, window->y + (kStrip + height_ - kMargin) / 2};
        return x_->grab(Rect{mid.x, mid.y, 1, 1}).at(0, 0);
    }

    ::testing::AssertionResult wait_for_swatch() {
        auto byte = [](int k) { return static_cast<std::uint8_t>(k); };
        const Rgb want{byte(position_[0]), byte(position_[1]), byte(position_[2])};
        Rgb got;
        if (poll_until([&] { return near(got = swatch(), want, 1); }, kSettleTimeout))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "swatch " << got << ", want " << want;
    }

    int width_ = 0;
    int height_ = 0;
    // Where each slider should be, as the program was last told.
    std::array<int, 3> position_{};
};

}  // namespace e2e::picker
