// SPDX-License-Identifier: MIT
// A short scripted session of the real program under valgrind's memcheck on
// a private Xvfb: start, presses, a drag, hovers, a held repeat, the wheel,
// resizes, then SIGTERM. Exits 0 only if every step was answered and
// memcheck counted no error.
//
//   memcheck_session TARSEL VALGRIND SUPPRESSIONS LOG
#include <signal.h>
#include <sys/wait.h>

#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>
#include <thread>

#include "harness.h"

using namespace e2e;
using namespace std::chrono_literals;

namespace {

// Everything under memcheck is some fifty times slower.
constexpr Millis kStart = 90000ms;
constexpr Millis kStep = 20000ms;
constexpr int kLeft = 50;  // the window's place on the screen
constexpr int kTop = 50;

bool isSliderLine(const std::string& l) { return l.starts_with("We got a \"slider("); }

std::string reshapeLine(int w, int h) {
    return "We got a \"reshape(" + std::to_string(w) + ", " + std::to_string(h) + ")\" event";
}

struct Session {
    XSession& x;
    Process& app;
    WindowId main;
    int failures = 0;

    void expect(bool ok, const std::string& what) {
        std::cout << (ok ? "ok   " : "FAIL ") << what << std::endl;
        if (!ok) ++failures;
    }

    // The slider at `p` along it, in the middle across.
    void pointAt(int p) { x.move_pointer(kLeft + 10 + p, kTop + 10); }

    void pressBeside(int p, const std::string& what) {
        pointAt(p);
        x.click(1);
        expect(app.wait_for_line(isSliderLine, kStep), what);
    }

    void resize(int w, int h) {
        x.resize(main, w, h);
        expect(app.wait_for_line(reshapeLine(w, h), kStep),
               "resize to " + std::to_string(w) + "x" + std::to_string(h));
    }
};

int errorCount(const std::string& log) {
    std::ifstream in(log);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    static const std::regex summary(R"(ERROR SUMMARY: (\d+) errors)");
    int count = -1;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), summary);
         it != std::sregex_iterator(); ++it)
        count = std::stoi((*it)[1]);
    return count;
}

int run(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: " << argv[0] << " TARSEL VALGRIND SUPPRESSIONS LOG\n";
        return 2;
    }
    const std::string tarsel = argv[1], valgrind = argv[2], supp = argv[3], log = argv[4];

    Xvfb xvfb;
    XSession x(xvfb.display());
    Process::Options opts;
    opts.env["DISPLAY"] = xvfb.display();
    // The software rasteriser without a JIT: llvmpipe's compiler under
    // memcheck would take minutes.
    opts.env["LIBGL_ALWAYS_SOFTWARE"] = "1";
    opts.env["GALLIUM_DRIVER"] = "softpipe";
    opts.args = {"--tool=memcheck",
                 "--error-exitcode=99",
                 "--track-origins=yes",
                 "--leak-check=full",
                 "--show-leak-kinds=definite,indirect,possible",
                 "--errors-for-leak-kinds=definite,indirect,possible",
                 "--num-callers=40",
                 "--suppressions=" + supp,
                 "--log-file=" + log,
                 tarsel};
    Process app(valgrind, opts);

    auto window = x.wait_for_window("Tarsel", kStart);
    if (!window) {
        std::cerr << "no window\n" << app.report() << "\n";
        return 1;
    }
    Session s{x, app, *window};
    s.expect(app.wait_for_line(reshapeLine(600, 620), kStart), "first reshape");
    // Input reaches the slider once it is mapped and the scene is drawn.
    s.expect(poll_until(
                 [&] {
                     auto kids = x.children(*window);
                     if (kids.size() != 1 || !x.viewable(kids[0])) return false;
                     auto img = x.grab(*window);
                     return img && img->any({0, 20, img->width, img->height - 20}, is_colour(kRed));
                 },
                 kStart),
             "slider mapped and scene drawn");

    // Hovers on and off the knob (at 288 of 580), then a page each way.
    s.pointAt(287);
    s.pointAt(400);
    s.pressBeside(579, "press beside, up");
    s.pressBeside(1, "press beside, down");

    // A drag: press on the knob, move, release.
    s.pointAt(287);
    x.press(1);
    s.expect(app.wait_for_line(isSliderLine, kStep), "press on the knob");
    for (int p : {300, 330, 380, 200}) {
        s.pointAt(p);
        s.expect(app.wait_for_line(isSliderLine, kStep), "drag to " + std::to_string(p));
    }
    x.release(1);

    // Held beside the knob past the first repeat.
    s.pointAt(1);
    x.press(1);
    s.expect(app.wait_for_line(isSliderLine, kStep), "hold: the press");
    s.expect(app.wait_for_line(isSliderLine, kStep), "hold: a repeat");
    x.release(1);

    // The wheel, over the slider and over the scene.
    s.pointAt(500);
    x.click(4);
    s.expect(app.wait_for_line(isSliderLine, kStep), "wheel over the slider");
    x.move_pointer(kLeft + 300, kTop + 300);
    x.click(5);

    s.resize(300, 200);
    s.resize(1, 1);
    s.resize(60, 30);
    s.resize(900, 700);
    s.resize(600, 620);
    // The slider's own move and resize come after the reshape line.
    s.expect(
        x.wait_for_geometry(x.children(*window).at(0), {10, 0, 580, 20}, kStep, true).has_value(),
        "slider laid out again");
    s.pressBeside(579, "press after the resizes");

    const int status = app.terminate(kStep);
    std::cout << "tarsel under memcheck: " << describe_wait_status(status) << std::endl;
    s.expect(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM, "ended by SIGTERM");

    const int errors = errorCount(log);
    s.expect(errors == 0, "memcheck: " + std::to_string(errors) + " errors (log " + log + ")");
    if (s.failures > 0) std::cerr << app.report() << "\n";
    return s.failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << argv[0] << ": " << e.what() << "\n";
        return 1;
    }
}
