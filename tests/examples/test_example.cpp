// SPDX-License-Identifier: MIT
// wexo-example on a private Xvfb: where its three sliders sit as the window
// changes size, and which callback a press reaches with what value.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "tarsel_fixture.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

// Longer than the 500 ms before auto-repeat would start.
constexpr Millis kQuiet = 800ms;

std::string example_path() { return program_path("WEXO_EXAMPLE_BIN", WEXO_EXAMPLE_BIN); }

// As three_sliders.c creates them; all start at 0.5.
struct Placement {
    const char* name;
    bool vertical;
    int x, y, width, height;
};
constexpr Placement kSliders[] = {
    {"right", true, -1, 10, 25, -10},
    {"inner", true, -31, 10, 25, -10},
    {"bottom", false, 10, -1, -70, 25},
};

const Placement& slider_named(const std::string& name) {
    for (const Placement& p : kSliders)
        if (name == p.name) return p;
    throw std::invalid_argument("no slider " + name);
}

// A negative position counts back from the far edge (-1: against it); a
// negative size stops that many pixels short of the far edge.
int resolve_position(int position, int size, int parent) {
    return position >= 0 ? position : parent - size + position + 1;
}
int resolve_size(int size, int position, int parent) {
    return size >= 0 ? size : parent + size - position;
}

Rect expected_rect(const Placement& p, int width, int height) {
    return {resolve_position(p.x, p.width, width), resolve_position(p.y, p.height, height),
            resolve_size(p.width, p.x, width), resolve_size(p.height, p.y, height)};
}

std::string example_reshape_line(int width, int height) {
    return "reshape(" + std::to_string(width) + ", " + std::to_string(height) + ")";
}

struct Report {
    std::string name;
    double value = 0;
};

// "right(0.445887)" and the like; nullopt for any other line.
std::optional<Report> parse_report(const std::string& line) {
    const auto open = line.find('(');
    if (open == std::string::npos || line.back() != ')') return std::nullopt;
    Report r{line.substr(0, open), 0};
    if (r.name == "reshape") return std::nullopt;
    std::istringstream in(line.substr(open + 1, line.size() - open - 2));
    if (!(in >> r.value) || !in.eof()) return std::nullopt;
    return r;
}

class ExampleTest : public ProgramTest {
protected:
    void SetUp() override { start(example_path(), "Wexo example"); }
    std::string reshape_report(int width, int height) const override {
        return example_reshape_line(width, height);
    }

    // The child windows' rectangles in the parent, in X's order; an unmapped
    // child shows as an empty one, since it takes no input yet.
    std::vector<Rect> child_rects() const {
        std::vector<Rect> rects;
        for (WindowId c : x_->children(main_))
            if (auto g = x_->geometry_in_parent(c)) rects.push_back(x_->viewable(c) ? *g : Rect{});
        return rects;
    }

    // Waits until the parent has exactly the three sliders, mapped, where a
    // parent of this size puts them; on failure says what is there instead.
    ::testing::AssertionResult wait_for_layout(int width, int height) {
        std::vector<Rect> want;
        for (const Placement& p : kSliders) want.push_back(expected_rect(p, width, height));
        std::sort(want.begin(), want.end(), by_position);
        std::vector<Rect> got;
        const bool ok = poll_until(
            [&] {
                got = child_rects();
                std::sort(got.begin(), got.end(), by_position);
                return got == want;
            },
            kSettleTimeout);
        if (ok) return ::testing::AssertionSuccess();
        auto failure = ::testing::AssertionFailure();
        failure << "at " << width << "x" << height << " want children";
        for (const Rect& r : want) failure << " " << r;
        failure << "; got";
        for (const Rect& r : got) failure << " " << r;
        return failure;
    }

    // The slider's window, found by where it must be; absolute on the screen.
    std::optional<Rect> slider_on_screen(const Placement& p, int width, int height) const {
        const Rect want = expected_rect(p, width, height);
        for (WindowId c : x_->children(main_))
            if (x_->geometry_in_parent(c) == want) return x_->geometry(c);
        return std::nullopt;
    }

    static bool by_position(const Rect& a, const Rect& b) {
        return std::tie(a.x, a.y, a.width, a.height) < std::tie(b.x, b.y, b.width, b.height);
    }
};

TEST_F(ExampleTest, FirstLineReportsInitialReshape) {
    auto line = app_->read_line(kStartTimeout);
    ASSERT_TRUE(line) << "no stdout line";
    EXPECT_EQ(*line, example_reshape_line(400, 300));
}

