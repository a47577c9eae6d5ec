// SPDX-License-Identifier: MIT
// What the e2e tests know about tarsel's window, and a fixture that runs it
// on its own Xvfb.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "harness.h"

namespace e2e {

using namespace std::chrono_literals;

inline constexpr Millis kStartTimeout = 15000ms;  // server, program, window
inline constexpr Millis kSettleTimeout = 5000ms;  // a report line, a redraw

// Layout in window coordinates (y down): a 20 px slider strip, then four
// 300x300 panels numbered 1 2 / 3 4.
inline constexpr int kStripHeight = 20;
inline constexpr int kPanelSize = 300;
inline constexpr Rect kInitialWindow{50, 50, 600, 620};

// The program named by the environment variable if it is set, else the one
// this build made.
std::string program_path(const char* variable, const char* built);
// $TARSEL_BIN if set, else the program this build made.
std::string tarsel_path();
std::string snap_path();

std::string reshape_line(int width, int height);
Rect panel_rect(int n);  // n in 1..4
Point panel_centre(int n);
// Where the slider should sit inside a main window `width` wide.
Rect slider_rect(int main_width);

bool is_line_colour(Rgb c);   // exact red or green
bool is_scene_colour(Rgb c);  // white, red or green

// Small blocks just inside each corner of a panel, clear of any figure.
std::vector<Rect> corner_blocks(const Rect& panel);
bool panel_corners_white(const Image& img);
bool every_panel_has_lines(const Image& img);

// At how many of `samples` evenly spaced points on the circle a green pixel
// lies within `slack` px (on each axis).
int circle_hits(const Image& img, Point centre, int radius, int samples = 72, int slack = 2);
// Radius in [lo, hi] with the most hits, for failure messages.
std::pair<int, int> best_circle(const Image& img, Point centre, int lo = 10, int hi = 148);

// A program on its own Xvfb, with its window found; prints the program's
// output when a test fails.
class ProgramTest : public ::testing::Test {
protected:
    void TearDown() override;

    // Starts Xvfb and the program with DISPLAY set, and waits for its window.
    void start(const std::string& path, const std::string& title,
               const std::vector<std::string>& args = {});
    // Resizes the main window and waits for its report line.
    ::testing::AssertionResult resize_and_wait_report(int width, int height);
    // The line the program prints for a reshape; the demo's by default.
    virtual std::string reshape_report(int width, int height) const;
    // The next lines are `want`, in order.
    ::testing::AssertionResult next_lines(const std::vector<std::string>& want);
    // The next lines are `want`, in order, and nothing else comes within `quiet`.
    ::testing::AssertionResult expect_lines(const std::vector<std::string>& want, Millis quiet);
    // No line comes within `quiet`.
    ::testing::AssertionResult no_line(Millis quiet);

    std::unique_ptr<Xvfb> xvfb_;
    std::unique_ptr<XSession> x_;
    std::unique_ptr<Process> app_;
    WindowId main_ = 0;
};

// Starts Xvfb, the program with DISPLAY set, and waits for its window.
// On failure, saves the last grabbed window image and prints the program's
// output and stderr.
class TarselTest : public ProgramTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Grabs the main window (at its current size) until `pred` holds.
    XSession::Shot wait_for_window_image(const std::function<bool(const Image&)>& pred,
                                         Millis timeout = kSettleTimeout);
    // The slider: the main window's only child, polled for briefly.
    std::optional<WindowId> slider();

    Image last_;

private:
    void saveImages();
};

}  // namespace e2e
