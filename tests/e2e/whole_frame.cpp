// SPDX-License-Identifier: MIT
#include "whole_frame.h"

#include <thread>
#include <vector>

namespace e2e {

namespace {

// Judged by colour alone: a window that draws nothing but kUnpainted still counts as undrawn.
bool painted(Rgb c) { return !(c == kUnpainted); }

// Every window below `w`, depth first: GLUT sub-windows may have their own.
void descendants(const XSession& x, WindowId w, std::vector<WindowId>& out) {
    for (WindowId c : x.children(w)) {
        out.push_back(c);
        descendants(x, c, out);
    }
}

// Some pixel of `picture` outside every one of `holes` is painted.
bool painted_outside(const Image& picture, const std::vector<Rect>& holes) {
    // Stops at the first painted pixel found. If the holes cover the whole picture the answer is
    // false, however much the children have drawn.
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            bool in_hole = false;
            for (const Rect& h : holes) in_hole = in_hole || h.contains({x, y});
            if (!in_hole && painted(picture.at(x, y))) return true;
        }
    return false;
}

}  // namespace

bool every_window_drawn(const XSession& x, WindowId main, const Image& picture,
                        std::string* missing) {
    auto say = [&](const std::string& what) {
        if (missing) *missing = what;
        return false;
    };
    const auto origin = x.geometry(main);
    if (!origin) return say("the main window is gone");
    std::vector<WindowId> kids;
    descendants(x, main, kids);
    std::vector<Rect> areas;
    for (WindowId c : kids) {
        const auto g = x.geometry(c);
        if (!g) return say("a child window vanished");
        // Brought into the picture's coordinates and clipped to it: with the main window at (100,
        // 200), a child at (110, 220) starts at (10, 20).
        const Rect area = intersect(relative_to(*g, *origin), picture.bounds());
        if (!x.viewable(c)) return say("child window " + to_string(area) + " is not mapped");
        // A child wholly outside the picture has no pixels to judge, so it must not hold up the
        // wait.
        if (!area.empty() && !picture.any(area, painted))
            return say("child window " + to_string(area) + " has not drawn");
        areas.push_back(area);
    }
    if (!painted_outside(picture, areas)) return say("the main window has not drawn");
    return true;
}

WholeFrame wait_for_whole_frame(const XSession& x, WindowId main, const WholeFrameWait& how) {
    WholeFrame frame;
    frame.why = "no grab of the window";
    std::optional<Image> still;  // the picture the current run of equal grabs shows
    Clock::time_point since{};
    int grabs = 0;
    const auto deadline = Clock::now() + how.timeout;
    for (;;) {
        if (how.alive && !how.alive()) {
            frame.why = "the program died";
            return frame;
        }
        auto img = x.grab(main);
        const auto now = Clock::now();
        // A failed grab neither extends nor breaks the current run of equal pictures.
        if (img) {
            frame.image = *img;
            if (!every_window_drawn(x, main, *img, &frame.why)) {
                still.reset();
            } else if (how.ready && !how.ready(*img)) {
                frame.why = "the picture is not what it should be yet";
                still.reset();
            } else if (still && *still == *img) {
                ++grabs;
                // Both limits are needed. With grabs 50 ms apart the fifth equal one comes 200 ms
                // after the first, so still_for decides; at 100 ms apart four grabs already span
                // 300 ms, and still_grabs asks for one more.
                if (grabs >= how.still_grabs && now - since >= how.still_for) {
                    frame.ok = true;
                    frame.why.clear();
                    return frame;
                }
            } else {
                // Also set by the first good grab, and kept while the run lasts, so a timeout in
                // mid-run reports this.
                frame.why = "the picture kept changing";
                still = std::move(img);
                since = now;
                grabs = 1;
            }
        }
        // Tested after the grab, so even a zero timeout gets one look, and a run completed on the
        // last grab still succeeds.
        if (now >= deadline) return frame;
        std::this_thread::sleep_for(how.interval);
    }
}

}  // namespace e2e
