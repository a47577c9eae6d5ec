// SPDX-License-Identifier: MIT
// The real program with the counting shim on a private Xvfb: hovering over the
// slider draws a frame only where the knob's light changes.
#include <gtest/gtest.h>

#include <thread>

#include "session.h"

using namespace bench;
using namespace std::chrono_literals;

namespace {

// Long enough for a frame under a loaded machine; the waits end on the count.
constexpr Millis kFrameTimeout = 10000ms;
constexpr Millis kQuiet = 300ms;

struct Leg {
    const char* what;
    int from, to, step;  // slider x
    std::uint64_t frames;
};

// Waits for `frames` slider frames since `start`, then for the program to go
// quiet, so that a late frame is counted too.
Counts after_leg(Session& s, const Counts& start, std::uint64_t frames) {
    const auto deadline = Clock::now() + kFrameTimeout;
    while ((s.counters_.read() - start).slider_swaps < frames && Clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    s.settle(kQuiet);
    return s.counters_.read() - start;
}

TEST(HoverFrames, OnlyWhereTheKnobsLightChanges) {
    const Subject tarsel{"tarsel", TARSEL_BIN, "Tarsel"};
    Session s(tarsel, SHIM_PATH);
    ASSERT_TRUE(s.wait_first_frame(30000ms)) << "no first frame";
    ASSERT_TRUE(s.find_slider());
    ASSERT_TRUE(s.counters_.attached()) << "the counting shim is not loaded";
    // Start over the scene, which takes no passive motion.
    s.x_.move_pointer(s.window_.x + s.window_.width / 2, s.window_.y + s.window_.height / 2);
    s.settle(kQuiet);
    const std::optional<int> knob = s.knob();
    ASSERT_TRUE(knob) << "no knob on the screen";
    const int k = *knob, end = s.slider_.width - 6;

    // The knob's light covers its box, from 20 pixels before its centre to 22
    // after; the moves keep clear of its edges by a few pixels.
    const Leg legs[] = {{"along the trough", 5, k - 30, 6, 0},
                        {"onto the knob", k - 12, k - 12, 1, 1},
                        {"along the knob", k - 8, k + 12, 4, 0},
                        {"off the knob", k + 32, k + 32, 1, 1},
                        {"along the trough beyond", k + 38, end, 6, 0}};
    const Counts first = s.counters_.read();
    std::uint64_t moves = 0, frames = 0;
    for (const Leg& leg : legs) {
        SCOPED_TRACE(leg.what);
        const Counts start = s.counters_.read();
        std::uint64_t sent = 0;
        for (int x = leg.from; x <= leg.to; x += leg.step, ++sent)
            s.x_.move_pointer(s.knob_x(x), s.mid_y());
        const Counts got = after_leg(s, start, leg.frames);
        EXPECT_GE(got.passive_events, sent) << "moves lost on the way";
        EXPECT_EQ(got.slider_swaps, leg.frames) << "over " << sent << " moves";
        moves += sent;
        frames += leg.frames;
    }
    const Counts all = after_leg(s, first, frames);
    EXPECT_EQ(all.slider_swaps, frames) << "over " << moves << " moves";
    EXPECT_EQ(all.scene_swaps, 0u);
    EXPECT_TRUE(s.app_->alive());
}

}  // namespace
