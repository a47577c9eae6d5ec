// SPDX-License-Identifier: MIT
#include "rounds.h"

#include <algorithm>
#include <map>
#include <thread>

namespace bench {

using namespace std::chrono_literals;

namespace {

// Counted from the spawn, since wait_first_frame adds it to spawned_. The problem text in
// measure_startup spells out the same 30 s, so the two change together.
constexpr Millis kStartTimeout = 30s;

// Each click yields up to two independent figures. One that times out is reported and left out, so
// the two lists can differ in length and their entries need not pair up by index.
void measure_clicks(Session& s, const Settings& settings, RoundResult& r) {
    for (int i = 0; i < settings.clicks; ++i) {
        const auto k = s.knob();
        if (!k) {
            r.problems.push_back("click: no knob on the screen");
            return;
        }
        // Beside the knob, on the side with more room, well clear of its box.
        const int target = *k > s.slider_.width / 2 ? *k - 100 : *k + 100;
        // On a slider 600 wide with the knob at 300, the knob is not past the middle, so the press
        // goes to 400; at 301 it would go to 201.
        s.x_.move_pointer(s.knob_x(target), s.mid_y());
        s.settle(150ms);
        // Taken once things are quiet and before the press, so that only lines from this press on
        // can answer for it.
        const std::size_t from = s.feed_->size();
        const auto pressed = Clock::now();
        fake_button(s.x_, 1, true);
        flush(s.x_);
        std::optional<double> line_ms, screen_ms;
        // Both answers are sought in one loop, the line with a zero wait so that it does not hold
        // up the screen check. The line carries its own time stamp and owes nothing to the
        // polling; the screen figure is the time the changed knob was read.
        while ((!line_ms || !screen_ms) && Clock::now() - pressed < 5s) {
            if (!line_ms) {
                if (auto i_line = s.feed_->wait_slider_line(from, 0ms))
                    line_ms = ms_between(pressed, s.feed_->at(*i_line).at);
            }
            if (!screen_ms) {
                auto now_k = s.knob();
                // Any move away from the old place counts, not arrival at the target.
                if (now_k && *now_k != *k) screen_ms = ms_between(pressed, Clock::now());
            }
            std::this_thread::sleep_for(kPollGap);
        }
        // Released even when an answer timed out, or the button would still be down at the next
        // press.
        fake_button(s.x_, 1, false);
        s.x_.sync();
        if (!line_ms) r.problems.push_back("click: no report line within 5 s");
        if (!screen_ms) r.problems.push_back("click: knob did not move on the screen within 5 s");
        if (line_ms) r.click_line_ms.push_back(*line_ms);
        if (screen_ms) r.click_screen_ms.push_back(*screen_ms);
        // The press's first auto-repeat timer fires at 500 ms even after the
        // release; let it pass so that it cannot act on the next press.
        std::this_thread::sleep_until(pressed + 600ms);
        s.settle(100ms);
    }
}

// `events` motions along the sweep from `knob`, the button already down;
// where the last one went. With no pace they go out as fast as XTest takes them.
int send_motions(Session& s, int knob, int events, Millis pace, DragResult& d) {
    int p = knob, direction = 1;
    const auto start = Clock::now();
    for (int i = 0; i < events; ++i) {
        // Each motion is due at a fixed offset from the start, so delays do not add up: at a pace
        // of 5 ms the tenth step after the first is due at 50 ms, however late the ones before it
        // went out.
        if (i > 0 && pace.count() > 0) std::this_thread::sleep_until(start + pace * i);
        // sweep also updates direction, which must therefore outlive the loop body. With the high
        // end at 480, 478 steps to 485 and is folded back to 475, now heading down.
        p = sweep(p, direction, s.drag_low(), s.drag_high());
        fake_motion(s.x_, s.knob_x(p), s.mid_y());
        if (pace.count() > 0) {
            s.x_.sync();
        } else {
            flush(s.x_);
        }
    }
    // Closes the unpaced run, whose motions were only flushed, before send_ms is taken.
    s.x_.sync();
    d.sent = events;
    d.send_ms = ms_between(start, Clock::now());
    return p;
}

// How long after `sent` the last position showed and the last line came,
// and how many motions were reported.
void await_drag_end(Session& s, int last, std::size_t from, Clock::time_point sent,
                    const std::string& what, DragResult& d, RoundResult& r) {
    // The knob was grabbed at its centre, so it ends where the pointer ends.
    if (auto seen = s.wait_knob(last, 30s)) {
        d.screen_after_ms = ms_between(sent, *seen);
    } else {
        r.problems.push_back(what + ": the last position never reached the screen");
    }
    // One line more than the motions sent, because the press reports a line too: 2000 motions make
    // 2001 lines.
    const std::size_t lines =
        s.feed_->wait_slider_count(from, static_cast<std::size_t>(d.sent) + 1, 5s, 60s);
    d.reached = static_cast<int>(lines) - 1;
    if (lines > 0) {
        // Walks back from the newest line past any that are not slider lines. With at least one
        // counted since `from`, the walk stops on it and at - 1 is a valid index.
        std::size_t at = s.feed_->size();
        while (at > from && !is_slider_line(s.feed_->at(at - 1).text)) --at;
        d.line_after_ms = ms_between(sent, s.feed_->at(at - 1).at);
    }
    if (d.reached != d.sent) {
        r.problems.push_back(what + ": " + std::to_string(d.sent) + " motions sent, " +
                             std::to_string(d.reached) + " reported");
    }
}

// A press on the knob, `events` motions along the sweep, and the release.
DragResult measure_drag(Session& s, int events, Millis pace, const std::string& what,
                        RoundResult& r) {
    // Returned as it stands when there is no knob: zero counts, and -1 for both delays.
    DragResult d;
    const auto k = s.knob();
    if (!k) {
        r.problems.push_back(what + ": no knob on the screen");
        return d;
    }
    s.x_.move_pointer(s.knob_x(*k), s.mid_y());
    s.settle(150ms);
    // The baselines come after the pointer has settled on the knob, so that journey is not charged
    // to the drag; the press is.
    const Counts c0 = s.counters_.read();
    const ProcSample p0 = s.proc();
    const std::size_t from = s.feed_->size();
    fake_button(s.x_, 1, true);
    s.x_.sync();
    const int last = send_motions(s, *k, events, pace, d);
    await_drag_end(s, last, from, Clock::now(), what, d, r);
    // Work still trailing the last motion has to end before the second readings, and these come
    // before the release, which stays out of the differences.
    s.settle(200ms);
    const Counts c1 = s.counters_.read();
    const ProcSample p1 = s.proc();
    fake_button(s.x_, 1, false);
    s.x_.sync();
    s.settle(150ms);

    d.counts = c1 - c0;
    d.delivered = static_cast<int>(d.counts.motion_events);
    // Without the shim the counts say nothing about delivery, so a mismatch is reported only when
    // it is attached.
    if (s.counters_.attached() && d.delivered != events) {
        r.problems.push_back(what + ": " + std::to_string(events) + " motions sent, " +
                             std::to_string(d.delivered) + " reached the program");
    }
    d.cpu_stat_ms = p1.cpu_stat_ms - p0.cpu_stat_ms;
    d.cpu_sched_ms = p1.cpu_sched_ms - p0.cpu_sched_ms;
    return d;
}

void measure_hover(Session& s, const Settings& settings, RoundResult& r) {
    // Start over the scene, where neither program listens to passive motion.
    s.x_.move_pointer(s.window_.x + s.window_.width / 2, s.window_.y + s.window_.height / 2);
    s.settle(200ms);
    const Counts c0 = s.counters_.read();
    const ProcSample p0 = s.proc();
    // The sweep keeps five pixels clear of either end: on a slider 600 wide, with pixels 0 to 599,
    // it runs from 5 to 594.
    int p = 5, direction = 1;
    const auto start = Clock::now();
    for (int i = 0; i < settings.hover_moves; ++i) {
        if (i > 0) std::this_thread::sleep_until(start + settings.pace * i);
        p = sweep(p, direction, 5, s.slider_.width - 6);
        fake_motion(s.x_, s.knob_x(p), s.mid_y());
        s.x_.sync();
    }
    s.settle(200ms);
    const Counts c1 = s.counters_.read();
    const ProcSample p1 = s.proc();
    r.hover_moves = settings.hover_moves;
    r.hover_counts = c1 - c0;
    r.hover_cpu_stat_ms = p1.cpu_stat_ms - p0.cpu_stat_ms;
    r.hover_cpu_sched_ms = p1.cpu_sched_ms - p0.cpu_sched_ms;
}

void measure_idle(Session& s, const Settings& settings, RoundResult& r) {
    const Counts c0 = s.counters_.read();
    const ProcSample p0 = s.proc();
    const auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(settings.idle_s));
    const Counts c1 = s.counters_.read();
    const ProcSample p1 = s.proc();
    // The span as it really passed, since a sleep may overrun the time asked for.
    r.idle_s = std::chrono::duration<double>(Clock::now() - start).count();
    r.idle_counts = c1 - c0;
    r.idle_cpu_stat_ms = p1.cpu_stat_ms - p0.cpu_stat_ms;
    r.idle_cpu_sched_ms = p1.cpu_sched_ms - p0.cpu_sched_ms;
    r.idle_switches = p1.voluntary_switches - p0.voluntary_switches;
}

// Mappings whose resident size differs from `before` to `after`, in kB.
std::vector<std::pair<std::string, long>> mapping_changes(const std::map<std::string, long>& before,
                                                          std::map<std::string, long> after) {
    std::vector<std::pair<std::string, long>> out;
    // `after` is a copy so that vanished names can be added to it; names already there keep their
    // size. From {a: 40, b: 12} to {a: 52, c: 8} the result is a +12, b -12, c +8.
    for (const auto& [name, kb] : before) after.try_emplace(name, 0);  // gone: 0 kB
    for (const auto& [name, kb] : after) {
        const auto was = before.find(name);
        const long change = kb - (was == before.end() ? 0 : was->second);
        if (change != 0) out.emplace_back(name, change);
    }
    return out;
}

// The first frame, and when the shim saw the program load and swap first.
bool measure_startup(Session& s, RoundResult& r) {
    // Also comes back empty, before the timeout, when the program dies. No start-up figure is
    // added then, and the caller must not go on to measure.
    auto startup = s.wait_first_frame(kStartTimeout);
    if (!startup) {
        r.problems.push_back("no complete first frame within 30 s" +
                             std::string(s.app_->alive() ? "" : " (the program died)"));
        return false;
    }
    r.startup_ms.push_back(*startup);
    const StartupMarks m = s.counters_.startup();
    // A mark the shim did not record is skipped, so these lists can be shorter than startup_ms.
    if (m.loaded) r.loaded_ms.push_back(ms_between(s.spawned_, *m.loaded));
    if (m.first_scene_swap)
        r.first_scene_swap_ms.push_back(ms_between(s.spawned_, *m.first_scene_swap));
    if (m.first_slider_swap)
        r.first_slider_swap_ms.push_back(ms_between(s.spawned_, *m.first_slider_swap));
    if (s.viewable_) r.viewable_ms.push_back(ms_between(s.spawned_, *s.viewable_));
    if (s.last_incomplete_)
        r.last_incomplete_ms.push_back(ms_between(s.spawned_, *s.last_incomplete_));
    // Files the swaps by their place in the start-up, not by start-up: swaps at 10 and 20 ms, then
    // a start-up with one at 11 ms, give {10, 11} and {20}.
    auto keep = [&](const std::vector<Clock::time_point>& swaps,
                    std::vector<std::vector<double>>& to) {
        for (std::size_t k = 0; k < swaps.size(); ++k) {
            if (to.size() <= k) to.resize(k + 1);
            to[k].push_back(ms_between(s.spawned_, swaps[k]));
        }
    };
    keep(m.scene_swaps, r.scene_swap_ms);
    keep(m.slider_swaps, r.slider_swap_ms);
    r.grab_ms.insert(r.grab_ms.end(), s.grab_ms_.begin(), s.grab_ms_.end());
    return true;
}

}  // namespace

