// SPDX-License-Identifier: MIT
// wexo-two-windows on a private Xvfb: each top-level window lays out its own
// sliders and leaves the other's alone, also after sliders and a whole window
// were destroyed; the reshape handler's own drawing set-up reaches its window.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "tarsel_fixture.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

constexpr Millis kQuiet = 150ms;

std::string client_path() { return program_path("WEXO_TWO_WINDOWS_BIN", WEXO_TWO_WINDOWS_BIN); }

enum Which { kOne = 0, kTwo = 1 };

struct TopLevel {
    const char* name;
    const char* title;
    int width, height;  // at the start
    Rgb background;     // as its reshape handler sets it
};
constexpr TopLevel kWindows[] = {{"one", "Wexo one", 400, 200, {51, 102, 153}},
                                 {"two", "Wexo two", 250, 150, {153, 102, 51}}};

// As two_windows.c creates them.
struct Placement {
    const char* name;
    Which window;
    bool vertical;
    int x, y, width, height;
};
constexpr Placement kSliders[] = {
    {"one-horizontal", kOne, false, 10, -1, -10, 20},
    {"one-vertical", kOne, true, -1, 10, 20, -40},
    {"two-vertical", kTwo, true, -1, 5, 20, -5},
    {"two-horizontal", kTwo, false, -30, 5, 100, 20},
};

int resolve_position(int position, int size, int parent) {
    return position >= 0 ? position : parent - size + position + 1;
}
int resolve_size(int size, int position, int parent) {
    return std::max(1, size >= 0 ? size : parent + size - position);
}
Rect expected_rect(const Placement& p, int width, int height) {
    return {resolve_position(p.x, p.width, width), resolve_position(p.y, p.height, height),
            resolve_size(p.width, p.x, width), resolve_size(p.height, p.y, height)};
}

bool by_position(const Rect& a, const Rect& b) {
    return std::tie(a.x, a.y, a.width, a.height) < std::tie(b.x, b.y, b.width, b.height);
}

std::string reshape_text(Which w, int width, int height) {
    return std::string("reshape ") + kWindows[w].name + " " + std::to_string(width) + " " +
           std::to_string(height);
}

class TwoWindowsTest : public ProgramTest {
protected:
    void SetUp() override {
        start(client_path(), kWindows[kOne].title);
        if (HasFatalFailure()) return;
        auto two = x_->wait_for_window(kWindows[kTwo].title, kStartTimeout);
        ASSERT_TRUE(two) << app_->report();
        ids_[kOne] = main_;
        ids_[kTwo] = *two;
        // Both first reshapes, in whichever order they come.
        bool seen[2] = {false, false};
        for (Which w : {kOne, kTwo}) size_[w] = {kWindows[w].width, kWindows[w].height};
        ASSERT_TRUE(app_->wait_for_line(
            [&](const std::string& line) {
                for (Which w : {kOne, kTwo})
                    if (line == reshape_text(w, size_[w].first, size_[w].second)) seen[w] = true;
                return seen[kOne] && seen[kTwo];
            },
            kStartTimeout))
            << app_->report();
        for (Which w : {kOne, kTwo}) ASSERT_TRUE(wait_for_layout(w));
    }

    // The rectangles of the window's sliders that are still there.
    std::vector<Rect> expected(Which w) const {
        std::vector<Rect> want;
        for (const Placement& p : kSliders)
            if (p.window == w && !gone_.contains(p.name))
                want.push_back(expected_rect(p, size_[w].first, size_[w].second));
        std::sort(want.begin(), want.end(), by_position);
        return want;
    }

    std::vector<Rect> children(Which w) const {
        std::vector<Rect> got;
        for (WindowId c : x_->children(ids_[w]))
            if (auto g = x_->geometry_in_parent(c)) got.push_back(x_->viewable(c) ? *g : Rect{});
        std::sort(got.begin(), got.end(), by_position);
        return got;
    }

    // Waits until the window's children are exactly its sliders, mapped where
    // its size puts them.
    ::testing::AssertionResult wait_for_layout(Which w) {
        const std::vector<Rect> want = expected(w);
        std::vector<Rect> got;
        if (poll_until([&] { return (got = children(w)) == want; }, kSettleTimeout))
            return ::testing::AssertionSuccess();
        auto failure = ::testing::AssertionFailure()
                       << "window " << kWindows[w].name << " at " << size_[w].first << "x"
                       << size_[w].second << " want children";
        for (const Rect& r : want) failure << " " << r;
        failure << "; got";
        for (const Rect& r : got) failure << " " << r;
        return failure;
    }

