// SPDX-License-Identifier: MIT
// tarsel-screenshots: runs tarsel on a private Xvfb and saves the README's
// pictures of its window: at start-up, and with the slider held to either end;
// or, with --example, an example's picture as it starts.
//   tarsel-screenshots PROGRAM OUT-DIR
//   tarsel-screenshots --example FILE PROGRAM OUT-DIR
#include <iostream>
#include <string>
#include <string_view>

#include "shots.h"
#include "tarsel_fixture.h"

namespace {

using namespace e2e;

// Reports a failure once the program is running: the reason goes to stderr with the program's own
// report after it. It returns 1, so a caller can write `return fail(...)` and use the result as
// the exit code.
int fail(const std::string& why, Process& app) {
    std::cerr << "tarsel-screenshots: " << why << "\n" << app.report() << "\n";
    return 1;
}

// Saves `shot` of the example `program` to `dir`.
int example(const shots::ExampleShot& shot, const std::string& program, const std::string& dir) {
    // The order of these locals matters: the session and the program both need the server's
    // display name, and C++ destroys locals in reverse, so the program object goes first and the
    // server last, on early returns too.
    Xvfb xvfb;
    XSession x(xvfb.display());
    Process::Options opts;
    opts.env["DISPLAY"] = xvfb.display();
    Process app(program, opts);
    auto main_window = x.wait_for_window(shot.title, kStartTimeout);
    if (!main_window) return fail(std::string("no window named \"") + shot.title + "\"", app);
    // Four settle timeouts make 20 seconds (4 * 5000 ms) for every window to draw and hold still.
    auto img = shots::example_picture(x, *main_window, 4 * kSettleTimeout);
    if (!img) return fail(std::string("no picture for ") + shot.file + ": " + img.why, app);
    save_png(img.image, dir + "/" + shot.file);
    std::cerr << "tarsel-screenshots: saved " << dir << "/" << shot.file << "\n";
    return 0;
}

int usage() {
    std::cerr << "usage: tarsel-screenshots PROGRAM OUT-DIR\n"
                 "       tarsel-screenshots --example FILE PROGRAM OUT-DIR\n";
    return 2;
}

}  // namespace

// Exits with 0 when everything asked for was saved, 1 when a run failed and 2 for wrong arguments.
int main(int argc, char** argv) {
    // Five counts the program's own name, so `--example` must come with exactly FILE, PROGRAM and
    // OUT-DIR. FILE has to equal a `file` entry in kExamples, such as parameters.png; it selects
    // the picture and also names the output.
    if (argc == 5 && std::string_view(argv[1]) == "--example") {
        for (const shots::ExampleShot& shot : shots::kExamples) {
            if (std::string_view(argv[2]) != shot.file) continue;
            try {
                return example(shot, argv[3], argv[4]);
            } catch (const std::exception& e) {
                std::cerr << "tarsel-screenshots: " << e.what() << "\n";
                return 1;
            }
        }
        std::cerr << "tarsel-screenshots: no example picture " << argv[2] << "\n";
        return usage();
    }
    if (argc != 3) return usage();
    const std::string program = argv[1];
    const std::string dir = argv[2];
    try {
        Xvfb xvfb;
        XSession x(xvfb.display());
        Process::Options opts;
        opts.env["DISPLAY"] = xvfb.display();
        Process app(program, opts);

        auto main_window = x.wait_for_window("Tarsel", kStartTimeout);
        if (!main_window) return fail("no window named \"Tarsel\"", app);
        // 600x620 is the window's initial size. Waiting for this report keeps the slider from
        // being looked up before the program has handled its first layout.
        if (!app.wait_for_line(reshape_line(600, 620), kStartTimeout))
            return fail("no first reshape line", app);
        std::vector<WindowId> kids;
        // Each poll refills `kids`, and the result of poll_until is dropped. The size check below
        // therefore judges the last list seen, whether the wait succeeded or timed out.
        poll_until([&] { return (kids = x.children(*main_window)).size() == 1; }, kSettleTimeout);
        if (kids.size() != 1) return fail("the window has no single slider", app);
        const auto slider = x.geometry(kids[0]);
        if (!slider) return fail("the slider vanished", app);

        std::optional<Image> before;
        // kAll starts with the start-up picture, whose hold_at of -1 skips the hold and whose null
        // until_line is then never read. The later shots hold the button at 5 and 575 along the
        // slider, using the geometry measured once above.
        for (const shots::Shot& shot : shots::kAll) {
            if (shot.hold_at >= 0 && !shots::hold_until(x, app, *slider, shot.hold_at,
                                                        shot.until_line, 4 * kSettleTimeout))
                return fail(std::string("no line '") + shot.until_line + "'", app);
            // Each picture differs from the one before, so wait for the new frame.
            auto img =
                shots::picture(x, *main_window, before ? &*before : nullptr, 4 * kSettleTimeout);
            if (!img) return fail(std::string("no picture for ") + shot.file + ": " + img.why, app);
            save_png(img.image, dir + "/" + shot.file);
            std::cerr << "tarsel-screenshots: saved " << dir << "/" << shot.file << "\n";
            // Moved only after saving, since save_png still needs the image. The next round
            // compares new frames with it.
            before = std::move(img.image);
        }
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "tarsel-screenshots: " << e.what() << "\n";
        return 1;
    }
}
