// SPDX-License-Identifier: MIT
// wexo-destroy-orders on a private Xvfb with real freeglut: sliders, their
// parent or both destroyed through GLUT and through the toolkit in every
// order, within one turn of the event loop and across turns. freeglut frees
// a window twice when it is named after itself or an ancestor in one turn;
// the program must live on, print nothing of its own, and forget every
// slider that went.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tarsel_fixture.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

std::string client_path() {
    return program_path("WEXO_DESTROY_ORDERS_BIN", WEXO_DESTROY_ORDERS_BIN);
}

// As destroy_orders.c places them, each in its parent.
enum Which { kS, kPs, kOuter, kInner, kPanel };
constexpr Rect kPlaces[] = {
    {10, 10, 200, 20}, {10, 10, 200, 20}, {300, 10, 90, 180}, {5, 5, 80, 20}, {0, 100, 400, 200}};

struct Order {
    const char* name;
    std::vector<int> wexoResultsInOneTurn;  // what each wexoDestroySlider returns
    std::vector<int> wexoResultsAcross;
    Which gone;               // the window that goes, with what is inside it
    const char* slidersLeft;  // wexoIsSlider of s, ps, outer and inner
};

const Order kOrders[] = {
    {"slider-by-glut-then-wexo", {0}, {-1}, kS, "0 1 1 1"},
    {"slider-by-wexo-then-glut", {0}, {0}, kS, "0 1 1 1"},
    {"parent-by-glut-then-slider-by-wexo", {0}, {-1}, kPanel, "1 0 0 0"},
    {"parent-by-glut-then-every-slider-by-wexo", {0, 0, 0}, {-1, -1, -1}, kPanel, "1 0 0 0"},
    {"slider-by-wexo-then-parent-by-glut", {0}, {0}, kPanel, "1 0 0 0"},
    {"outer-by-wexo-then-inner-by-wexo", {0, 0}, {0, -1}, kOuter, "1 1 0 0"},
    {"inner-by-wexo-then-outer-by-wexo", {0, 0}, {0, 0}, kOuter, "1 1 0 0"},
    {"outer-by-glut-then-inner-by-wexo", {0}, {-1}, kOuter, "1 1 0 0"},
};

struct Case {
    const Order* order;
    bool across;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.order->name << (c.across ? " across turns" : " in one turn");
}

class DestroyOrders : public ProgramTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        start(client_path(), "Wexo destroy",
              {GetParam().order->name, GetParam().across ? "across" : "one"});
        if (HasFatalFailure()) return;
        ASSERT_TRUE(app_->wait_for_line("ready", kStartTimeout)) << app_->report();
        // Every window mapped where it belongs.
        ASSERT_TRUE(poll_until([&] { return find_all(); }, kStartTimeout)) << app_->report();
    }

    std::optional<WindowId> child_at(WindowId parent, const Rect& place) const {
        for (WindowId c : x_->children(parent)) {
            auto g = x_->geometry_in_parent(c);
            if (g && *g == place && x_->viewable(c)) return c;
        }
        return std::nullopt;
    }

    bool find_all() {
        auto s = child_at(main_, kPlaces[kS]);
        auto panel = child_at(main_, kPlaces[kPanel]);
        if (!s || !panel) return false;
        auto ps = child_at(*panel, kPlaces[kPs]);
        auto outer = child_at(*panel, kPlaces[kOuter]);
        if (!ps || !outer) return false;
        auto inner = child_at(*outer, kPlaces[kInner]);
        if (!inner) return false;
        windows_ = {*s, *ps, *outer, *inner, *panel};
        return true;
    }

    bool gone(Which w) const { return !x_->geometry(windows_[w]).has_value(); }

    // A key over the window, clear of the sliders and the panel.
    void key(unsigned long keysym) {
        auto g = x_->geometry(main_);
        ASSERT_TRUE(g);
        x_->move_pointer(g->x + 350, g->y + 50);
        x_->tap_key(keysym);
    }

    std::vector<WindowId> windows_;
};

TEST_P(DestroyOrders, NeverCrashesPrintsNothingAndForgetsWhatWent) {
    const Order& order = *GetParam().order;
    const bool across = GetParam().across;
    const std::vector<int>& results = across ? order.wexoResultsAcross : order.wexoResultsInOneTurn;
    std::size_t wexoSteps = 0;
    ASSERT_NO_FATAL_FAILURE(key(XK_g));
    for (int step = 0;; step++) {
        auto line = app_->read_line(kSettleTimeout);
        ASSERT_TRUE(line) << "no line for step " << step << "\n" << app_->report();
        if (*line == "steps done") break;
        const std::string prefix = "step " + std::to_string(step) + " ";
        ASSERT_TRUE(line->starts_with(prefix)) << *line;
        const std::string what = line->substr(prefix.size());
        if (what.starts_with("wexo ")) {
            ASSERT_LT(wexoSteps, results.size()) << *line;
            const std::string result = what.substr(what.rfind(' ') + 1);
            EXPECT_EQ(result, std::to_string(results[wexoSteps])) << *line;
            wexoSteps++;
        }
        if (!across) continue;
        // The next step in a turn of its own, once what this one took has gone.
        const auto named = static_cast<Which>(std::stoi(what.substr(5, 1)));
        if (what.starts_with("glut") || what.ends_with(" 0")) {
            EXPECT_TRUE(poll_until([&] { return gone(named); }, kSettleTimeout))
                << "window " << named << " is still there after: " << *line;
        }
        ASSERT_NO_FATAL_FAILURE(key(XK_g));
    }
    EXPECT_EQ(wexoSteps, results.size());
    EXPECT_TRUE(poll_until([&] { return gone(order.gone); }, kSettleTimeout));
    // Turns go on after it; the sliders left are sliders, the rest are not.
    for (int i = 0; i < 2; i++) {
        ASSERT_NO_FATAL_FAILURE(key(XK_v));
        auto line = app_->read_line(kSettleTimeout);
        ASSERT_TRUE(line) << app_->report();
        EXPECT_EQ(*line, std::string("sliders ") + order.slidersLeft);
    }
    // What is not destroyed is still there.
    if (order.gone != kS) {
        EXPECT_FALSE(gone(kS));
    }
    if (order.gone == kOuter) {
        EXPECT_FALSE(gone(kPs) || gone(kPanel));
    }
    EXPECT_TRUE(app_->alive()) << app_->report();
    EXPECT_EQ(app_->stderr_text(), "");
}

std::vector<Case> cases() {
    std::vector<Case> out;
    for (const Order& order : kOrders) {
        out.push_back({&order, false});
        out.push_back({&order, true});
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Each, DestroyOrders, ::testing::ValuesIn(cases()), [](const auto& param) {
    std::string name =
        std::string(param.param.order->name) + (param.param.across ? "_across" : "_one_turn");
    for (char& c : name)
        if (c == '-') c = '_';
    return name;
});

}  // namespace
}  // namespace e2e