    // Resizes one window and waits for its report and its layout; the other
    // window's sliders must be where they were.
    ::testing::AssertionResult resize(Which w, int width, int height) {
        x_->resize(ids_[w], width, height);
        if (!app_->wait_for_line(reshape_text(w, width, height), kSettleTimeout))
            return ::testing::AssertionFailure()
                   << "no reshape line for " << kWindows[w].name << " at " << width << "x" << height
                   << "; program " << (app_->alive() ? "alive" : "dead");
        size_[w] = {width, height};
        if (auto laid = wait_for_layout(w); !laid) return laid;
        const Which other = w == kOne ? kTwo : kOne;
        if (!closed_ && children(other) != expected(other))
            return ::testing::AssertionFailure()
                   << "resizing " << kWindows[w].name << " moved the sliders of "
                   << kWindows[other].name;
        return ::testing::AssertionSuccess();
    }

    // The window's own pixels, off its sliders, show the clear colour that its
    // reshape handler set after wexoReshape.
    ::testing::AssertionResult wait_for_background(Which w) {
        Rgb got;
        const bool ok = poll_until(
            [&] {
                auto g = x_->geometry(ids_[w]);
                if (!g) return false;
                got = x_->grab(Rect{g->x + 2, g->y + 2, 1, 1}).at(0, 0);
                return near(got, kWindows[w].background, 1);
            },
            kSettleTimeout);
        if (ok) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << kWindows[w].name << " shows " << got << ", want " << kWindows[w].background;
    }

    // A key with the pointer over the window, clear of its sliders.
    void key_over(Which w, unsigned long keysym) {
        auto g = x_->geometry(ids_[w]);
        ASSERT_TRUE(g);
        x_->move_pointer(g->x + 2, g->y + 2);
        x_->tap_key(keysym);
    }

    ::testing::AssertionResult expect_line(const std::string& want) {
        auto line = app_->read_line(kSettleTimeout);
        if (!line) return ::testing::AssertionFailure() << "no line, want '" << want << "'";
        if (*line != want)
            return ::testing::AssertionFailure() << "line '" << *line << "', want '" << want << "'";
        return ::testing::AssertionSuccess();
    }

