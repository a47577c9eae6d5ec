// SPDX-License-Identifier: MIT
// The benchmark's own readers: the knob on a screen row, callgrind_annotate's
// table, /proc's memory figures and the shim's counter file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "bench_support.h"
#include "callgrind.h"
#include "panels.h"
#include "targets.h"

using namespace bench;

namespace {

// Feeds each reader input whose right answer is known and compares the result. Pixel rows,
// annotation tables and counter files are made up here, so their layout has to follow what the
// readers parse; the /proc test instead measures the running test process. `slider_row` and the
// `Annotation` fixture build input for several tests. Tests that need files put them in a
// temporary directory and remove it at the end.
constexpr e2e::Rgb kKnobFace{147, 128, 128};
constexpr e2e::Rgb kGrip{240, 215, 215};

// A slider row as the programs paint it: trough face, its 3-pixel bevel at
// either end, and the knob's 43-pixel box with grip lines near its centre.
e2e::Image slider_row(int width, std::optional<int> knob) {
    e2e::Image row(width, 1, kTroughFace);
    row.fill({0, 0, 3, 1}, {204, 179, 179});
    row.fill({width - 3, 0, 3, 1}, {70, 51, 51});
    if (knob) {
        // `knob` is the position the reader should return, not the left edge of the box, which
        // starts kKnobBefore pixels earlier.
        row.fill({*knob - kKnobBefore, 0, 43, 1}, kKnobFace);
        // Drawn after the face, which would otherwise cover them. The three pairs of lines cut the
        // face colour into pieces, so the reader can't count on one unbroken run across the knob.
        for (int g : {-3, -2, 0, 1, 3, 4}) row.set(*knob + g, 0, kGrip);
    }
    return row;
}

TEST(KnobInRow, FindsTheKnobWhereverItIs) {
    // 23 and 554 put the knob near either end of the 580-pixel trough, close to the bevels; 287 is
    // near its middle.
    for (int knob : {23, 100, 287, 554}) {
        EXPECT_EQ(knob_in_row(slider_row(580, knob)), knob) << "knob at " << knob;
    }
}

TEST(KnobInRow, NoKnobInABareTrough) { EXPECT_FALSE(knob_in_row(slider_row(580, std::nullopt))); }

TEST(KnobInRow, ShortRunsAreNotTheKnob) {
    e2e::Image row = slider_row(580, 400);
    // The mark has the knob's exact colour and lies to its left, so a reader that stopped at the
    // first matching pixel would not answer 400.
    row.fill({100, 0, 12, 1}, kKnobFace);  // a stray mark, well short of a knob
    EXPECT_EQ(knob_in_row(row), 400);
}

class Annotation : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = e2e::make_temp_dir("bench-test-");
        program_ = dir_ + "/tarsel";
        // The temporary stream closes at the end of the statement, so the file is complete on disk
        // before a test uses its path.
        std::ofstream(program_) << "x";
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Wraps `rows` in the header and trailer of an annotation. `total` is written as given, not
    // summed from `rows`, so a test has to pass the matching sum itself.
    std::vector<std::string> table(const std::vector<std::string>& rows, unsigned long long total) {
        std::vector<std::string> out = {
            "Profile data file 'callgrind.out.1' (creator: callgrind-3.19.0)",
            "Events recorded:  Ir",
            "--------------------------------------------------------------------------------",
            "Ir",
            "--------------------------------------------------------------------------------",
            std::to_string(total) + " (100.0%)  PROGRAM TOTALS",
            "",
            "--------------------------------------------------------------------------------",
            "Ir                   file:function",
            "--------------------------------------------------------------------------------"};
        out.insert(out.end(), rows.begin(), rows.end());
        // A source annotation after the table; its counts are not functions'.
        out.insert(out.end(),
                   {"", "-- Auto-annotated source: scene.cpp", "  9,999 ( 1.00%)  glEnd();"});
        return out;
    }

    std::string dir_, program_;
};