TEST_F(ExampleTest, SlidersFollowTheFarEdgesThroughResizes) {
    ASSERT_TRUE(app_->wait_for_line(example_reshape_line(400, 300), kStartTimeout));
    EXPECT_TRUE(wait_for_layout(400, 300));
    // Growing, shrinking on one axis, on both, and back.
    const std::pair<int, int> sizes[] = {
        {640, 480}, {640, 200}, {300, 480}, {150, 120}, {400, 300}};
    for (auto [w, h] : sizes) {
        ASSERT_TRUE(resize_and_wait_report(w, h));
        EXPECT_TRUE(wait_for_layout(w, h));
    }
    // Neither creation nor a layout pass calls back.
    app_->drain(kQuiet);
    for (const std::string& line : app_->lines())
        EXPECT_FALSE(parse_report(line)) << "callback without input: " << line;
}

struct Press {
    const char* slider;
    bool low_end;       // near the bottom of a vertical, the left of a horizontal
    int width, height;  // of the parent at the press
};

void PrintTo(const Press& p, std::ostream* os) {
    *os << p.slider << (p.low_end ? " low" : " high") << " at " << p.width << "x" << p.height;
}

class ExamplePressTest : public ExampleTest, public ::testing::WithParamInterface<Press> {
protected:
    // Presses and releases button 1 at `p`; the one line that follows, which
    // must be a slider report.
    std::optional<Report> press_once(Point p) {
        const std::size_t before = app_->lines().size();
        x_->move_pointer(p.x, p.y);
        x_->press(1);
        x_->release(1);
        auto line = app_->read_line(kSettleTimeout);
        if (!line) {
            ADD_FAILURE() << "no report after a press at " << p;
            return std::nullopt;
        }
        app_->drain(kQuiet);
        const std::size_t count = app_->lines().size() - before;
        EXPECT_EQ(count, 1u) << "want one report for one press at " << p;
        auto report = parse_report(*line);
        if (!report) ADD_FAILURE() << "not a slider report: " << *line;
        return report;
    }
};

// The knob starts in the middle; a press beside it moves it one page, a
// twenty-fifth of the slider's length, towards the pointer. The knob's centre
// travels over the length less 49 px of ends, so that is what a value of 1
// spans.
TEST_P(ExamplePressTest, PressBesideKnobPagesOnlyThatSlider) {
    const Press press = GetParam();
    const Placement& placement = slider_named(press.slider);
    ASSERT_TRUE(app_->wait_for_line(example_reshape_line(400, 300), kStartTimeout));
    if (press.width != 400 || press.height != 300) {
        ASSERT_TRUE(resize_and_wait_report(press.width, press.height));
    }
    ASSERT_TRUE(wait_for_layout(press.width, press.height));
    const auto at = slider_on_screen(placement, press.width, press.height);
    ASSERT_TRUE(at);

    // 6 px inside the end, well clear of the knob in the middle even after two
    // pages.
    constexpr int kInset = 6;
    Point p{at->x + at->width / 2, at->y + at->height / 2};
    if (placement.vertical)
        p.y = press.low_end ? at->y + at->height - 1 - kInset : at->y + kInset;
    else
        p.x = press.low_end ? at->x + kInset : at->x + at->width - 1 - kInset;

    const int length = placement.vertical ? at->height : at->width;
    const double travel = length - 49;
    const double page = (length / 25.0) / travel;
    const double pixel = 1 / travel;
    const double toward = press.low_end ? -1 : 1;

    auto first = press_once(p);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name, press.slider);
    // From the middle, give or take the pixels the knob's start and each layout
    // pass round away: half a page tells one page from none or two.
    EXPECT_NEAR(first->value, 0.5 + toward * page, page / 2)
        << first->name << "(" << first->value << "); one page is " << page;

    // From a known knob the second page is exact, bar its own rounding to a
    // whole pixel, which goes either way.
    auto second = press_once(p);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->name, press.slider);
    const double moved = toward * (second->value - first->value);
    EXPECT_NEAR(moved, page, pixel + 1e-6)
        << "second page moved " << moved / pixel << " px, want " << page / pixel;
}

INSTANTIATE_TEST_SUITE_P(
    Sliders, ExamplePressTest,
    ::testing::Values(Press{"right", true, 400, 300}, Press{"inner", true, 400, 300},
                      Press{"bottom", true, 400, 300}, Press{"right", false, 400, 300},
                      Press{"bottom", false, 400, 300},
                      // After a resize the page follows the new length.
                      Press{"inner", true, 640, 480}, Press{"bottom", true, 640, 480}),
    [](const ::testing::TestParamInfo<Press>& i) {
        return std::string(i.param.slider) + (i.param.low_end ? "Low" : "High") +
               std::to_string(i.param.width) + "x" + std::to_string(i.param.height);
    });

}  // namespace
}  // namespace e2e