    // A press 3 px in from the slider's low end names that slider.
    ::testing::AssertionResult press_reports(const Placement& p) {
        auto g = x_->geometry(ids_[p.window]);
        const Rect r = expected_rect(p, size_[p.window].first, size_[p.window].second);
        const Point at = p.vertical ? Point{g->x + r.x + r.width / 2, g->y + r.y + r.height - 4}
                                    : Point{g->x + r.x + 3, g->y + r.y + r.height / 2};
        x_->move_pointer(at.x, at.y);
        x_->click(1);
        auto line = app_->read_line(kSettleTimeout);
        app_->drain(kQuiet);
        const std::string prefix = std::string("slider ") + p.name + " ";
        if (line && line->starts_with(prefix)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "press on " << p.name << " gave '" << line.value_or("nothing") << "'";
    }

    // The line the program prints for the window's slider windows: the
    // ones left, in creation order, each where its placement puts it.
    std::string listing(Which w) const {
        std::string line = std::string("listed ") + kWindows[w].name;
        std::string rects;
        int count = 0;
        for (const Placement& p : kSliders) {
            if (p.window != w || gone_.contains(p.name)) continue;
            const Rect r = expected_rect(p, size_[w].first, size_[w].second);
            rects += std::string(" ") + p.name + " " + std::to_string(r.x) + " " +
                     std::to_string(r.y) + " " + std::to_string(r.width) + " " +
                     std::to_string(r.height);
            ++count;
        }
        return line + " " + std::to_string(count) + rects;
    }

    WindowId ids_[2] = {};
    std::pair<int, int> size_[2];
    std::set<std::string> gone_;
    bool closed_ = false;  // window two is gone
};

TEST_F(TwoWindowsTest, EachWindowLaysOutOnlyItsOwnSliders) {
    const std::tuple<Which, int, int> steps[] = {
        {kOne, 300, 250}, {kTwo, 400, 300}, {kOne, 150, 120}, {kTwo, 180, 100},
        {kTwo, 250, 150}, {kOne, 450, 200}, {kOne, 400, 200},
    };
    for (auto [w, width, height] : steps) {
        SCOPED_TRACE(std::string(kWindows[w].name) + " to " + std::to_string(width) + "x" +
                     std::to_string(height));
        ASSERT_TRUE(resize(w, width, height));
        EXPECT_TRUE(wait_for_background(w));
    }
    app_->drain(kQuiet);
    for (const std::string& line : app_->lines())
        EXPECT_TRUE(line.starts_with("reshape ")) << "unasked: " << line;
}

// A slider's window destroyed by the client, one destroyed through the
// toolkit, and then the whole second window: every later resize places what
// is left, and nothing else, and the sliders left still answer.
TEST_F(TwoWindowsTest, DestroyedSlidersAndWindowsTouchNothingElse) {
    ASSERT_NO_FATAL_FAILURE(key_over(kOne, XK_d));
    ASSERT_TRUE(expect_line("destroyed one-vertical"));
    gone_.insert("one-vertical");
    ASSERT_NO_FATAL_FAILURE(key_over(kTwo, XK_k));
    ASSERT_TRUE(expect_line("wexoDestroySlider two-horizontal 0"));
    // The second time the id is no slider.
    ASSERT_NO_FATAL_FAILURE(key_over(kOne, XK_k));
    ASSERT_TRUE(expect_line("wexoDestroySlider two-horizontal -1"));
    gone_.insert("two-horizontal");
    // Once freeglut has destroyed the windows, their records are gone too.
    ASSERT_TRUE(wait_for_layout(kOne));
    ASSERT_TRUE(wait_for_layout(kTwo));
    ASSERT_NO_FATAL_FAILURE(key_over(kOne, XK_v));
    ASSERT_TRUE(expect_line("values 0.500000 -1.000000 0.500000 -1.000000"));

    const std::tuple<Which, int, int> steps[] = {
        {kOne, 300, 250}, {kTwo, 400, 300}, {kOne, 180, 90}, {kTwo, 200, 120}, {kOne, 400, 200}};
    for (auto [w, width, height] : steps) {
        SCOPED_TRACE(std::string(kWindows[w].name) + " to " + std::to_string(width) + "x" +
                     std::to_string(height));
        ASSERT_TRUE(resize(w, width, height));
    }
    EXPECT_TRUE(press_reports(kSliders[0]));
    EXPECT_TRUE(press_reports(kSliders[2]));

    // The whole second window, with the slider left in it.
    ASSERT_NO_FATAL_FAILURE(key_over(kTwo, XK_p));
    ASSERT_TRUE(expect_line("destroyed two"));
    closed_ = true;
    ASSERT_TRUE(poll_until([&] { return !x_->find_window(kWindows[kTwo].title); }, kSettleTimeout));
    ASSERT_NO_FATAL_FAILURE(key_over(kOne, XK_v));
    auto values = app_->read_line(kSettleTimeout);
    ASSERT_TRUE(values);
    EXPECT_TRUE(values->starts_with("values ") &&
                values->ends_with(" -1.000000 -1.000000 -1.000000"))
        << *values;
    for (auto [width, height] : {std::pair{260, 160}, std::pair{400, 200}}) {
        ASSERT_TRUE(resize(kOne, width, height));
        EXPECT_TRUE(wait_for_background(kOne));
    }
    EXPECT_TRUE(press_reports(kSliders[0]));
    EXPECT_TRUE(app_->alive());
}

// What the program reads back matches what X shows: each window lists its
// slider windows oldest first, each at the rectangle its window has in the
// parent; a destroyed slider leaves the list, a destroyed window lists none.
TEST_F(TwoWindowsTest, ListsItsSliderWindowsWhereTheyAre) {
    // As created, then after each window's own layout passes.
    ASSERT_NO_FATAL_FAILURE(key_over(kOne, XK_l));
    EXPECT_TRUE(expect_line(listing(kOne)));
    EXPECT_TRUE(expect_line(listing(kTwo)));
    const std::tuple<Which, int, int> steps[] = {{kOne, 300, 250}, {kTwo, 180, 100}};
    for (auto [w, width, height] : steps) {
        ASSERT_TRUE(resize(w, width, height));
        ASSERT_NO_FATAL_FAILURE(key_over(kOne, XK_l));
        EXPECT_TRUE(expect_line(listing(kOne)));
        EXPECT_TRUE(expect_line(listing(kTwo)));
    }
    ASSERT_NO_FATAL_FAILURE(key_over(kTwo, XK_k));
    ASSERT_TRUE(expect_line("wexoDestroySlider two-horizontal 0"));
    gone_.insert("two-horizontal");
    ASSERT_NO_FATAL_FAILURE(key_over(kTwo, XK_l));
    EXPECT_TRUE(expect_line(listing(kOne)));
    EXPECT_TRUE(expect_line(listing(kTwo)));
    // The slider's window goes in a later turn; destroying its parent in that
    // very turn is the one order freeglut cannot take (wexo(3), NOTES).
    ASSERT_TRUE(wait_for_layout(kTwo));
    ASSERT_NO_FATAL_FAILURE(key_over(kTwo, XK_p));
    ASSERT_TRUE(expect_line("destroyed two"));
    closed_ = true;
    ASSERT_TRUE(poll_until([&] { return !x_->find_window(kWindows[kTwo].title); }, kSettleTimeout));
    ASSERT_NO_FATAL_FAILURE(key_over(kOne, XK_l));
    EXPECT_TRUE(expect_line(listing(kOne)));
    EXPECT_TRUE(expect_line("listed two -1"));
    EXPECT_TRUE(app_->alive());
}

}  // namespace
}  // namespace e2e
