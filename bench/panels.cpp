// SPDX-License-Identifier: MIT
#include "panels.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <thread>

#include "figures.h"
#include "session.h"

namespace bench {

using namespace std::chrono_literals;

namespace {

// 500 slider windows take seconds to start on a loaded machine.
constexpr Millis kReadyTimeout = 180s;

// The first slider, which the drags use, as many_sliders.c places it, and
// the knob centres a drag sweeps between, inside its travel.
struct FirstSlider {
    e2e::Rect rect;
    int sweep_low, sweep_high;
};
// 180 wide: travel 23..154.
constexpr FirstSlider kFirstSlider{{10, 10, 180, 20}, 30, 150};
// The scale mode's, 90 wide: travel 23..64.
constexpr FirstSlider kScaleSlider{{10, 10, 90, 20}, 28, 60};

e2e::Xvfb::Options xvfb_options() {
    e2e::Xvfb::Options o;
    // The client's window, 2020 x 1120 and up to 4020 wide for 1000 sliders,
    // whole on the screen: a slider window off the screen would never be
    // exposed and never draw.
    o.width = 4100;
    o.height = 1300;
    return o;
}

std::vector<std::string> client_args(bool panel, int n, int width, int height) {
    std::vector<std::string> args{panel ? "panel" : "windows", std::to_string(n)};
    if (width > 0 && height > 0) {
        args.push_back(std::to_string(width));
        args.push_back(std::to_string(height));
    }
    return args;
}

// The client on its own Xvfb, with its lines read as they come.
struct Run {
    // A panel of width x height in place of the grid's, where both are given.
    Run(const PanelSettings& s, bool panel, int n, bool counted, int width = 0, int height = 0)
        : Run(s, client_args(panel, n, width, height), counted) {}
    Run(const PanelSettings& s, std::vector<std::string> args, bool counted)
        : xvfb(xvfb_options()),
          x(xvfb.display()),
          dir(e2e::make_temp_dir("tarsel-panels-")),
          counters(dir + "/counters") {
        e2e::Process::Options opts;
        opts.env["DISPLAY"] = xvfb.display();
        opts.args = std::move(args);
        if (auto p = sample_proc(xvfb.pid())) server_before_kb = p->rss_kb;
        if (counted) {
            opts.env["LD_PRELOAD"] = s.shim;
            opts.env["BENCH_COUNTERS"] = counters.path();
        }
        app = std::make_unique<e2e::Process>(s.client, opts);
        feed = std::make_unique<LineFeed>(*app);
    }
    ~Run() {
        if (app && app->alive()) app->terminate(2s);
        feed.reset();
        app.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    // The ready line's figures, once every window has drawn.
    std::optional<CostRun> ready() {
        const auto deadline = Clock::now() + kReadyTimeout;
        std::size_t seen = 0;
        while (Clock::now() < deadline) {
            for (; seen < feed->size(); ++seen)
                if (auto r = parse_ready(feed->at(seen).text)) return r;
            if (feed->ended() || !app->alive()) return std::nullopt;
            std::this_thread::sleep_for(5ms);
        }
        return std::nullopt;
    }

    std::string why() { return app->alive() ? "no ready line" : app->report(); }

    e2e::Xvfb xvfb;
    e2e::XSession x;
    std::string dir;
    CounterFile counters;
    std::unique_ptr<e2e::Process> app;
    std::unique_ptr<LineFeed> feed;
    long server_before_kb = 0;
};

CountCost measure_starts(const PanelSettings& s, bool panel, int n, bool text, PanelCosts& out) {
    CountCost c;
    c.n = n;
    c.panel = panel;
    for (int i = 0; i < s.runs; ++i) {
        std::cerr << "  " << n << (panel ? " in a panel" : " slider windows")
                  << (text ? " with text" : "") << ", run " << i + 1 << "/" << s.runs << "..."
                  << std::flush;
        std::vector<std::string> args = client_args(panel, n, 0, 0);
        if (text) args.emplace_back("text");
        Run run(s, std::move(args), false);
        auto r = run.ready();
        if (!r) {
            out.problems.push_back(std::to_string(n) + (panel ? " in a panel" : " windows") + ": " +
                                   run.why());
            std::cerr << " failed\n";
            continue;
        }
        if (auto p = sample_proc(run.app->pid())) {
            r->rss_kb = p->rss_kb;
            r->threads = p->threads;
        }
        if (auto p = sample_proc(run.xvfb.pid()))
            r->server_growth_kb = p->rss_kb - run.server_before_kb;
        std::cerr << " " << number(r->frames_ms, 1) << " ms, " << r->rss_kb << " kB\n";
        c.runs.push_back(*r);
    }
    return c;
}

void measure_count(const PanelSettings& s, bool panel, int n, PanelCosts& out) {
    out.costs.push_back(measure_starts(s, panel, n, false, out));
}

// Until neither the shim's counters nor the lines have moved for `quiet`.
void settle(Run& run, Millis quiet) {
    const auto deadline = Clock::now() + 10s;
    auto last = run.counters.read().activity() + run.feed->size();
    auto since = Clock::now();
    while (Clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
        const auto now = run.counters.read().activity() + run.feed->size();
        if (now != last) {
            last = now;
            since = Clock::now();
        } else if (Clock::now() - since >= quiet) {
            return;
        }
    }
}

std::optional<e2e::Rect> first_slider(Run& run, const FirstSlider& first) {
    const auto w = run.x.wait_for_window("Many sliders", 10s);
    if (!w) return std::nullopt;
    const auto g = run.x.geometry(*w);
    if (!g) return std::nullopt;
    return e2e::Rect{g->x + first.rect.x, g->y + first.rect.y, first.rect.width, first.rect.height};
}

// What a drag is made of: its motions, and the panel's size where it is
// not the grid's.
struct DragShape {
    int events = 0;
    int width = 0, height = 0;
};

std::optional<PanelDrag> drag_in(const PanelSettings& s, Run& run, const FirstSlider& first,
                                 bool panel, int n, int events, const std::string& what,
                                 PanelCosts& out);

// A paced drag on the first slider: press on its knob, motions along its
// travel, release; the CPU of every thread of the program, and the X
// server's, from the press to the last line.
std::optional<PanelDrag> measure_drag(const PanelSettings& s, bool panel, int n, PanelCosts& out,
                                      const DragShape& shape) {
    std::string what = "drag in " + std::string(panel ? "a panel of " : "") + std::to_string(n) +
                       (panel ? "" : " slider window(s)");
    if (shape.width > 0)
        what += ", " + std::to_string(shape.width) + " x " + std::to_string(shape.height);
    std::cerr << "  " << what << "..." << std::flush;
    Run run(s, panel, n, true, shape.width, shape.height);
    if (!run.ready()) {
        out.problems.push_back(what + ": " + run.why());
        return std::nullopt;
    }
    return drag_in(s, run, kFirstSlider, panel, n, shape.events, what, out);
}

std::optional<PanelDrag> drag_in(const PanelSettings& s, Run& run, const FirstSlider& first,
                                 bool panel, int n, int events, const std::string& what,
                                 PanelCosts& out) {
    const auto slider = first_slider(run, first);
    const auto knob = slider ? knob_on_screen(run.x, *slider) : std::nullopt;
    if (!knob) {
        out.problems.push_back(what + ": no knob on the screen");
        return std::nullopt;
    }
    const int y = slider->y + slider->height / 2;
    run.x.move_pointer(slider->x + *knob, y);
    settle(run, 200ms);
    PanelDrag d;
    d.sliders = n;
    d.panel = panel;
    const std::size_t from = run.feed->size();
    const Counts c0 = run.counters.read();
    const auto p0 = sample_proc(run.app->pid());
    const auto x0 = sample_proc(run.xvfb.pid());
    fake_button(run.x, 1, true);
    run.x.sync();
    int p = *knob, direction = 1;
    const auto start = Clock::now();
    for (int i = 0; i < events; ++i) {
        if (i > 0) std::this_thread::sleep_until(start + s.pace * i);
        p = sweep(p, direction, first.sweep_low, first.sweep_high);
        fake_motion(run.x, slider->x + p, y);
        run.x.sync();
    }
    d.sent = events;
    const std::size_t lines =
        run.feed->wait_slider_count(from, static_cast<std::size_t>(d.sent) + 1, 5s, 60s);
    d.reached = static_cast<int>(lines) - 1;
    settle(run, 200ms);
    const auto p1 = sample_proc(run.app->pid());
    const auto x1 = sample_proc(run.xvfb.pid());
    d.counts = run.counters.read() - c0;
    fake_button(run.x, 1, false);
    run.x.sync();
    if (!p0 || !p1) {
        out.problems.push_back(what + ": the program is gone");
        return std::nullopt;
    }
    if (!x0 || !x1) {
        out.problems.push_back(what + ": the X server is gone");
        return std::nullopt;
    }
    d.cpu_sched_ms = p1->cpu_sched_ms - p0->cpu_sched_ms;
    d.server_ms = x1->cpu_stat_ms - x0->cpu_stat_ms;
    if (d.reached != d.sent)
        out.problems.push_back(what + ": " + std::to_string(d.sent) + " motions sent, " +
                               std::to_string(d.reached) + " reported");
    std::cerr << " " << number(d.cpu_sched_ms / std::max(d.reached, 1), 3) << " ms a motion, X "
              << number(d.server_ms / std::max(d.reached, 1), 3) << " ms\n";
    return d;
}

std::optional<PanelIdle> measure_idle(const PanelSettings& s, int n, PanelCosts& out) {
    std::cerr << "  idle panel of " << n << "..." << std::flush;
    Run run(s, true, n, true);
    if (!run.ready()) {
        out.problems.push_back("idle panel: " + run.why());
        return std::nullopt;
    }
    settle(run, 300ms);
    PanelIdle idle;
    idle.sliders = n;
    const Counts c0 = run.counters.read();
    const auto p0 = sample_proc(run.app->pid());
    const auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(s.idle_s));
    const auto p1 = sample_proc(run.app->pid());
    idle.counts = run.counters.read() - c0;
    idle.idle_s = std::chrono::duration<double>(Clock::now() - start).count();
    if (!p0 || !p1) {
        out.problems.push_back("idle panel: the program is gone");
        return std::nullopt;
    }
    idle.cpu_sched_ms = p1->cpu_sched_ms - p0->cpu_sched_ms;
    idle.cpu_stat_ms = p1->cpu_stat_ms - p0->cpu_stat_ms;
    std::cerr << " " << number(idle.cpu_sched_ms, 3) << " ms\n";
    return idle;
}

// Passive moves along the first slider, over its knob and off it, as the
// rounds' hover; the CPU of every thread from the first move until quiet.
std::optional<PanelHover> hover_in(const PanelSettings& s, Run& run, int n, PanelCosts& out) {
    const std::string what = "hover in a panel of " + std::to_string(n);
    std::cerr << "  " << what << "..." << std::flush;
    const auto slider = first_slider(run, kScaleSlider);
    if (!slider) {
        out.problems.push_back(what + ": no window");
        return std::nullopt;
    }
    const int y = slider->y + slider->height / 2;
    run.x.move_pointer(slider->x - 5, y);
    settle(run, 200ms);
    PanelHover h;
    h.sliders = n;
    const Counts c0 = run.counters.read();
    const auto p0 = sample_proc(run.app->pid());
    int p = 5, direction = 1;
    const auto start = Clock::now();
    for (int i = 0; i < s.hover_moves; ++i) {
        if (i > 0) std::this_thread::sleep_until(start + s.pace * i);
        p = sweep(p, direction, 5, slider->width - 6);
        fake_motion(run.x, slider->x + p, y);
        run.x.sync();
    }
    settle(run, 200ms);
    const auto p1 = sample_proc(run.app->pid());
    h.counts = run.counters.read() - c0;
    if (!p0 || !p1) {
        out.problems.push_back(what + ": the program is gone");
        return std::nullopt;
    }
    h.moves = s.hover_moves;
    h.cpu_sched_ms = p1->cpu_sched_ms - p0->cpu_sched_ms;
    std::cerr << " " << number(h.cpu_sched_ms / h.moves, 3) << " ms a move\n";
    return h;
}

// The client's scale lines after its ready line, each once.
std::optional<ScaleRun> scale_lines(Run& run, bool churn) {
    const auto deadline = Clock::now() + kReadyTimeout;
    std::optional<double> created, set, destroyed;
    std::size_t seen = 0;
    while (Clock::now() < deadline) {
        for (; seen < run.feed->size(); ++seen) {
            const std::string& text = run.feed->at(seen).text;
            if (!created) created = parse_scale_line(text, "created");
            if (!set) set = parse_scale_line(text, "set");
            if (!destroyed) destroyed = parse_scale_line(text, "destroyed");
        }
        if (created && set && (destroyed || !churn))
            return ScaleRun{*created, *set, destroyed.value_or(0)};
        if (run.feed->ended() && seen == run.feed->size()) return std::nullopt;
        std::this_thread::sleep_for(5ms);
    }
    return std::nullopt;
}

void measure_scale(const PanelSettings& s, int n, PanelCosts& out) {
    ScaleCost c;
    c.n = n;
    for (int i = 0; i < s.scale_runs; ++i) {
        std::cerr << "  " << n << " in one panel, created, set and destroyed, run " << i + 1 << "/"
                  << s.scale_runs << "..." << std::flush;
        Run run(s, {"scale", std::to_string(n), "churn"}, false);
        const auto r = run.ready() ? scale_lines(run, true) : std::nullopt;
        if (!r) {
            out.problems.push_back(std::to_string(n) + " in one panel: " + run.why());
            std::cerr << " failed\n";
            continue;
        }
        std::cerr << " " << number(r->create_ms, 1) << ", " << number(r->set_ms, 1) << ", "
                  << number(r->destroy_ms, 1) << " ms\n";
        c.runs.push_back(*r);
    }
    out.scale.push_back(c);
}

// A drag and a hover on the first slider of a panel of n, 1000 in view.
void measure_scale_motion(const PanelSettings& s, int n, PanelCosts& out) {
    const std::string what = "drag in a panel of " + std::to_string(n) + ", 1000 in view";
    std::cerr << "  " << what << "..." << std::flush;
    Run run(s, {"scale", std::to_string(n)}, true);
    if (!run.ready() || !scale_lines(run, false)) {
        out.problems.push_back(what + ": " + run.why());
        std::cerr << " failed\n";
        return;
    }
    if (auto d = drag_in(s, run, kScaleSlider, true, n, s.drag_events, what, out))
        out.scale_drags.push_back(*d);
    if (auto h = hover_in(s, run, n, out)) out.scale_hovers.push_back(*h);
}

std::optional<double> median_over(const CountCost& c, double (*pick)(const CostRun&)) {
    std::vector<double> v;
    for (const CostRun& r : c.runs) v.push_back(pick(r));
    return median_of(v);
}

}  // namespace

std::optional<CostRun> parse_ready(const std::string& line) {
    std::istringstream in(line);
    std::string word;
    CostRun r;
    if (!(in >> word) || word != "ready" || !(in >> r.create_ms >> r.frames_ms))
        return std::nullopt;
    if (in >> word) return std::nullopt;
    if (r.create_ms < 0 || r.frames_ms < r.create_ms) return std::nullopt;
    return r;
}

PanelCosts run_panel_costs(const PanelSettings& s) {
    PanelCosts out;
    std::cerr << "many sliders, in a panel and as slider windows:\n";
    // Each count in a panel and as windows in turn, so that a drift in the
    // machine's load touches both alike.
    std::vector<int> all = s.counts;
    all.insert(all.end(), s.window_counts.begin(), s.window_counts.end());
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    for (int n : all) {
        if (std::find(s.counts.begin(), s.counts.end(), n) != s.counts.end())
            measure_count(s, true, n, out);
        if (std::find(s.window_counts.begin(), s.window_counts.end(), n) != s.window_counts.end())
            measure_count(s, false, n, out);
    }
    const DragShape grid{s.drag_events, 0, 0};
    out.drag_panel = measure_drag(s, true, s.drag_in, out, grid);
    out.drag_alone = measure_drag(s, true, 1, out, grid);
    out.drag_window = measure_drag(s, false, 1, out, grid);
    // One after the other, so that the load touches both alike.
    out.server_panel =
        measure_drag(s, true, 1, out, DragShape{s.server_events, s.server_width, s.server_height});
    out.server_window = measure_drag(s, false, 1, out, DragShape{s.server_events, 0, 0});
    out.idle = measure_idle(s, s.drag_in, out);
    // In turns, so that a drift in the machine's load touches both alike.
    for (int i = 0; i < s.runs; ++i) {
        PanelSettings once = s;
        once.runs = 1;
        for (bool text : {false, true}) {
            const CountCost c = measure_starts(once, true, s.text_in, text, out);
            auto& into = text ? out.text_with : out.text_without;
            if (!into)
                into = c;
            else
                into->runs.insert(into->runs.end(), c.runs.begin(), c.runs.end());
        }
    }
    if (s.scale_counts.empty()) return out;
    std::cerr << "one panel at scale, 1000 sliders in view:\n";
    for (int n : s.scale_counts) measure_scale(s, n, out);
    measure_scale_motion(s, s.scale_reference, out);
    for (int n : s.scale_counts) measure_scale_motion(s, n, out);
    return out;
}

std::optional<double> parse_scale_line(const std::string& line, const std::string& word) {
    std::istringstream in(line);
    std::string first, more;
    double ms = 0;
    if (!(in >> first) || first != word || !(in >> ms) || (in >> more) || ms < 0)
        return std::nullopt;
    return ms;
}

std::optional<double> median_per_slider(const ScaleCost& c, double ScaleRun::*figure) {
    std::vector<double> v;
    for (const ScaleRun& r : c.runs) v.push_back(r.*figure / c.n);
    return median_of(v);
}

const ScaleCost* find_scale(const PanelCosts& p, int n) {
    for (const ScaleCost& c : p.scale)
        if (c.n == n) return &c;
    return nullptr;
}

const PanelDrag* find_scale_drag(const PanelCosts& p, int n) {
    for (const PanelDrag& d : p.scale_drags)
        if (d.sliders == n) return &d;
    return nullptr;
}

const PanelHover* find_scale_hover(const PanelCosts& p, int n) {
    for (const PanelHover& h : p.scale_hovers)
        if (h.sliders == n) return &h;
    return nullptr;
}

std::optional<double> median_rss_kb(const CountCost& c) {
    return median_over(c, [](const CostRun& r) { return static_cast<double>(r.rss_kb); });
}

std::optional<double> median_frames_ms(const CountCost& c) {
    return median_over(c, [](const CostRun& r) { return r.frames_ms; });
}

const CountCost* find_cost(const PanelCosts& p, int n, bool panel) {
    for (const CountCost& c : p.costs)
        if (c.n == n && c.panel == panel) return &c;
    return nullptr;
}

std::optional<double> server_kb_per_slider(const PanelCosts& p, bool panel, int n) {
    const CountCost* one = find_cost(p, 1, panel);
    const CountCost* many = find_cost(p, n, panel);
    if (!one || !many || n <= 1) return std::nullopt;
    auto growth = [](const CostRun& r) { return static_cast<double>(r.server_growth_kb); };
    const auto a = median_over(*one, growth);
    const auto b = median_over(*many, growth);
    if (!a || !b) return std::nullopt;
    return (*b - *a) / (n - 1);
}

}  // namespace bench
