// SPDX-License-Identifier: MIT
// The real program on a private Xvfb: its report lines, window tree and the
// pixels it draws, before and after resizes.
#include <sstream>

#include "tarsel_fixture.h"

namespace e2e {
namespace {

constexpr int kCircleRadius = 75;   // radius 1 in a -2..2 view over 300 px
constexpr int kCircleMinHits = 65;  // of 72 points; crossings may hide a few

bool scene_ready(const Image& img) {
    return panel_corners_white(img) && every_panel_has_lines(img);
}

// Per-panel findings, so a failure says what was there instead.
void expect_drawn_scene(const Image& img) {
    for (int n = 1; n <= 4; ++n) {
        for (const Rect& b : corner_blocks(panel_rect(n))) {
            auto p = img.find_not(b, is_colour(kWhite));
            EXPECT_FALSE(p) << "panel " << n << " corner pixel " << *p << " is " << img.at(*p)
                            << ", want white";
        }
        auto other = img.find_not(panel_rect(n), is_colour(kWhite));
        EXPECT_TRUE(img.any(panel_rect(n), is_line_colour))
            << "panel " << n << " (" << panel_rect(n) << ") has no red or green pixel; "
            << (other ? "first non-white " + to_string(img.at(*other)) : std::string("all white"));
    }
}

TEST_F(TarselTest, FirstLineReportsInitialReshape) {
    auto line = app_->read_line(kStartTimeout);
    ASSERT_TRUE(line) << "no stdout line";
    EXPECT_EQ(*line, reshape_line(600, 620));
}

TEST_F(TarselTest, MainWindowIs600x620WithOneSliderChild) {
    // Only once the first reshape is handled and drawn is the layout final.
    ASSERT_TRUE(app_->wait_for_line(reshape_line(600, 620), kStartTimeout));
    wait_for_window_image(scene_ready);
    EXPECT_EQ(x_->wait_for_geometry(main_, kInitialWindow, kSettleTimeout, false), kInitialWindow);
    auto s = slider();
    ASSERT_TRUE(s);
    EXPECT_TRUE(x_->viewable(*s));
    EXPECT_EQ(x_->geometry_in_parent(*s), slider_rect(600));
    // Relative position through absolute coordinates too, which a border or a
    // reparenting would break.
    auto abs = x_->geometry(*s), main_abs = x_->geometry(main_);
    ASSERT_TRUE(abs && main_abs);
    EXPECT_EQ(relative_to(*abs, *main_abs), slider_rect(600));
}

TEST_F(TarselTest, PanelsAreWhiteAroundLinesInEachPanel) {
    auto shot = wait_for_window_image(scene_ready);
    ASSERT_EQ(shot.image.width, 600);
    ASSERT_EQ(shot.image.height, 620);
    expect_drawn_scene(shot.image);
}

TEST_F(TarselTest, ScenePixelsAreOnlyWhiteRedOrGreen) {
    const Rect scene{0, kStripHeight, 600, 600};
    auto shot = wait_for_window_image(
        [&](const Image& img) { return scene_ready(img) && img.all(scene, is_scene_colour); });
    const Image& img = shot.image;
    ASSERT_EQ(img.width, 600);
    auto bad = img.find_not(scene, is_scene_colour);
    EXPECT_FALSE(bad) << img.count(scene, [](Rgb c) { return !is_scene_colour(c); })
                      << " pixels are neither white, red nor green; first at " << *bad << ": "
                      << img.at(*bad);
}

TEST_F(TarselTest, LowerPanelsShowUnitCircleAtHalfTime) {
    auto shot = wait_for_window_image([](const Image& img) {
        return circle_hits(img, panel_centre(3), kCircleRadius) >= kCircleMinHits &&
               circle_hits(img, panel_centre(4), kCircleRadius) >= kCircleMinHits;
    });
    ASSERT_EQ(shot.image.width, 600);
    for (int n : {3, 4}) {
        const int hits = circle_hits(shot.image, panel_centre(n), kCircleRadius);
        auto [r, best] = best_circle(shot.image, panel_centre(n));
        EXPECT_GE(hits, kCircleMinHits) << "panel " << n << ": green at radius " << kCircleRadius
                                        << " on " << hits << "/72 points around " << panel_centre(n)
                                        << "; best radius " << r << " (" << best << "/72)";
    }
}

struct Growth {
    const char* name;
    int width, height;
    Rect band;  // newly exposed area, window coordinates
};

void PrintTo(const Growth& g, std::ostream* os) { *os << g.name; }

class TarselGrowTest : public TarselTest, public ::testing::WithParamInterface<Growth> {};

TEST_P(TarselGrowTest, NewAreaIsWhiteAndSliderSpansWidth) {
    const Growth g = GetParam();
    ASSERT_TRUE(app_->wait_for_line(reshape_line(600, 620), kStartTimeout));
    wait_for_window_image(scene_ready);

    ASSERT_TRUE(resize_and_wait_report(g.width, g.height));
    auto s = slider();
    ASSERT_TRUE(s);
    EXPECT_EQ(x_->wait_for_geometry(*s, slider_rect(g.width), kSettleTimeout, true),
              slider_rect(g.width));

    // Mesa may still show a frame at the old size: poll for the new one.
    auto shot = wait_for_window_image([&](const Image& img) {
        return img.width == g.width && img.height == g.height &&
               img.all(g.band, is_colour(kWhite)) && scene_ready(img);
    });
    const Image& img = shot.image;
    ASSERT_EQ(img.width, g.width);
    ASSERT_EQ(img.height, g.height);
    auto bad = img.find_not(g.band, is_colour(kWhite));
    EXPECT_FALSE(bad) << img.count(g.band, [](Rgb c) { return !(c == kWhite); })
                      << " non-white pixels in " << g.band << "; first at " << *bad << ": "
                      << img.at(*bad);
    expect_drawn_scene(img);
}

INSTANTIATE_TEST_SUITE_P(Resize, TarselGrowTest,
                         ::testing::Values(Growth{"Wider", 800, 620, {600, kStripHeight, 200, 600}},
                                           Growth{"Taller", 600, 820, {0, 620, 600, 200}}),
                         [](const ::testing::TestParamInfo<Growth>& i) {
                             return std::string(i.param.name);
                         });

TEST_F(TarselTest, SurvivesTinySizesAndRestoresSlider) {
    ASSERT_TRUE(app_->wait_for_line(reshape_line(600, 620), kStartTimeout));
    // Sizes that leave the slider 49 px long or less, or no width at all.
    const std::pair<int, int> sizes[] = {{1, 1}, {10, 10}, {50, 60}, {59, 100}, {600, 620}};
    for (auto [w, h] : sizes) {
        EXPECT_TRUE(resize_and_wait_report(w, h));
        ASSERT_TRUE(app_->alive()) << "died after resizing to " << w << "x" << h;
    }
    auto s = slider();
    ASSERT_TRUE(s);
    EXPECT_EQ(x_->wait_for_geometry(*s, slider_rect(600), kSettleTimeout, true), slider_rect(600));
    // A slider hidden at the tiny sizes may be mapped again a moment later.
    EXPECT_TRUE(poll_until([&] { return x_->viewable(*s); }, kSettleTimeout))
        << "slider not mapped at 600x620";
    auto shot = wait_for_window_image(scene_ready);
    ASSERT_EQ(shot.image.width, 600);
    expect_drawn_scene(shot.image);
    EXPECT_TRUE(app_->alive());
}

}  // namespace
}  // namespace e2e
