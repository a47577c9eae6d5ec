// SPDX-License-Identifier: MIT
// tarsel-bench: measures the real tarsel, and a plain GLUT slider program for
// comparison, each on a private Xvfb, and prints a Markdown table.
//
//   tarsel-bench [--rounds N] [--startups N] [--short] [--callgrind | --no-callgrind]
//                [--out FILE] [--tarsel BIN] [--plain BIN] [--shim LIB]
//                [--no-panels] [--many BIN]
//
// Exit status 1 only when the benchmark could not do its job (a program died,
// a frame never came, report lines went missing); timing figures and the
// targets never fail it.
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "figures.h"
#include "machine.h"
#include "report.h"

using namespace bench;
using namespace std::chrono_literals;

namespace {

struct Options : Setup {
    int callgrind = -1;  // -1: unless --short
    int callgrind_events = 100;
    std::string out = "bench-results.md";
};

[[noreturn]] void usage(int status) {
    std::cerr << "usage: tarsel-bench [--rounds N] [--startups N] [--short]\n"
                 "                    [--callgrind | --no-callgrind]\n"
                 "                    [--out FILE] [--tarsel BIN] [--plain BIN] [--shim LIB]\n"
                 "                    [--no-panels] [--many BIN]\n";
    std::exit(status);
}

Options parse(int argc, char** argv) {
    Options o;
    o.tarsel = {"tarsel", TARSEL_BIN_DEFAULT, "Tarsel"};
    o.plain = {"plain GLUT", PLAIN_BIN_DEFAULT, "Plain slider"};
    o.settings.shim = SHIM_DEFAULT;
    o.panel.client = MANY_SLIDERS_DEFAULT;
    int rounds = -1, startups = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) usage(2);
            return argv[++i];
        };
        if (a == "--rounds") {
            // 0 runs the callgrind part alone.
            rounds = std::atoi(value().c_str());
            if (rounds < 0) usage(2);
        } else if (a == "--startups") {
            startups = std::atoi(value().c_str());
            if (startups < 1) usage(2);
        } else if (a == "--short") {
            o.short_mode = true;
        } else if (a == "--callgrind") {
            o.callgrind = 1;
        } else if (a == "--no-callgrind") {
            o.callgrind = 0;
        } else if (a == "--out") {
            o.out = value();
        } else if (a == "--tarsel") {
            o.tarsel.path = value();
        } else if (a == "--plain") {
            o.plain.path = value();
        } else if (a == "--shim") {
            o.settings.shim = value();
        } else if (a == "--no-panels") {
            o.panels = false;
        } else if (a == "--many") {
            o.panel.client = value();
        } else if (a == "-h" || a == "--help") {
            usage(0);
        } else {
            usage(2);
        }
    }
    if (o.short_mode) {
        o.settings.rounds = 1;
        o.settings.startups = 1;
        o.settings.idle_s = 2;
        o.settings.drag_events = 300;
        o.settings.hover_moves = 100;
        o.settings.clicks = 3;
        o.callgrind_events = 20;
        // The panel of 100 that the targets ask about, and windows to 10.
        o.panel.counts = {1, 10, 100};
        o.panel.window_counts = {1, 10};
        o.panel.runs = 1;
        o.panel.drag_events = 100;
        o.panel.server_events = 100;
        o.panel.idle_s = 2;
        // The scale's ends only, once each.
        o.panel.scale_counts = {3000, 30000};
        o.panel.scale_runs = 1;
        o.panel.hover_moves = 100;
    }
    o.panel.shim = o.settings.shim;
    if (rounds >= 0) o.settings.rounds = rounds;
    if (startups > 0) o.settings.startups = startups;
    if (o.callgrind < 0) o.callgrind = o.short_mode ? 0 : 1;
    return o;
}

// One round of each program, interleaved, and in turns who goes first, so
// that a drift in the machine's load touches both alike.
void run_rounds(const Options& o, std::vector<RoundResult>& t, std::vector<RoundResult>& p) {
    for (int i = 0; i < o.settings.rounds; ++i) {
        t.emplace_back();
        p.emplace_back();
        std::vector<std::pair<const Subject*, RoundResult*>> order = {{&o.tarsel, &t.back()},
                                                                      {&o.plain, &p.back()}};
        if (i % 2) std::swap(order[0], order[1]);
        for (int k = 1; k < o.settings.startups; ++k)
            for (auto [subject, r] : order) run_startup(*subject, o.settings, *r);
        for (auto [subject, result] : order) {
            std::cerr << "round " << i + 1 << "/" << o.settings.rounds << ": " << subject->label
                      << "..." << std::flush;
            run_round(*subject, o.settings, *result);
            const auto& r = *result;
            std::cerr << " start-up "
                      << (r.startup_ms.empty() ? "—" : number(r.startup_ms.back(), 1)) << " ms"
                      << (r.problems.empty() ? ""
                                             : ", " + std::to_string(r.problems.size()) +
                                                   " problem(s): " + r.problems.front())
                      << "\n";
        }
    }
}

// The benchmark broke somewhere, rather than measured badly.
bool broken(const std::vector<RoundResult>& t, const std::vector<RoundResult>& p,
            const std::optional<CallgrindSplit>& cg, const std::optional<PanelCosts>& panels) {
    for (const auto* rounds : {&t, &p})
        for (const auto& r : *rounds)
            if (!r.problems.empty()) return true;
    if (panels && !panels->problems.empty()) return true;
    return cg && !cg->problems.empty();
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = parse(argc, argv);
    const std::string load_before = load_average();
    std::vector<RoundResult> t, p;
    run_rounds(o, t, p);
    std::optional<CallgrindSplit> cg;
    if (o.callgrind) {
        std::cerr << "callgrind: a drag of " << o.callgrind_events << " motions...\n";
        cg = run_callgrind(o.tarsel, o.callgrind_events, o.out.empty() ? "" : o.out + ".callgrind");
    }
    std::optional<PanelCosts> panels;
    if (o.panels) panels = run_panel_costs(o.panel);
    Machine m = machine(TARSEL_BUILD);
    m.emplace_back("load average (1, 5, 15 min) before / after",
                   load_before + " / " + load_average());
    const std::string md = report(o, t, p, cg, panels, m);
    std::cout << md;
    if (!o.out.empty()) {
        std::ofstream out(o.out);
        out << md;
        if (!out) std::cerr << "cannot write " << o.out << "\n";
    }
    return broken(t, p, cg, panels) ? 1 : 0;
}