// The six rows add up to 10000. The row of 150 names no object but shares __sincos_fma with the
// row of 50, which belongs to libm, so libm is expected to have 200.
TEST_F(Annotation, SplitsOwnCodeFromTheRestByObject) {
    const std::string wexo = dir_ + "/libwexo.so.0.1.0";
    CallgrindSplit split;
    split_annotation(
        table(
            {"6,000 (60.00%)  ???:0x6d9720 [/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so]",
             "3,000 (30.00%)  ???:0x4843000 [???]",
             "  500 ( 5.00%)  slider/draw.cpp:wexo::_wexoDrawBox(int, int, int, int, int, int) [" +
                 wexo + "]",
             "  300 ( 3.00%)  app/scene.cpp:display() [" + program_ + "]",
             "  150 ( 1.50%)  ./math/s_sin.c:__sincos_fma",
             std::string("   50 ( 0.50%)  ./math/s_sincos.c:__sincos_fma ") +
                 "[/usr/lib/x86_64-linux-gnu/libm.so.6]"},
            10000),
        program_, split);
    EXPECT_EQ(split.program_total_ir, 10000u);
    // Holds only if the 9,999 of the source annotation below the table is left out of the sum.
    EXPECT_EQ(split.total_ir, split.program_total_ir);
    // 500 from libwexo and 300 from the program.
    EXPECT_EQ(split.own_ir, 800u);
    auto of = [&](const std::string& object) {
        for (const auto& [o, ir] : split.by_object)
            if (o == object) return ir;
        // An object that isn't listed counts as 0. The suffix matters: all returns of a lambda
        // without a declared return type must have the same type.
        return 0ull;
    };
    // The inlined part without an object goes to the object of its function.
    EXPECT_EQ(of("/usr/lib/x86_64-linux-gnu/libm.so.6"), 200u);
    // Code of an unknown object keeps an entry of its own and isn't added to another object.
    EXPECT_EQ(of("???"), 3000u);
    ASSERT_EQ(split.own_functions.size(), 2u);
}

TEST_F(Annotation, NumbersWithThousandsSeparators) {
    CallgrindSplit split;
    split_annotation(table({"132,288,709 (66.02%)  ???:0x1 [/lib/a.so]",
                            "  1,234,567 ( 0.62%)  app/scene.cpp:display() [" + program_ + "]"},
                           133523276),
                     program_, split);
    // 132,288,709 + 1,234,567. Reading a count only up to its first comma would give 132 and 1
    // instead.
    EXPECT_EQ(split.total_ir, 133523276u);
    EXPECT_EQ(split.own_ir, 1234567u);
}

TEST(IsOwnObject, TheProgramAndLibwexoOnly) {
    // The link leads to the running test binary, so `self` is a real path that stands in for the
    // measured program.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    EXPECT_TRUE(is_own_object(self, self));
    // libwexo counts as own code by its file name, in a directory unrelated to the program's and
    // with a version suffix.
    EXPECT_TRUE(is_own_object("/opt/x/lib/libwexo.so.0", self));
    EXPECT_FALSE(is_own_object("/usr/lib/x86_64-linux-gnu/libglut.so.3.12.0", self));
    EXPECT_FALSE(is_own_object("???", self));
}

TEST(Proc, MappingsAddUpToTheResidentSize) {
    // Touch some memory so that the figures are not all shared pages.
    std::vector<char> block(8 << 20);
    // Writing to the whole block makes its pages resident and private to this process: 8 << 20
    // bytes, which is the 8 << 10 kB the checks below expect at least.
    std::memset(block.data(), 1, block.size());
    const auto sample = sample_proc(getpid());
    ASSERT_TRUE(sample);
    long sum = 0;
    for (const auto& [name, kb] : rss_by_mapping(getpid())) sum += kb;
    EXPECT_GT(sample->rss_kb, 8 << 10);
    // The two figures are read one after the other while the process runs, so they needn't be
    // equal; for 20000 kB resident, the sum may be off by 2000 kB.
    EXPECT_NEAR(static_cast<double>(sum), static_cast<double>(sample->rss_kb),
                0.1 * static_cast<double>(sample->rss_kb));
    EXPECT_GE(sample->rss_anon_kb, 8 << 10);
    EXPECT_GE(sample->threads, 1);
}

