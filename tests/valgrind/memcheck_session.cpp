// SPDX-License-Identifier: MIT
// A short scripted session of a real program under valgrind's memcheck on a
// private Xvfb: the demo (start, presses, a drag, hovers, a held repeat, the
// wheel, resizes) or the mixer example (its 48 sliders in one panel: keys,
// presses, a held repeat, the wheel, hovers across sliders, the reset key,
// resizes), then SIGTERM. Exits 0 only if every step was answered and
// memcheck counted no error.
//
//   memcheck_session tarsel|mixer PROGRAM VALGRIND SUPPRESSIONS LOG
#include <signal.h>
#include <sys/wait.h>

#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>
#include <thread>

#include <X11/keysym.h>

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

    void resize(int w, int h, const std::string& report) {
        x.resize(main, w, h);
        expect(app.wait_for_line(report, kStep),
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

// The demo: hovers, pages, a drag, a held repeat, the wheel and resizes.
void tarselScript(Session& s) {
    XSession& x = s.x;
    Process& app = s.app;
    const WindowId window = s.main;
    s.expect(app.wait_for_line(reshapeLine(600, 620), kStart), "first reshape");
    // Input reaches the slider once it is mapped and the scene is drawn.
    s.expect(poll_until(
                 [&] {
                     auto kids = x.children(window);
                     if (kids.size() != 1 || !x.viewable(kids[0])) return false;
                     auto img = x.grab(window);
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

    s.resize(300, 200, reshapeLine(300, 200));
    s.resize(1, 1, reshapeLine(1, 1));
    s.resize(60, 30, reshapeLine(60, 30));
    s.resize(900, 700, reshapeLine(900, 700));
    s.resize(600, 620, reshapeLine(600, 620));
    // The slider's own move and resize come after the reshape line.
    s.expect(
        x.wait_for_geometry(x.children(window).at(0), {10, 0, 580, 20}, kStep, true).has_value(),
        "slider laid out again");
    s.pressBeside(579, "press after the resizes");
}

std::string mixerReshape(int w, int h) {
    return "reshape " + std::to_string(w) + " " + std::to_string(h);
}

// The mixer: its panel 8 px in from the window's edges; in the panel,
// channel 1's gain at (8, 8), 88 x 20, its pan 24 px below, its fader 88 x
// 200 below that; a channel every 100 px; the bottom row 256 px up
// from the panel's bottom edge.
void mixerScript(Session& s) {
    XSession& x = s.x;
    Process& app = s.app;
    const WindowId window = s.main;
    const Rect origin = x.geometry(window).value_or(Rect{});
    auto at = [&](int px, int py) { x.move_pointer(origin.x + 8 + px, origin.y + 8 + py); };
    auto line = [&](const std::string& want, const std::string& what) {
        s.expect(app.wait_for_line(want, kStep), what + ": " + want);
    };
    s.expect(app.wait_for_line(mixerReshape(820, 560), kStart), "first reshape");
    s.expect(poll_until(
                 [&] {
                     auto kids = x.children(window);
                     if (kids.size() != 1 || !x.viewable(kids[0])) return false;
                     auto img = x.grab(kids[0]);
                     return img && img->any(img->bounds(), is_colour({147, 128, 128}, 3));
                 },
                 kStart),
             "panel mapped and drawn");

    // Hovers across the first row's gains and over channel 1's fader.
    for (int px : {12, 60, 112, 160, 212}) at(px, 18);
    at(44, 100);
    // Keys over channel 1's fader and channel 2's pan.
    x.tap_key(XK_Up);
    line("fader 1 1", "key up");
    x.tap_key(XK_Page_Down);
    line("fader 1 -2", "page down");
    at(110, 42);
    x.tap_key(XK_Right);
    line("pan 2 0.1", "key right");
    // A press below the knob of channel 3's gain, and one held past the
    // first repeat: two steps down each.
    at(210, 18);
    x.click(1);
    line("gain 3 -2", "press beside");
    x.press(1);
    line("gain 3 -4", "hold: the press");
    line("gain 3 -6", "hold: a repeat");
    x.release(1);
    // The wheel over channel 9's fader, in the bottom row.
    at(44, 544 - 8 - 100);
    x.click(4);
    s.expect(
        app.wait_for_line([](const std::string& l) { return l.starts_with("fader 9 "); }, kStep),
        "wheel over channel 9's fader");
    // The reset key over the panel where no slider is.
    at(400, 272);
    x.tap_key(XK_r);
    line("reset", "reset");

    s.resize(300, 200, mixerReshape(300, 200));
    s.resize(1, 1, mixerReshape(1, 1));
    s.resize(60, 30, mixerReshape(60, 30));
    s.resize(1000, 700, mixerReshape(1000, 700));
    s.resize(820, 560, mixerReshape(820, 560));
    s.expect(
        x.wait_for_geometry(x.children(window).at(0), {8, 8, 804, 544}, kStep, true).has_value(),
        "panel laid out again");
    at(44, 100);
    x.tap_key(XK_Up);
    line("fader 1 1", "key after the resizes");
}

int run(int argc, char** argv) {
    if (argc != 6 || (std::string(argv[1]) != "tarsel" && std::string(argv[1]) != "mixer")) {
        std::cerr << "usage: " << argv[0] << " tarsel|mixer PROGRAM VALGRIND SUPPRESSIONS LOG\n";
        return 2;
    }
    const bool mixer = std::string(argv[1]) == "mixer";
    const std::string program = argv[2], valgrind = argv[3], supp = argv[4], log = argv[5];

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
                 program};
    Process app(valgrind, opts);

    const char* title = mixer ? "Mixer" : "Tarsel";
    auto window = x.wait_for_window(title, kStart);
    if (!window) {
        std::cerr << "no window\n" << app.report() << "\n";
        return 1;
    }
    Session s{x, app, *window};
    if (mixer)
        mixerScript(s);
    else
        tarselScript(s);

    const int status = app.terminate(kStep);
    std::cout << title << " under memcheck: " << describe_wait_status(status) << std::endl;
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
