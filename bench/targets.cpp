// SPDX-License-Identifier: MIT
#include "targets.h"

#include <algorithm>
#include <climits>
#include <optional>

#include "figures.h"

namespace bench {

namespace {

// Reduces the measured rounds to worst values or medians and tests each against a limit, building
// one list of verdicts. `verdicts` at the end creates the list and hands it to the groups in turn:
// idle, redraws, latency, comparison, memory; that call order is the order of the entries. Only
// the comparison group reads the plain program's rounds, and the others judge `t` alone. In the
// latency, comparison and memory groups a missing figure becomes a failed entry, except for the
// two targets marked (extra), which are then left out.
class Verdicts {
public:
    void add(std::string target, std::string measured, bool pass) {
        list.push_back({std::move(target), std::move(measured), pass});
    }
    void not_measured(const std::string& target) { add(target, "not measured", false); }

    std::vector<Verdict> list;
};

// Each maximum is taken on its own, so the three figures shown may come from different rounds.
// Scene and slider swaps are added within a round first: rounds with 1 + 0 and 0 + 2 swaps give 2.
void idle_target(Verdicts& v, const std::vector<RoundResult>& t, const Settings& s) {
    std::uint64_t redraws = 0, timers = 0;
    double cpu = 0;
    for (const auto& r : t) {
        redraws = std::max(redraws, r.idle_counts.scene_swaps + r.idle_counts.slider_swaps);
        timers = std::max(timers, r.idle_counts.timers_fired);
        cpu = std::max(cpu, r.idle_cpu_sched_ms);
    }
    const std::string target =
        "idle " + number(s.idle_s, 0) + " s: 0 redraws, 0 timer firings, CPU < 1 ms (worst round)";
    // Without rounds the maxima are still 0 and would pass, so this check has to come before the
    // verdict.
    if (t.empty()) {
        v.not_measured(target);
        return;
    }
    v.add(target,
          std::to_string(redraws) + " redraws, " + std::to_string(timers) + " timer firings, " +
              number(cpu, 3) + " ms",
          redraws == 0 && timers == 0 && cpu < 1.0);
}

// Gathers over both drags and the hover of every round: the worst figures only grow, and
// `coalesced` can only turn false.
struct RedrawFindings {
    double worst_scene = 0, worst_slider = 0;  // redraws per event
    bool coalesced = true;
};

void add_drag(RedrawFindings& f, const RoundResult& r, const DragResult& d) {
    // The press redraws too.
    const auto events = static_cast<std::uint64_t>(std::max(d.reached, 0)) + 1;
    // With 300 motions reached there are 301 events, so 301 swaps give exactly 1.0, which is still
    // within the target. The clamp and the + 1 above keep the divisor at 1 or more, even if
    // nothing was reached.
    f.worst_scene = std::max(
        f.worst_scene, static_cast<double>(d.counts.scene_swaps) / static_cast<double>(events));
    f.worst_slider = std::max(
        f.worst_slider, static_cast<double>(d.counts.slider_swaps) / static_cast<double>(events));
    // Events faster than the two frames they ask for must share frames.
    const double interval = d.send_ms / std::max(d.sent, 1);
    const double frames = program_frame(r);
    // Judged only if a frame time is known and the mean sending interval is shorter. For 300
    // events sent over 600 ms the interval is 2 ms; if the frame time is 5 ms, as many swaps as
    // events in either window clears the flag, while one swap fewer in both keeps it.
    if (frames > 0 && interval < frames &&
        (d.counts.scene_swaps >= events || d.counts.slider_swaps >= events))
        f.coalesced = false;
}

void add_hover(RedrawFindings& f, const RoundResult& r) {
    // Keeps a round without hover moves from dividing by zero. Hover has no press, so the moves
    // are the whole event count.
    if (r.hover_moves <= 0) return;
    f.worst_slider =
        std::max(f.worst_slider, static_cast<double>(r.hover_counts.slider_swaps) / r.hover_moves);
    f.worst_scene =
        std::max(f.worst_scene, static_cast<double>(r.hover_counts.scene_swaps) / r.hover_moves);
}

void redraw_target(Verdicts& v, const std::vector<RoundResult>& t) {
    RedrawFindings f;
    for (const auto& r : t) {
        add_drag(f, r, r.flood);
        add_drag(f, r, r.paced);
        add_hover(f, r);
    }
    // An empty `t` leaves the worst figures at 0 and `coalesced` true; only the emptiness test
    // makes that a miss.
    const bool within = !t.empty() && f.worst_scene <= 1.0 && f.worst_slider <= 1.0;
    v.add(
        "at most 1 scene and 1 slider redraw per event (drags, hover); fewer when events come "
        "faster than frames",
        "worst " + number(f.worst_scene, 3) + " scene, " + number(f.worst_slider, 3) +
            " slider redraws per event; " + (f.coalesced ? "coalesced" : "NOT coalesced"),
        within && f.coalesced);
}

void latency_targets(Verdicts& v, const std::vector<RoundResult>& t) {
    // Click samples of all rounds go into one pool before the median, so a round with more clicks
    // weighs more. The frame time is one figure per round, and its median is over rounds.
    const auto line = median_of(pooled(t, &RoundResult::click_line_ms));
    const auto screen = median_of(pooled(t, &RoundResult::click_screen_ms));
    const auto frame = median(t, [](const RoundResult& r) { return positive(program_frame(r)); });
    if (line) {
        v.add("click → report line, median < 5 ms", number(*line, 2) + " ms", *line < 5.0);
    } else {
        v.not_measured("click → report line, median < 5 ms");
    }
    // The limit comes from the same rounds, not from a fixed time: a median frame of 8 ms gives 16
    // ms, and exactly 16 ms misses. Without a frame time there is no limit to test against.
    if (screen && frame) {
        v.add(
            "click → knob on the screen, median < 2 frames (a frame: one scene and one slider "
            "redraw)",
            number(*screen, 2) + " ms vs 2 × " + number(*frame, 2) + " ms", *screen < 2 * *frame);
    } else {
        v.not_measured("click → knob on the screen < 2 frames");
    }
    const auto paced_screen =
        median(t, [](const RoundResult& r) { return positive(r.paced.screen_after_ms); });
    // No else branch: if either figure is missing, this extra target adds no entry.
    if (paced_screen && frame) {
        v.add(
            "(extra) paced drag: last position on the screen, median < 2 frames after the last "
            "motion",
            number(*paced_screen, 2) + " ms vs 2 × " + number(*frame, 2) + " ms",
            *paced_screen < 2 * *frame);
    }
}

// `slack` is in `unit` and is printed with the same `decimals` as the figures: 0.2 with 2 decimals
// reads "+0.20 ms". Both medians must exist; with just one, the entry is "not measured".
void compare(Verdicts& v, const std::string& what, std::optional<double> ours,
             std::optional<double> theirs, double slack, int decimals, const std::string& unit) {
    const std::string target = what + " no worse than the plain program (≤ max(+10 %, +" +
                               number(slack, decimals) + " " + unit + "))";
    if (!ours || !theirs) {
        v.not_measured(target);
        return;
    }
    v.add(target, number(*ours, decimals) + " vs " + number(*theirs, decimals) + " " + unit,
          no_worse(*ours, *theirs, slack));
}

void comparison_targets(Verdicts& v, const std::vector<RoundResult>& t,
                        const std::vector<RoundResult>& p) {
    compare(v, "start-up, median", median_of(pooled(t, &RoundResult::startup_ms)),
            median_of(pooled(p, &RoundResult::startup_ms)), 5, 1, "ms");
    // The CPU time is divided by the motions reached within each round, and the median is then
    // taken over those quotients, so one disturbed round hardly moves the result.
    const Pick paced_cpu = [](const RoundResult& r) {
        return per(r.paced.cpu_sched_ms, r.paced.reached);
    };
    const Pick flood_cpu = [](const RoundResult& r) {
        return per(r.flood.cpu_sched_ms, r.flood.reached);
    };
    compare(v, "CPU per drag motion, paced drag, median", median(t, paced_cpu),
            median(p, paced_cpu), 0.05, 3, "ms");
    compare(v, "CPU per drag motion, fast drag, median", median(t, flood_cpu), median(p, flood_cpu),
            0.05, 3, "ms");
    compare(v, "click → report line, median", median_of(pooled(t, &RoundResult::click_line_ms)),
            median_of(pooled(p, &RoundResult::click_line_ms)), 0.2, 2, "ms");
}

// Hover draws only where the knob's light changes; the moves between cost
// about what the plain program's do.
void hover_target(Verdicts& v, const std::vector<RoundResult>& t,
                  const std::vector<RoundResult>& p) {
    const Pick cpu = [](const RoundResult& r) { return positive(r.hover_cpu_sched_ms); };
    const std::string target = "hover CPU, median within twice the plain program's";
    const auto ours = median(t, cpu), theirs = median(p, cpu);
    if (!ours || !theirs) {
        v.not_measured(target);
        return;
    }
    v.add(target, number(*ours, 2) + " vs 2 × " + number(*theirs, 2) + " ms", *ours <= 2 * *theirs);
}

// The worst round's growth of VmRSS from `from` to `to`; nullopt if none has both.
std::optional<long> worst_growth(const std::vector<RoundResult>& t, ProcSample RoundResult::*from,
                                 ProcSample RoundResult::*to) {
    // LONG_MIN stands for "no usable round", since 0 and negative growth are real results: 5000 kB
    // falling to 4900 kB gives -100. A sample of 0 kB counts as absent.
    long growth = LONG_MIN;
    for (const auto& r : t)
        if ((r.*from).rss_kb > 0 && (r.*to).rss_kb > 0)
            growth = std::max(growth, (r.*to).rss_kb - (r.*from).rss_kb);
    return growth == LONG_MIN ? std::nullopt : std::optional<long>(growth);
}

void memory_targets(Verdicts& v, const std::vector<RoundResult>& t) {
    // There is no tolerance: 20000 kB growing to 20004 kB is +4 kB and a miss, while shrinking
    // passes.
    if (auto g = worst_growth(t, &RoundResult::mem_start, &RoundResult::mem_drag)) {
        v.add("VmRSS: no growth from after start-up to after the drag (worst round)",
              std::to_string(*g) + " kB", *g <= 0);
    } else {
        v.not_measured("VmRSS: no growth from after start-up to after the drag");
    }
    if (auto g = worst_growth(t, &RoundResult::mem_second_drag, &RoundResult::mem_repeat)) {
        v.add("(extra) VmRSS: no growth over a repeated paced drag, once warm (worst round)",
              std::to_string(*g) + " kB", *g <= 0);
    }
}

// What a figure of `many` adds over `one`, both medians; nullopt unless both ran.
std::optional<double> added(const CountCost* one, const CountCost* many,
                            std::optional<double> (*median)(const CountCost&)) {
    if (!one || !many) return std::nullopt;
    const std::optional<double> a = median(*one), b = median(*many);
    if (!a || !b) return std::nullopt;
    return *b - *a;
}

// What `n` sliders in a panel add over a panel holding one.
void panel_growth_targets(Verdicts& v, const PanelCosts& p, int n) {
    const std::string more = std::to_string(n) + " sliders in a panel add over a panel of 1";
    const CountCost* one = find_cost(p, 1, true);
    const CountCost* many = find_cost(p, n, true);
    if (const auto kb = added(one, many, median_rss_kb)) {
        v.add(more + ": ≤ 1 MiB resident (medians)", number(*kb, 0) + " kB", *kb <= 1024);
    } else {
        v.not_measured(more + ": ≤ 1 MiB resident");
    }
    if (const auto ms = added(one, many, median_frames_ms)) {
        v.add(more + ": ≤ 10 ms from creation to the first frame (medians)", number(*ms, 1) + " ms",
              *ms <= 10);
    } else {
        v.not_measured(more + ": ≤ 10 ms to the first frame");
    }
}

void panel_drag_target(Verdicts& v, const PanelCosts& p) {
    const std::string target = "CPU per drag motion in a panel of " +
                               std::to_string(p.drag_panel ? p.drag_panel->sliders : 0) +
                               " ≤ 2 × a lone slider window";
    if (!p.drag_panel || !p.drag_window || p.drag_panel->reached <= 0 ||
        p.drag_window->reached <= 0) {
        v.not_measured(target);
        return;
    }
    const double panel = p.drag_panel->cpu_sched_ms / p.drag_panel->reached;
    const double window = p.drag_window->cpu_sched_ms / p.drag_window->reached;
    v.add(target, number(panel, 3) + " vs " + number(window, 3) + " ms", panel <= 2 * window);
}

// Only what changed reaches the screen: the X server's work per motion is
// about the slider's area, whatever the panel's.
void panel_server_target(Verdicts& v, const PanelCosts& p, const PanelSettings& s) {
    const std::string target =
        "X server CPU per drag motion in a " + std::to_string(s.server_width) + " x " +
        std::to_string(s.server_height) + " panel ≤ 1.3 × a slider window of the slider's size";
    if (!p.server_panel || !p.server_window || p.server_panel->reached <= 0 ||
        p.server_window->reached <= 0) {
        v.not_measured(target);
        return;
    }
    const double panel = p.server_panel->server_ms / p.server_panel->reached;
    const double window = p.server_window->server_ms / p.server_window->reached;
    v.add(target, number(panel, 3) + " vs " + number(window, 3) + " ms", panel <= 1.3 * window);
}

void panel_idle_target(Verdicts& v, const PanelCosts& p, const PanelSettings& s) {
    const std::string target = "idle panel of " + std::to_string(s.drag_in) + ", " +
                               number(s.idle_s, 0) + " s: 0 redraws, 0 timer firings, CPU < 1 ms";
    if (!p.idle) {
        v.not_measured(target);
        return;
    }
    const Counts& c = p.idle->counts;
    const std::uint64_t redraws = c.scene_swaps + c.slider_swaps;
    v.add(target,
          std::to_string(redraws) + " redraws, " + std::to_string(c.timers_fired) +
              " timer firings, " + number(p.idle->cpu_sched_ms, 3) + " ms",
          redraws == 0 && c.timers_fired == 0 && p.idle->cpu_sched_ms < 1.0);
}

// Work on a whole panel grows linearly: per slider at the largest count
// within 1.5 times the same at the smallest.
void scale_linear_targets(Verdicts& v, const PanelCosts& p, const PanelSettings& s) {
    if (s.scale_counts.size() < 2) return;
    const int low = s.scale_counts.front(), high = s.scale_counts.back();
    const ScaleCost* a = find_scale(p, low);
    const ScaleCost* b = find_scale(p, high);
    const std::pair<const char*, double ScaleRun::*> figures[] = {
        {"creating", &ScaleRun::create_ms},
        {"setting every value", &ScaleRun::set_ms},
        {"destroying one by one", &ScaleRun::destroy_ms}};
    for (const auto& [what, figure] : figures) {
        const std::string target = std::string(what) + " in one panel, per slider: at " +
                                   std::to_string(high) + " ≤ 1.5 × at " + std::to_string(low) +
                                   " (medians, main thread CPU)";
        const std::optional<double> x = a ? median_per_slider(*a, figure) : std::nullopt;
        const std::optional<double> y = b ? median_per_slider(*b, figure) : std::nullopt;
        if (!x.has_value() || !y.has_value()) {
            v.not_measured(target);
            continue;
        }
        const double small = x.value() * 1000, large = y.value() * 1000;
        v.add(target, number(large, 3) + " vs " + number(small, 3) + " µs", large <= 1.5 * small);
    }
}

// A motion in a panel of the largest count costs what it costs in the
// reference panel, as many in view.
void scale_motion_targets(Verdicts& v, const PanelCosts& p, const PanelSettings& s) {
    if (s.scale_counts.empty()) return;
    const int high = s.scale_counts.back(), low = s.scale_reference;
    const std::string in = " in a panel of " + std::to_string(high) + " with " +
                           std::to_string(low) + " in view ≤ 1.2 × in a panel of " +
                           std::to_string(low);
    const PanelDrag* da = find_scale_drag(p, low);
    const PanelDrag* db = find_scale_drag(p, high);
    if (da && db && da->reached > 0 && db->reached > 0) {
        const double x = da->cpu_sched_ms / da->reached, y = db->cpu_sched_ms / db->reached;
        v.add("CPU per drag motion" + in, number(y, 3) + " vs " + number(x, 3) + " ms",
              y <= 1.2 * x);
    } else {
        v.not_measured("CPU per drag motion" + in);
    }
    const PanelHover* ha = find_scale_hover(p, low);
    const PanelHover* hb = find_scale_hover(p, high);
    if (ha && hb && ha->moves > 0 && hb->moves > 0) {
        const double x = ha->cpu_sched_ms / ha->moves, y = hb->cpu_sched_ms / hb->moves;
        v.add("CPU per hover move" + in, number(y, 3) + " vs " + number(x, 3) + " ms",
              y <= 1.2 * x);
    } else {
        v.not_measured("CPU per hover move" + in);
    }
}

// Text costs the renderer nothing per slider: a panel with text on every
// slider against the same without.
void panel_text_target(Verdicts& v, const PanelCosts& p, const PanelSettings& s) {
    const std::string target = std::to_string(s.text_in) +
                               " sliders in a panel with text on every one: ≤ 2 MiB resident "
                               "over the same without text (medians)";
    const auto without = p.text_without ? median_rss_kb(*p.text_without) : std::nullopt;
    const auto with = p.text_with ? median_rss_kb(*p.text_with) : std::nullopt;
    if (!without || !with) {
        v.not_measured(target);
        return;
    }
    const double kb = *with - *without;
    v.add(target, number(kb, 0) + " kB", kb <= 2048);
}

}  // namespace

std::vector<Verdict> panel_verdicts(const PanelCosts& p, const PanelSettings& s) {
    Verdicts v;
    panel_growth_targets(v, p, 100);
    panel_drag_target(v, p);
    panel_server_target(v, p, s);
    panel_idle_target(v, p, s);
    scale_linear_targets(v, p, s);
    scale_motion_targets(v, p, s);
    panel_text_target(v, p, s);
    return v.list;
}

bool no_worse(double ours, double theirs, double slack) {
    // The slack decides for small figures and the 10 % for large ones. With a slack of 5, 20
    // allows max(22, 25) = 25 and 100 allows max(110, 105) = 110. Reaching the limit still passes.
    return ours <= std::max(theirs * 1.10, theirs + slack);
}

std::vector<Verdict> verdicts(const std::vector<RoundResult>& t, const std::vector<RoundResult>& p,
                              const Settings& s) {
    Verdicts v;
    idle_target(v, t, s);
    redraw_target(v, t);
    latency_targets(v, t);
    comparison_targets(v, t, p);
    hover_target(v, t, p);
    memory_targets(v, t);
    return v.list;
}

}  // namespace bench
