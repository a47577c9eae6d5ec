// SPDX-License-Identifier: MIT
// The harness parts later tests lean on without a program to catch them:
// pixel read-back, PNG files, XTest input and child processes.
#include <sys/wait.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "tarsel_fixture.h"

// After gtest: Xlib's None and Bool macros break its headers.
#include <X11/Xlib.h>

namespace e2e {
namespace {

// Each window is filled with a known pixel value, then grabbed with a border around it, so both a
// wrong colour and a wrong offset show up.
TEST(Harness, GrabReadsColoursAndPositionsOfPlainWindows) {
    Xvfb xvfb;
    XSession x(xvfb.display());
    Display* d = x.raw();
    // Channels of different value catch a swapped or shifted mask.
    const struct {
        Rect at;
        unsigned long pixel;
        Rgb want;
    } boxes[] = {{{100, 120, 50, 40}, 0xff0000, {255, 0, 0}},
                 {{300, 90, 30, 60}, 0x10c040, {0x10, 0xc0, 0x40}},
                 // Its margin lies off the screen: the grab must pad, not shift.
                 {{2150, 2170, 50, 30}, 0x0000ff, {0, 0, 255}}};
    for (const auto& b : boxes) {
        Window w = XCreateSimpleWindow(d, x.root(), b.at.x, b.at.y, unsigned(b.at.width),
                                       unsigned(b.at.height), 0, 0, b.pixel);
        XMapWindow(d, w);
    }
    x.sync();
    for (const auto& b : boxes) {
        SCOPED_TRACE(to_string(b.at));
        // One pixel of margin on each side must still be the black root.
        const Rect around{b.at.x - 1, b.at.y - 1, b.at.width + 2, b.at.height + 2};
        // In the grab's own coordinates, where the margin puts the window at (1, 1) and not at its
        // place on the screen.
        const Rect inner{1, 1, b.at.width, b.at.height};
        // Waits on the window's pixels alone; the margin is judged once, on the image that ended
        // the wait.
        auto shot = x.wait_for_image(
            around, [&](const Image& img) { return img.all(inner, is_colour(b.want)); }, 3000ms);
        ASSERT_TRUE(shot) << "first pixel " << shot.image.at(1, 1);
        const Image& img = shot.image;
        // A one-pixel ring has 2w + 2h + 4 pixels: for the 50x40 box, 52 * 42 - 50 * 40 = 184.
        // Equality also means that no pixel inside is black, and that padding off the screen reads
        // as black.
        EXPECT_EQ(img.count(img.bounds(), is_colour(kBlack)), 2 * b.at.width + 2 * b.at.height + 4);
    }
}

TEST(Harness, PngRoundTripKeepsRegionPixels) {
    Image img(40, 30);
    // No channel wraps: the largest values are 234, 232 and 189. Red alone fixes x and green alone
    // fixes y, so any shifted pixel differs.
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            img.set(x, y, {std::uint8_t(x * 6), std::uint8_t(y * 8), std::uint8_t((x ^ y) * 3)});
    const std::string dir = make_temp_dir("e2e-png-");
    // Off the origin and not square, so a lost offset or swapped sides would fail the comparison.
    const Rect region{5, 7, 20, 11};
    save_png(img, region, dir + "/region.png");
    Image back = load_png(dir + "/region.png");
    EXPECT_EQ(back, img.crop(region));

    // The temporary stream closes at the end of this statement, so the text is on disk before it
    // is loaded.
    std::ofstream(dir + "/not.png") << "plain text";
    EXPECT_THROW(load_png(dir + "/not.png"), std::runtime_error);
    EXPECT_THROW(load_png(dir + "/missing.png"), std::runtime_error);
    std::filesystem::remove_all(dir);
}

TEST(Harness, XTestMovesPointerAndHoldsEachButton) {
    Xvfb xvfb;
    XSession x(xvfb.display());
    x.move_pointer(1234, 567);
    EXPECT_EQ(x.pointer(), (Point{1234, 567}));
    // Each button is released before the next is pressed, so the inner loop can demand that the
    // other four are up.
    for (int b = 1; b <= 5; ++b) {
        SCOPED_TRACE(b);
        x.press(b);
        EXPECT_TRUE(x.button_down(b));
        for (int other = 1; other <= 5; ++other) {
            if (other == b) continue;
            EXPECT_FALSE(x.button_down(other)) << "button " << other;
        }
        x.release(b);
        EXPECT_FALSE(x.button_down(b));
    }
    EXPECT_THROW(x.press(0), std::invalid_argument);
    EXPECT_THROW(x.press(6), std::invalid_argument);
}

TEST(Harness, ProcessLinesStatusAndStderr) {
    Process p("sh",
              {{"-c", "echo one; echo 'two words'; echo oops >&2; printf tail; exit 3"}, {}, {}});
    EXPECT_EQ(p.read_line(5000ms), "one");
    EXPECT_TRUE(p.wait_for_line("tail", 5000ms));  // unterminated last line still counts
    // No line comes back both at a timeout and at the end of output; at_eof() tells the two apart.
    EXPECT_EQ(p.read_line(100ms), std::nullopt);
    EXPECT_TRUE(p.at_eof());
    // Lines already read or waited for stay in the list.
    EXPECT_EQ(p.lines(), (std::vector<std::string>{"one", "two words", "tail"}));
    auto st = p.wait_exit(5000ms);
    ASSERT_TRUE(st);
    EXPECT_TRUE(WIFEXITED(*st) && WEXITSTATUS(*st) == 3) << describe_wait_status(*st);
    EXPECT_EQ(p.stderr_text(), "oops\n");
}

TEST(Harness, ProcessEnvTimeoutAndTerminate) {
    // With exec, sleep takes over the shell's process, so the signal reaches it directly. It also
    // holds the output open, which makes the next read time out instead of meeting the end.
    Process p("sh", {{"-c", "echo \"$E2E_PROBE\"; exec sleep 30"}, {{"E2E_PROBE", "set"}}, {}});
    EXPECT_EQ(p.read_line(5000ms), "set");
    const auto t0 = Clock::now();
    EXPECT_EQ(p.read_line(200ms), std::nullopt);
    // Ten milliseconds of slack under the 200 asked for; a read that gave up at once would fail
    // here.
    EXPECT_GE(Clock::now() - t0, 190ms);
    EXPECT_TRUE(p.alive());
    int st = p.terminate();
    EXPECT_TRUE(WIFSIGNALED(st) && WTERMSIG(st) == SIGTERM) << describe_wait_status(st);
    EXPECT_FALSE(p.alive());
    // A program that can't be started is reported by the constructor, not by a later exit status.
    EXPECT_THROW(Process("/nonexistent/program", {}), std::runtime_error);
}

}  // namespace
}  // namespace e2e
