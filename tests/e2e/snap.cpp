// SPDX-License-Identifier: MIT
// tarsel-snap: run a program on a private Xvfb, wait until every window of it
// has drawn and the picture holds still, save the window as PNG and print
// what the program wrote to stdout.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>

#include "harness.h"
#include "whole_frame.h"

namespace {

// What the command line asks for, with the values used when an option is absent: 20 seconds and
// the title "Tarsel".
struct Args {
    e2e::Millis timeout{20000};
    std::string title = "Tarsel";
    std::string program, out;
    std::vector<std::string> program_args;
};

int usage() {
    std::cerr << "usage: tarsel-snap [--timeout SECONDS] [--title TITLE] PROGRAM OUT.png "
                 "[PROGRAM-ARGS...]\n";
    return 2;
}

// Options are taken in pairs until the first word that is neither of the two, so PROGRAM-ARGS may
// hold any words, even `--title`. With `--timeout 1.5 prog out.png -x`, i moves from 1 to 3, the
// timeout becomes 1500 ms and program_args holds `-x`. An option without a value, or fewer than
// two words left, gives nullopt.
std::optional<Args> parse(int argc, char** argv) {
    Args a;
    int i = 1;
    for (;;) {
        const std::string option = i < argc ? argv[i] : "";
        if (option != "--timeout" && option != "--title") break;
        if (i + 1 >= argc) return std::nullopt;
        if (option == "--timeout") {
            a.timeout = e2e::Millis(long(std::atof(argv[i + 1]) * 1000));
        } else {
            a.title = argv[i + 1];
        }
        i += 2;
    }
    if (argc - i < 2) return std::nullopt;
    a.program = argv[i];
    a.out = argv[i + 1];
    a.program_args.assign(argv + i + 2, argv + argc);
    return a;
}

int fail(const std::string& why, e2e::Process& app) {
    std::cerr << "tarsel-snap: " << why << "\n" << app.report() << "\n";
    return 1;
}

int snap(const Args& a) {
    e2e::Xvfb xvfb;
    e2e::XSession x(xvfb.display());
    e2e::Process::Options opts;
    opts.args = a.program_args;
    opts.env["DISPLAY"] = xvfb.display();
    e2e::Process app(a.program, opts);
    // One budget covers both waits: if the window takes 3 of 20 seconds to appear, about 17 are
    // left for the picture.
    const auto deadline = e2e::Clock::now() + a.timeout;

    std::optional<e2e::WindowId> win;
    // Each try looks for the window without waiting, so a program that dies ends the poll at once
    // instead of using up the timeout. `win` then stays empty.
    e2e::poll_until(
        [&] { return !app.alive() || (win = x.wait_for_window(a.title, e2e::Millis(0))); },
        a.timeout);
    if (!win)
        return fail(app.alive() ? "no window named \"" + a.title + "\" appeared" : "program died",
                    app);

    e2e::WholeFrameWait how;
    how.alive = [&] { return app.alive(); };
    // Clamped at zero because the window may turn up just as the budget runs out, which would make
    // the difference negative.
    how.timeout = std::max(e2e::Millis(0),
                           std::chrono::duration_cast<e2e::Millis>(deadline - e2e::Clock::now()));
    const e2e::WholeFrame frame = e2e::wait_for_whole_frame(x, *win, how);
    if (!frame) return fail("no whole, settled picture: " + frame.why, app);

    e2e::save_png(frame.image, a.out);
    // The picture is already saved, so the program can be stopped here. The drain afterwards
    // collects output still on its way before the lines are printed. Only the program's lines go
    // to stdout; this tool's messages go to stderr.
    app.terminate();
    app.drain(e2e::Millis(200));
    for (const auto& line : app.lines()) std::cout << line << "\n";
    std::cerr << "tarsel-snap: saved " << frame.image.width << "x" << frame.image.height << " to "
              << a.out << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const auto args = parse(argc, argv);
    if (!args) return usage();
    try {
        return snap(*args);
    } catch (const std::exception& e) {
        std::cerr << "tarsel-snap: " << e.what() << "\n";
        return 1;
    }
}
