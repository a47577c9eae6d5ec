// SPDX-License-Identifier: MIT
// What is on the screen after a resize matches the program's state at once:
// the knob that a layout pass moved, a slider grown to its new width, and a
// slider that works again after sizes too small for it.
#include <vector>

#include "slider_view.h"
#include "tarsel_fixture.h"

namespace e2e {
namespace {

int lengthFor(int mainWidth) { return std::max(1, mainWidth - 20); }

// The scene at any size: a line in each of the four panels of the block under
// the strip, and white wherever the block does not reach.
bool sceneDrawnAt(const Image& img, int width, int height) {
    if (img.width != width || img.height != height) return false;
    const int below = height - kStripHeight;
    const int side = width > below ? below / 2 : width / 2;
    const int top = kStripHeight;
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 2; ++col) {
            const Rect panel{col * side, top + row * side, side, side};
            if (!img.any(panel, is_line_colour)) return false;
        }
    }
    const Rect right{2 * side, kStripHeight, width - 2 * side, below};
    const Rect bottom{0, kStripHeight + 2 * side, width, below - 2 * side};
    return img.all(right, is_colour(kWhite)) && img.all(bottom, is_colour(kWhite));
}

class ResizeRedraw : public TarselTest {
protected:
    void SetUp() override {
        TarselTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(app_->wait_for_line(reshape_line(600, 620), kStartTimeout)) << app_->report();
        wait_for_window_image(every_panel_has_lines);
    }

    // Resizes, then follows the knob through the layout pass.
    ::testing::AssertionResult resizeTo(int width, int height) {
        auto reported = resize_and_wait_report(width, height);
        if (!reported) return reported;
        knob_ = knobForValue(0.5f, lengthFor(width));
        length_ = lengthFor(width);
        // The pass asks the server for the parent's width, so the next resize
        // must wait until this pass has laid the slider out.
        auto s = slider();
        if (!s) return ::testing::AssertionFailure() << "no slider window";
        const Rect want{10, 0, length_, kStripHeight};
        if (x_->wait_for_geometry(*s, want, kSettleTimeout, true) != want)
            return ::testing::AssertionFailure() << "slider not laid out at " << want;
        return reported;
    }

    // Polls the slider's pixels until its knob shows exactly at the expected
    // place and its trough reaches its right end.
    ::testing::AssertionResult sliderShowsState() {
        auto s = slider();
        if (!s) return ::testing::AssertionFailure() << "no slider window";
        const Rect want = slider_rect(windowWidth_);
        if (x_->wait_for_geometry(*s, want, kSettleTimeout, true) != want)
            return ::testing::AssertionFailure() << "slider not at " << want;
        auto abs = x_->geometry(*s);
        if (!abs) return ::testing::AssertionFailure() << "slider vanished";
        std::optional<int> seen;
        auto shot = x_->wait_for_image(
            *abs,
            [&](const Image& img) {
                seen = drawnKnob(img, unlitKnob());
                // The trough's face just inside its right bevel.
                const bool troughToTheEnd =
                    is_colour(kTroughFace, kShadeTolerance)(img.at(length_ - 5, kSliderMiddle));
                return seen == knob_ && troughToTheEnd;
            },
            kSettleTimeout);
        last_ = shot.image;
        if (shot) return ::testing::AssertionSuccess();
        auto failure = ::testing::AssertionFailure()
                       << "at " << windowWidth_ << " wide: want the knob at " << knob_;
        if (seen) failure << ", drawn at " << *seen;
        return failure << "; pixel near the right end "
                       << shot.image.at(length_ - 5, kSliderMiddle);
    }

    int knob_ = 288;  // value 0.5 at 580, which no resize changes
    int length_ = 580;
    int windowWidth_ = 600;
};

TEST_F(ResizeRedraw, KnobMovedByALayoutPassShowsAlthoughTheSliderKeptItsSize) {
    // Each height-only resize runs a layout pass in a window whose size stays
    // 580 x 20; the knob must show where the value puts it, unmoved.
    for (int height : {700, 640, 660, 900}) {
        ASSERT_TRUE(resizeTo(600, height));
        EXPECT_TRUE(sliderShowsState()) << "after 600x" << height;
    }
}

struct Steps {
    const char* name;
    std::vector<std::pair<int, int>> sizes;
};

void PrintTo(const Steps& s, std::ostream* os) { *os << s.name; }

class ResizeSteps : public ResizeRedraw, public ::testing::WithParamInterface<Steps> {};

// A later growth of the window used to leave its first frame at the old size
// on the screen.
TEST_P(ResizeSteps, EveryStepShowsTheNewSizeInSceneAndSlider) {
    for (const auto& size : GetParam().sizes) {
        const int width = size.first;
        const int height = size.second;
        ASSERT_TRUE(resizeTo(width, height));
        windowWidth_ = width;
        if (width < 100 || height < 100) continue;
        auto shot = wait_for_window_image(
            [&](const Image& img) { return sceneDrawnAt(img, width, height); });
        EXPECT_TRUE(shot) << "scene not drawn at " << width << "x" << height;
        EXPECT_TRUE(sliderShowsState()) << "after " << width << "x" << height;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Growth, ResizeSteps,
    ::testing::Values(Steps{"WiderTwice", {{700, 620}, {800, 620}}},
                      Steps{"BiggerThrice", {{700, 700}, {800, 800}, {900, 900}}},
                      Steps{"SmallThenBack", {{300, 300}, {600, 620}}},
                      Steps{"TinyThenBack", {{1, 1}, {600, 620}}}),
    [](const ::testing::TestParamInfo<Steps>& i) { return std::string(i.param.name); });

TEST_F(ResizeRedraw, SliderAnswersAgainAfterSizesTooSmallForIt) {
    for (auto [width, height] : {std::pair{1, 1}, {10, 10}, {50, 60}, {69, 100}, {600, 620}}) {
        ASSERT_TRUE(resizeTo(width, height));
        ASSERT_TRUE(app_->alive()) << "died at " << width << "x" << height;
    }
    windowWidth_ = 600;
    // A length of 49 or less has no travel, yet the value survives it.
    ASSERT_EQ(knob_, 288);
    ASSERT_TRUE(sliderShowsState());
    auto s = slider();
    ASSERT_TRUE(s);
    auto abs = x_->geometry(*s);
    ASSERT_TRUE(abs);
    x_->move_pointer(abs->x + knob_ + 100, abs->y + kSliderMiddle);
    x_->click(1);
    const int paged = pagedKnob(knob_, 1, 580);
    EXPECT_TRUE(app_->wait_for_line(sliderLine(valueAt(paged, 580)), kSettleTimeout))
        << app_->report();
    knob_ = paged;
    EXPECT_TRUE(sliderShowsState());
}

}  // namespace
}  // namespace e2e
