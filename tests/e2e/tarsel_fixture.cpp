// SPDX-License-Identifier: MIT
#include "tarsel_fixture.h"

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <numbers>

namespace e2e {

// A variable that is set but empty counts as unset, so `built` is used for both.
std::string program_path(const char* variable, const char* built) {
    const char* env = std::getenv(variable);
    return env && *env ? env : built;
}

std::string tarsel_path() { return program_path("TARSEL_BIN", TARSEL_BIN_DEFAULT); }

std::string snap_path() { return program_path("TARSEL_SNAP_BIN", TARSEL_SNAP_DEFAULT); }

// The text must match the program's own wording, since tests wait for it: 600 and 620 give `We got
// a "reshape(600, 620)" event`.
std::string reshape_line(int width, int height) {
    return "We got a \"reshape(" + std::to_string(width) + ", " + std::to_string(height) +
           ")\" event";
}

// Panels are numbered row by row from 1, and the integer division picks the row. For n = 3 the
// column is 2 % 2 = 0 and the row 2 / 2 = 1, giving {0, 320, 300, 300}; the 20 px strip shifts
// both rows down.
Rect panel_rect(int n) {
    return {((n - 1) % 2) * kPanelSize, kStripHeight + ((n - 1) / 2) * kPanelSize, kPanelSize,
            kPanelSize};
}

Point panel_centre(int n) {
    Rect r = panel_rect(n);
    return {r.x + r.width / 2, r.y + r.height / 2};
}

// Leaves 10 px free on either side: a 600 px window gives {10, 0, 580, 20}.
Rect slider_rect(int main_width) { return {10, 0, main_width - 20, 20}; }

bool is_line_colour(Rgb c) { return c == kRed || c == kGreen; }
bool is_scene_colour(Rgb c) { return c == kWhite || is_line_colour(c); }

// Each block is 8 px square and stays 2 px off the panel's edges. For panel 1, {0, 20, 300, 300},
// `right` is 300 - 2 - 8 = 290 and `bottom` is 20 + 300 - 2 - 8 = 310.
std::vector<Rect> corner_blocks(const Rect& p) {
    constexpr int inset = 2, size = 8;
    const int right = p.x + p.width - inset - size, bottom = p.y + p.height - inset - size;
    return {{p.x + inset, p.y + inset, size, size},
            {right, p.y + inset, size, size},
            {p.x + inset, bottom, size, size},
            {right, bottom, size, size}};
}

// Uses panel_rect's fixed 300 px panels, so the image has to be of the window in its initial
// layout.
bool panel_corners_white(const Image& img) {
    for (int n = 1; n <= 4; ++n)
        for (const Rect& b : corner_blocks(panel_rect(n)))
            if (!img.all(b, is_colour(kWhite))) return false;
    return true;
}

// One red or green pixel is enough for a panel, so this tells that drawing has begun there, not
// that the figure is complete.
bool every_panel_has_lines(const Image& img) {
    for (int n = 1; n <= 4; ++n)
        if (!img.any(panel_rect(n), is_line_colour)) return false;
    return true;
}

// Walks the circle from the point right of the centre, in steps of 5 degrees for 72 samples. A
// slack of 2 searches a 5x5 square around each point. The result runs from 0 to `samples`, each
// point counting at most once however many green pixels it has.
int circle_hits(const Image& img, Point c, int radius, int samples, int slack) {
    int hits = 0;
    for (int i = 0; i < samples; ++i) {
        const double a = 2 * std::numbers::pi * i / samples;
        // A square around the ideal point, since a thin curve has diagonal gaps
        // a radial walk can step through.
        const Rect around{c.x + int(std::lround(radius * std::cos(a))) - slack,
                          c.y + int(std::lround(radius * std::sin(a))) - slack, 2 * slack + 1,
                          2 * slack + 1};
        hits += img.any(around, is_colour(kGreen)) ? 1 : 0;
    }
    return hits;
}

// Starting from -1 lets the first radius win even with no hits, and the strict comparison keeps
// the smaller radius on a tie. An empty range returns {lo, -1}.
std::pair<int, int> best_circle(const Image& img, Point centre, int lo, int hi) {
    std::pair<int, int> best{lo, -1};
    for (int r = lo; r <= hi; ++r) {
        int h = circle_hits(img, centre, r, 72, 1);
        if (h > best.second) best = {r, h};
    }
    return best;
}

void ProgramTest::start(const std::string& path, const std::string& title,
                        const std::vector<std::string>& args) {
    xvfb_ = std::make_unique<Xvfb>();
    x_ = std::make_unique<XSession>(xvfb_->display());
    Process::Options opts;
    opts.args = args;
    opts.env["DISPLAY"] = xvfb_->display();
    app_ = std::make_unique<Process>(path, opts);
    auto w = x_->wait_for_window(title, kStartTimeout);
    ASSERT_TRUE(w) << "no viewable window named \"" << title << "\"\n" << app_->report();
    main_ = *w;
}

// app_ is still null if starting the server or the session threw, hence the second test.
void ProgramTest::TearDown() {
    if (HasFailure() && app_) std::cerr << app_->report() << "\n";
}

// A fixture for a program that words its reshape line differently overrides this, and
// resize_and_wait_report then waits for that wording.
std::string ProgramTest::reshape_report(int width, int height) const {
    return reshape_line(width, height);
}

::testing::AssertionResult ProgramTest::resize_and_wait_report(int width, int height) {
    x_->resize(main_, width, height);
    const std::string line = reshape_report(width, height);
    if (app_->wait_for_line(line, kSettleTimeout)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "no line '" << line << "' after resizing to " << width << "x" << height
           << "; program " << (app_->alive() ? "alive" : "dead");
}

::testing::AssertionResult ProgramTest::next_lines(const std::vector<std::string>& want) {
    // Every line gets its own settle timeout, so the whole wait can last want.size() times that.
    // An empty optional never equals a string, so a timeout fails in the same branch as a wrong
    // line and is shown as "nothing".
    for (const std::string& line : want) {
        auto got = app_->read_line(kSettleTimeout);
        if (got != line)
            return ::testing::AssertionFailure()
                   << "want '" << line << "', got '" << got.value_or("nothing") << "'";
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ProgramTest::expect_lines(const std::vector<std::string>& want,
                                                     Millis quiet) {
    // The count is taken before reading so that extra lines show up after the drain: with 5 lines
    // before and 2 wanted, anything but 7 fails.
    const std::size_t before = app_->lines().size();
    for (const std::string& w : want) {
        auto line = app_->read_line(kSettleTimeout);
        if (!line) return ::testing::AssertionFailure() << "no line, want '" << w << "'";
        if (*line != w)
            return ::testing::AssertionFailure() << "line '" << *line << "', want '" << w << "'";
    }
    app_->drain(quiet);
    if (app_->lines().size() != before + want.size())
        return ::testing::AssertionFailure() << "more lines: '" << app_->lines().back() << "'";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ProgramTest::no_line(Millis quiet) {
    const std::size_t before = app_->lines().size();
    app_->drain(quiet);
    if (app_->lines().size() == before) return ::testing::AssertionSuccess();
    // Indices start at 0, so `before` is the index of the first line that came during the quiet
    // time.
    return ::testing::AssertionFailure() << "unexpected line '" << app_->lines()[before] << "'";
}

void TarselTest::SetUp() { start(tarsel_path(), "Tarsel"); }

// start() creates x_ before app_, so a set app_ also means saveImages has a session to grab from.
void TarselTest::TearDown() {
    if (HasFailure() && app_) saveImages();
    ProgramTest::TearDown();
}

void TarselTest::saveImages() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // Parameterised tests have slashes in their names, which would be read as directories:
    // "A/B.c/0" becomes "A_B.c_0".
    for (char& ch : name)
        if (ch == '/') ch = '_';
    const std::string dir = artifact_dir(E2E_ARTIFACT_DIR_DEFAULT);
    // A failed save is only reported, so that TearDown still goes on to print the program's
    // output.
    try {
        if (last_.width > 0) {
            save_png(last_, dir + "/" + name + ".last.png");
            std::cerr << "last grab: " << dir << "/" << name << ".last.png\n";
        }
        // A fresh grab, since the window may have changed after the last image a test waited for.
        if (auto now = x_->grab(main_); now && now->width > 0) {
            save_png(*now, dir + "/" + name + ".end.png");
            std::cerr << "window at the end: " << dir << "/" << name << ".end.png\n";
        }
    } catch (const std::exception& e) {
        std::cerr << "could not save images: " << e.what() << "\n";
    }
}

XSession::Shot TarselTest::wait_for_window_image(const std::function<bool(const Image&)>& pred,
                                                 Millis timeout) {
    XSession::Shot shot;
    poll_until(
        [&] {
            auto img = x_->grab(main_);
            if (!img) return false;
            shot.image = std::move(*img);
            // Stores the verdict as well as returning it. After a timeout the caller gets the last
            // image grabbed with `ok` false, and last_ keeps that image for saveImages.
            return shot.ok = pred(shot.image);
        },
        timeout, 30ms);
    last_ = shot.image;
    return shot;
}

std::optional<WindowId> TarselTest::slider() {
    std::vector<WindowId> kids;
    poll_until([&] { return !(kids = x_->children(main_)).empty(); }, kSettleTimeout);
    // The poll ends at the first child seen, but exactly one is required. ADD_FAILURE is used
    // because googletest's fatal assertions only work in functions returning void; the caller has
    // to check the optional.
    if (kids.size() != 1) {
        ADD_FAILURE() << "main window has " << kids.size() << " child windows, want 1";
        return std::nullopt;
    }
    return kids[0];
}

}  // namespace e2e
