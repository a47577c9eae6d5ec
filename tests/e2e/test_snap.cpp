// SPDX-License-Identifier: MIT
// tarsel-snap, as the README's headless demo runs it.
#include <sys/wait.h>

#include <filesystem>

#include "tarsel_fixture.h"

namespace e2e {
namespace {

struct SnapRun {
    std::optional<int> status;
    std::vector<std::string> lines;
    std::string report;
};

SnapRun run_snap(const std::vector<std::string>& args) {
    Process snap(snap_path(), {args, {}, {}});
    while (snap.read_line(60s)) {
    }
    SnapRun run;
    run.status = snap.wait_exit(10s);
    run.lines = snap.lines();
    run.report = snap.report();
    return run;
}

TEST(SnapTool, SavesDrawnWindowAndEchoesStdout) {
    const std::string dir = make_temp_dir("e2e-snap-");
    const std::string png = dir + "/tarsel.png";
    SnapRun run = run_snap({tarsel_path(), png});
    ASSERT_TRUE(run.status && WIFEXITED(*run.status) && WEXITSTATUS(*run.status) == 0)
        << run.report;
    ASSERT_FALSE(run.lines.empty()) << run.report;
    EXPECT_EQ(run.lines.front(), reshape_line(600, 620));

    Image img = load_png(png);
    EXPECT_EQ(img.width, 600);
    EXPECT_EQ(img.height, 620);
    EXPECT_TRUE(panel_corners_white(img));
    EXPECT_TRUE(every_panel_has_lines(img));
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

}  // namespace
}  // namespace e2e
