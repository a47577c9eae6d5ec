// SPDX-License-Identifier: MIT
// wexo-stale-frames on a private Xvfb: sliders placed anew after their first
// frame, out from under a sibling or apart from where they were created,
// show at once and for good what the same sliders created where they end up
// show (the same program in its fresh-* mode, on an X server of its own).
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "tarsel_fixture.h"
#include "whole_frame.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

constexpr const char* kTitle = "Wexo stale";

std::string client_path() { return program_path("WEXO_STALE_FRAMES_BIN", WEXO_STALE_FRAMES_BIN); }

// The settled picture of the program in `mode`, run on its own X server.
::testing::AssertionResult fresh_picture(const std::string& mode, Image* picture) {
    Xvfb xvfb;
    XSession x(xvfb.display());
    Process::Options opts;
    opts.args = {mode};
    opts.env["DISPLAY"] = xvfb.display();
    Process app(client_path(), opts);
    auto window = x.wait_for_window(kTitle, kStartTimeout);
    if (!window) return ::testing::AssertionFailure() << mode << ": no window\n" << app.report();
    WholeFrameWait how;
    how.alive = [&] { return app.alive(); };
    WholeFrame frame = wait_for_whole_frame(x, *window, how);
    if (!frame) return ::testing::AssertionFailure() << mode << ": " << frame.why;
    *picture = frame.image;
    return ::testing::AssertionSuccess();
}

class StaleFrames : public ProgramTest {
protected:
    void run(const std::string& mode) {
        start(client_path(), kTitle, {mode});
        if (HasFatalFailure()) return;
        ASSERT_TRUE(app_->wait_for_line("ready", kStartTimeout)) << app_->report();
    }

    // The window's picture settles on `want` and holds it.
    ::testing::AssertionResult settles_on(const Image& want) {
        WholeFrameWait how;
        how.alive = [&] { return app_->alive(); };
        how.ready = [&](const Image& img) { return img == want; };
        how.timeout = kSettleTimeout;
        WholeFrame frame = wait_for_whole_frame(*x_, main_, how);
        if (frame) return ::testing::AssertionSuccess();
        save(frame.image, want);
        return ::testing::AssertionFailure() << frame.why;
    }

    // Settled on whatever it shows.
    ::testing::AssertionResult settles() {
        WholeFrameWait how;
        how.alive = [&] { return app_->alive(); };
        WholeFrame frame = wait_for_whole_frame(*x_, main_, how);
        if (frame) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << frame.why;
    }

    void save(const Image& got, const Image& want) const {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string dir =
            artifact_dir(std::filesystem::temp_directory_path() / "e2e-artifacts");
        const std::string name = dir + "/" + info->test_suite_name() + "." + info->name();
        try {
            if (got.width > 0) save_png(got, name + ".got.png");
            save_png(want, name + ".want.png");
            std::cerr << "pictures: " << name << ".{got,want}.png\n";
        } catch (const std::exception& e) {
            std::cerr << "saving the pictures failed: " << e.what() << "\n";
        }
    }

    // A key with the pointer over the window, clear of every slider.
    void key(unsigned long keysym) {
        auto g = x_->geometry(main_);
        ASSERT_TRUE(g);
        x_->move_pointer(g->x + 300, g->y + 100);
        x_->tap_key(keysym);
    }
};

// A slider moved under a sibling and then out into the open draws its new
// size at once.
TEST_F(StaleFrames, ASliderMovedOutFromUnderASiblingShowsItsNewPlace) {
    Image want;
    ASSERT_TRUE(fresh_picture("fresh-under", &want));
    ASSERT_NO_FATAL_FAILURE(run("under"));
    ASSERT_TRUE(settles());
    ASSERT_NO_FATAL_FAILURE(key(XK_1));
    ASSERT_TRUE(app_->wait_for_line("placed 1", kSettleTimeout)) << app_->report();
    ASSERT_TRUE(settles());
    ASSERT_NO_FATAL_FAILURE(key(XK_2));
    ASSERT_TRUE(app_->wait_for_line("placed 2", kSettleTimeout)) << app_->report();
    EXPECT_TRUE(settles_on(want));
}

// Sliders created on top of one another and laid out in two columns by the
// first reshape show their own places, not their first one.
TEST_F(StaleFrames, SlidersPlacedApartAtStartUpShowTheirPlaces) {
    Image want;
    ASSERT_TRUE(fresh_picture("fresh-columns", &want));
    ASSERT_NO_FATAL_FAILURE(run("columns"));
    EXPECT_TRUE(settles_on(want));
}

}  // namespace
}  // namespace e2e