TEST(CounterFile, TopWindowsAreTheSceneChildrenTheSlider) {
    const std::string dir = e2e::make_temp_dir("bench-test-");
    const std::string path = dir + "/counters";
    // Zeroes everything first, so the window slots not filled below add nothing to the sums.
    BenchCounters c{};
    c.magic = BENCH_COUNTERS_MAGIC;
    c.version = BENCH_COUNTERS_VERSION;
    c.windows[1] = {BENCH_WINDOW_TOP, 7, 7, 7000000, 2000000, 100, {}};
    // Swaps (9) and displays (8) differ on purpose: with the third window they make 10 and 9, so a
    // reader that mixed up the two fields would fail. The display times add up to 4000000 +
    // 500000.
    c.windows[2] = {BENCH_WINDOW_SUB, 9, 8, 4000000, 1000000, 200, {}};
    c.windows[3] = {BENCH_WINDOW_SUB, 1, 1, 500000, 500000, 300, {}};
    c.motion_events = 42;
    c.timers_fired = 3;
    // Writes the raw bytes of the struct, so the reader must see the same layout. The stream is
    // closed by the end of the statement, before `CounterFile` opens the path.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(&c), sizeof c);

    CounterFile file(path);
    ASSERT_TRUE(file.attached());
    const Counts got = file.read();
    EXPECT_EQ(got.scene_swaps, 7u);
    EXPECT_EQ(got.slider_swaps, 10u);
    EXPECT_EQ(got.slider_displays, 9u);
    EXPECT_EQ(got.slider_display_ns, 4500000u);
    EXPECT_EQ(got.motion_events, 42u);
    EXPECT_EQ(got.timers_fired, 3u);
    const Counts same = got;
    // Counts are compared by subtracting an earlier reading from a later one; two equal readings
    // must show no activity.
    const Counts none = got - same;
    EXPECT_EQ(none.activity(), 0u);
    EXPECT_GT(got.activity(), 0u);
    std::filesystem::remove_all(dir);
}

TEST(CounterFile, NotAttachedBeforeTheShimWritesIt) {
    const std::string dir = e2e::make_temp_dir("bench-test-");
    CounterFile missing(dir + "/none");
    EXPECT_FALSE(missing.attached());
    // The file has the full size of the counters but no magic or version yet, so being there and
    // being long enough must not count as attached.
    std::ofstream(dir + "/zero", std::ios::binary) << std::string(sizeof(BenchCounters), '\0');
    CounterFile zero(dir + "/zero");
    EXPECT_FALSE(zero.attached());
    std::filesystem::remove_all(dir);
}

// The many-slider client's line once every window has drawn.
TEST(ParseReady, TakesTheClientsTimesAndNothingElse) {
    const auto r = parse_ready("ready 1.25 31.50");
    ASSERT_TRUE(r);
    EXPECT_DOUBLE_EQ(r->create_ms, 1.25);
    EXPECT_DOUBLE_EQ(r->frames_ms, 31.5);
    for (const char* bad : {"", "ready", "ready 1.0", "ready x 2", "ready 1 2 3",
                            "We got a \"slider(0.5)\" event", "ready 5 2", "ready -1 2"})
        EXPECT_FALSE(parse_ready(bad)) << "'" << bad << "'";
}