void run_startup(const Subject& subject, const Settings& settings, RoundResult& r) {
    try {
        Session s(subject, settings.shim);
        // The result can be dropped: a failure has already been noted in r.
        measure_startup(s, r);
    } catch (const std::exception& e) {
        r.problems.push_back(std::string("error: ") + e.what());
    }
}

void run_round(const Subject& subject, const Settings& settings, RoundResult& r) {
    try {
        Session s(subject, settings.shim);
        if (!measure_startup(s, r)) return;
        if (!s.find_slider()) {
            r.problems.push_back("no slider window");
            return;
        }
        // Not fatal: the times from the screen and from the report lines do not need the shim.
        if (!s.counters_.attached()) r.problems.push_back("the counting shim is not loaded");
        s.settle(300ms);
        r.mem_start = s.proc();
        // Read alongside mem_start, before anything is exercised. The clicks run before the second
        // reading, so mem_changes includes what they added.
        const auto maps_start = rss_by_mapping(s.app_->pid());

        measure_idle(s, settings, r);
        measure_clicks(s, settings, r);
        // A pace of zero makes send_motions send without waiting between events.
        r.flood = measure_drag(s, settings.drag_events, Millis(0), "fast drag", r);
        r.mem_drag = s.proc();
        r.mem_changes = mapping_changes(maps_start, rss_by_mapping(s.app_->pid()));
        r.paced = measure_drag(s, settings.drag_events, settings.pace, "paced drag", r);
        r.mem_second_drag = s.proc();
        // Run for the memory sample after it; its figures are dropped, though its problems still
        // land in r. A quarter of 2000 is 500 motions, and the max keeps at least one when
        // drag_events is below 4.
        measure_drag(s, std::max(settings.drag_events / 4, 1), settings.pace, "repeated paced drag",
                     r);
        r.mem_repeat = s.proc();
        measure_hover(s, settings, r);

        if (!s.app_->alive()) {
            r.problems.push_back("the program died: " +
                                 e2e::describe_wait_status(*s.app_->exit_status()));
        }
    } catch (const std::exception& e) {
        // Figures gathered before the exception stay in r beside the problem.
        r.problems.push_back(std::string("error: ") + e.what());
    }
}

}  // namespace bench
