// SPDX-License-Identifier: MIT
// tarsel-snap: run a program on a private Xvfb, wait for its first real frame,
// save the window as PNG and print what the program wrote to stdout.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "harness.h"

using namespace std::chrono_literals;

namespace {

constexpr int kStripHeight = 20;  // slider strip above the scene

int usage() {
    std::cerr << "usage: tarsel-snap [--timeout SECONDS] PROGRAM OUT.png [PROGRAM-ARGS...]\n";
    return 2;
}

// Unpainted windows read back black on our Xvfb (-br), so a mostly non-black
// scene means the program has drawn.
bool scene_drawn(const e2e::Image& img) {
    e2e::Rect scene{0, kStripHeight, img.width, img.height - kStripHeight};
    if (scene.empty()) scene = img.bounds();
    long total = long(scene.width) * scene.height;
    if (total <= 0) return false;
    long lit = img.count(scene, [](e2e::Rgb c) { return !(c == e2e::kBlack); });
    return lit * 2 > total;
}

}  // namespace

int main(int argc, char** argv) {
    auto timeout = e2e::Millis(20000);
    int i = 1;
    if (i < argc && std::string(argv[i]) == "--timeout") {
        if (i + 1 >= argc) return usage();
        timeout = e2e::Millis(long(std::atof(argv[i + 1]) * 1000));
        i += 2;
    }
    if (argc - i < 2) return usage();
    const std::string program = argv[i], out_path = argv[i + 1];
    e2e::Process::Options opts;
    for (int k = i + 2; k < argc; ++k) opts.args.push_back(argv[k]);

    try {
        e2e::Xvfb xvfb;
        e2e::XSession x(xvfb.display());
        opts.env["DISPLAY"] = xvfb.display();
        e2e::Process app(program, opts);

        auto fail = [&](const std::string& why) {
            std::cerr << "tarsel-snap: " << why << "\n" << app.report() << "\n";
            return 1;
        };

        const auto deadline = e2e::Clock::now() + timeout;
        auto left = [&] {
            return std::max(e2e::Millis(0),
                            std::chrono::duration_cast<e2e::Millis>(deadline - e2e::Clock::now()));
        };

        std::optional<e2e::WindowId> win;
        e2e::poll_until([&] { return !app.alive() || (win = x.wait_for_window("Tarsel", 0ms)); },
                        left());
        if (!win) return fail(app.alive() ? "no window named \"Tarsel\" appeared" : "program died");

        std::optional<e2e::Image> drawn;
        e2e::poll_until(
            [&] {
                if (!app.alive()) return true;
                auto img = x.grab(*win);
                if (img && scene_drawn(*img)) drawn = std::move(img);
                return drawn.has_value();
            },
            left(), 30ms);
        if (!app.alive()) return fail("program died before its first frame");
        if (!drawn) return fail("window never showed a drawn frame");

        // A frame may still be on its way (first frame at the old size, say):
        // wait until two grabs agree; if the program animates, keep the last one.
        bool stable = e2e::poll_until(
            [&] {
                auto img = x.grab(*win);
                if (!img || !scene_drawn(*img)) return false;
                bool same = *img == *drawn;
                drawn = std::move(img);
                return same;
            },
            std::min(e2e::Millis(2000), left()), 50ms);
        if (!stable) std::cerr << "tarsel-snap: frame kept changing; saved the last one\n";

        e2e::save_png(*drawn, out_path);
        app.terminate();
        app.drain(200ms);
        for (const auto& line : app.lines()) std::cout << line << "\n";
        std::cerr << "tarsel-snap: saved " << drawn->width << "x" << drawn->height << " to "
                  << out_path << "\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "tarsel-snap: " << e.what() << "\n";
        return 1;
    }
}