// The X server's growth per slider added: the medians' difference over the
// sliders added, for the kind asked for; nothing without runs of both counts.
TEST(ServerGrowth, PerSliderAddedFromTheMedians) {
    auto cost = [](int n, bool panel, const std::vector<long>& growth) {
        CountCost c;
        c.n = n;
        c.panel = panel;
        for (long g : growth) c.runs.push_back({1, 1, 1, 1, g});
        return c;
    };
    PanelCosts p;
    p.costs = {cost(1, false, {500, 100, 300}), cost(11, false, {1300, 900, 5000}),
               cost(1, true, {200}), cost(11, true, {210})};
    EXPECT_DOUBLE_EQ(*server_kb_per_slider(p, false, 11), (1300.0 - 300.0) / 10);
    EXPECT_DOUBLE_EQ(*server_kb_per_slider(p, true, 11), 1.0);
    EXPECT_FALSE(server_kb_per_slider(p, true, 100));
    EXPECT_FALSE(server_kb_per_slider(p, true, 1));
    p.costs[1].runs.clear();
    EXPECT_FALSE(server_kb_per_slider(p, false, 11));
}

// The scale mode's lines: its word and one figure.
TEST(ParseScaleLine, TakesTheFigureAfterItsWordAndNothingElse) {
    EXPECT_EQ(parse_scale_line("created 12.5", "created"), 12.5);
    EXPECT_EQ(parse_scale_line("destroyed 0", "destroyed"), 0.0);
    for (const char* bad :
         {"", "created", "created x", "created 1 2", "set 1", "created -1", "ready 1 2"})
        EXPECT_FALSE(parse_scale_line(bad, "created")) << "'" << bad << "'";
}

// The panel targets from figures made up to lie either side of each bound.
TEST(PanelVerdicts, EachTargetPassesOrMissesOnItsBound) {
    auto cost = [](int n, long kb, double ms) {
        CountCost c;
        c.n = n;
        c.panel = true;
        c.runs.push_back({kb, 1, ms, 1});
        return c;
    };
    PanelSettings s;
    for (bool within : {true, false}) {
        SCOPED_TRACE(within ? "within" : "beyond");
        PanelCosts p;
        p.costs = {cost(1, 100000, 40), cost(100, within ? 101000 : 101100, within ? 49 : 51)};
        p.drag_panel = PanelDrag{100, true, 100, 100, within ? 190.0 : 210.0, {}};
        p.drag_window = PanelDrag{1, false, 100, 100, 100.0, {}};
        p.server_panel = PanelDrag{1, true, 100, 100, 100.0, {}, within ? 12.9 : 13.1};
        p.server_window = PanelDrag{1, false, 100, 100, 100.0, {}, 10.0};
        p.idle = PanelIdle{100, 10, within ? 0.0 : 2.0, 0, {}};
        // Per slider at 30000 against 3000, with the median of three runs
        // beside an outlier; a motion at 30000 against the panel of 1000.
        const double grows = within ? 1.45 : 1.55;
        auto runs = [&](int n, double factor) {
            ScaleCost c;
            c.n = n;
            for (double noise : {1.0, 1.0, 9.0})
                c.runs.push_back(ScaleRun{n * 0.4 * factor * noise, n * 1.0 * factor * noise,
                                          n * 1.2 * factor * noise});
            return c;
        };
        p.scale = {runs(3000, 1.0), runs(30000, grows)};
        p.scale_drags = {PanelDrag{1000, true, 100, 100, 100.0, {}},
                         PanelDrag{30000, true, 100, 100, within ? 119.0 : 121.0, {}}};
        p.scale_hovers = {PanelHover{1000, 100, 10.0, {}},
                          PanelHover{30000, 100, within ? 11.9 : 12.1, {}}};
        p.text_without = cost(1000, 130000, 80);
        p.text_with = cost(1000, within ? 132048 : 132049, 80);
        const auto v = panel_verdicts(p, s);
        ASSERT_EQ(v.size(), 11u);
        for (const auto& verdict : v) EXPECT_EQ(verdict.pass, within) << verdict.target;
    }
    const auto none = panel_verdicts(PanelCosts{}, s);
    for (const auto& verdict : none) EXPECT_EQ(verdict.measured, "not measured") << verdict.target;
}

}  // namespace
