// SPDX-License-Identifier: MIT
// tarsel-snap, as the README's headless demo runs it.
#include <sched.h>
#include <sys/wait.h>

#include <algorithm>
#include <deque>
#include <filesystem>

#include "slider_view.h"
#include "tarsel_fixture.h"
#include "whole_frame.h"

namespace e2e {
namespace {

constexpr int kStartKnob = 288;  // value 0.5, which the first layout pass keeps
// Along the 580 px slider, clear of its bevelled ends and of the knob's box.
constexpr int kTroughAt[] = {10, 100, 200, 250, 330, 450, 560};

struct SnapRun {
    std::optional<int> status;
    std::vector<std::string> lines;
    std::string report;
};

SnapRun finish(Process& snap) {
    while (snap.read_line(60s)) {
    }
    SnapRun run;
    run.status = snap.wait_exit(10s);
    run.lines = snap.lines();
    run.report = snap.report();
    return run;
}

SnapRun run_snap(const std::vector<std::string>& args) {
    Process snap(snap_path(), {args, {}, {}});
    return finish(snap);
}

bool exited_0(const SnapRun& run) {
    return run.status && WIFEXITED(*run.status) && WEXITSTATUS(*run.status) == 0;
}

// The start-up picture whole: the panels drawn, and the slider strip showing
// its trough on either side of the knob and the knob where start-up leaves it.
::testing::AssertionResult whole_startup_picture(const Image& img) {
    if (img.width != 600 || img.height != 620)
        return ::testing::AssertionFailure() << "picture is " << img.width << "x" << img.height;
    if (!panel_corners_white(img) || !every_panel_has_lines(img))
        return ::testing::AssertionFailure() << "the panels are not drawn";
    const Image strip = img.crop(slider_rect(600));
    for (int along : kTroughAt) {
        for (int y : {kSliderMiddle - 4, kSliderMiddle, kSliderMiddle + 4}) {
            const Rgb c = strip.at(along, y);
            if (!near(c, kTroughFace, kShadeTolerance))
                return ::testing::AssertionFailure()
                       << "slider pixel (" << along << "," << y << ") is " << c
                       << ", want the trough's " << kTroughFace;
        }
    }
    const auto knob = drawnKnob(strip, unlitKnob());
    if (!knob || std::abs(*knob - kStartKnob) > 1)
        return ::testing::AssertionFailure()
               << "knob " << (knob ? "at " + std::to_string(*knob) : std::string("not drawn"))
               << ", want " << kStartKnob;
    return ::testing::AssertionSuccess();
}

TEST(SnapTool, SavesDrawnWindowAndEchoesStdout) {
    const std::string dir = make_temp_dir("e2e-snap-");
    const std::string png = dir + "/tarsel.png";
    SnapRun run = run_snap({tarsel_path(), png});
    ASSERT_TRUE(exited_0(run)) << run.report;
    ASSERT_FALSE(run.lines.empty()) << run.report;
    EXPECT_EQ(run.lines.front(), reshape_line(600, 620));
    Image img = load_png(png);
    EXPECT_TRUE(whole_startup_picture(img));
    // The slider's window before its first frame, as a picture taken too
    // early shows it: not whole.
    img.fill(slider_rect(600), kUnpainted);
    EXPECT_FALSE(whole_startup_picture(img));
    std::filesystem::remove_all(dir);
}

// A program that never shows the window must fail the tool, not hang it or
// leave a stale picture behind.
TEST(SnapTool, FailsWithoutWindow) {
    const std::string dir = make_temp_dir("e2e-snap-");
    for (const char* program : {"/nonexistent/tarsel", "true"}) {
        SCOPED_TRACE(program);
        const std::string png = dir + "/out.png";
        SnapRun run = run_snap({"--timeout", "5", program, png});
        ASSERT_TRUE(run.status) << run.report;
        EXPECT_TRUE(WIFEXITED(*run.status) && WEXITSTATUS(*run.status) == 1) << run.report;
        EXPECT_FALSE(std::filesystem::exists(png));
    }
    std::filesystem::remove_all(dir);
}

// Two runs at a time per core the tests may use, between 2 and 5: enough
// overlap to load the machine as a busy one would.
int runs_at_once() {
    cpu_set_t set;
    CPU_ZERO(&set);
    const int cores = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
    return std::clamp(2 * cores, 2, 5);
}

// The headless demo's script, run again and again with several at once:
// every picture must be whole, and all of them the same, to the pixel
// (llvmpipe draws the same frame the same way every time).
TEST(SnapTool, TwentyRunsSaveTheSameWholePicture) {
    constexpr int kRuns = 20;
    const std::string dir = make_temp_dir("e2e-snap-runs-");
    auto png = [&](int i) { return dir + "/run-" + std::to_string(i) + ".png"; };
    const int at_once = runs_at_once();
    std::deque<std::pair<int, std::unique_ptr<Process>>> running;
    int started = 0;
    bool all_ok = true;
    while (started < kRuns || !running.empty()) {
        while (started < kRuns && std::ssize(running) < at_once) {
            Process::Options opts{
                {tarsel_path(), png(started)}, {{"TARSEL_SNAP", snap_path()}}, {}};
            running.emplace_back(started++, std::make_unique<Process>(SNAP_SCRIPT, opts));
        }
        auto [i, snap] = std::move(running.front());
        running.pop_front();
        const SnapRun run = finish(*snap);
        EXPECT_TRUE(exited_0(run)) << "run " << i << ":\n" << run.report;
        all_ok = all_ok && exited_0(run);
    }
    ASSERT_TRUE(all_ok);
    const Image first = load_png(png(0));
    EXPECT_TRUE(whole_startup_picture(first)) << png(0);
    int differ = 0;
    for (int i = 1; i < kRuns; ++i) {
        const Image img = load_png(png(i));
        EXPECT_TRUE(whole_startup_picture(img)) << png(i);
        if (!(img == first)) {
            ++differ;
            ADD_FAILURE() << png(i) << " differs from " << png(0);
        }
    }
    std::cout << kRuns << " runs, " << at_once << " at once; " << differ
              << " pictures differ from the first" << std::endl;
    if (!HasFailure()) std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace e2e
