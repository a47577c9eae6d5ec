// SPDX-License-Identifier: MIT
// The README's pictures of tarsel and of the examples, and how each program
// is brought to them: shared by the generator that saves them and the test
// that keeps them true.
#pragma once

#include <string_view>

#include "harness.h"
#include "slider_view.h"
#include "tarsel_fixture.h"
#include "whole_frame.h"

namespace e2e::shots {

// Across the 20 px strip, where the pointer holds the button.
inline constexpr int kStripMiddle = 10;

struct Shot {
    const char* file;        // under docs/
    int hold_at;             // along the slider, where button 1 is held; -1: not at all
    const char* until_line;  // held until the program prints this
};

inline constexpr Shot kStartup{"tarsel.png", -1, nullptr};
// Beside the knob, far enough out that it pages all the way to either end.
inline constexpr Shot kTime0{"tarsel-time0.png", 5, "We got a \"slider(0.000000)\" event"};
inline constexpr Shot kTime1{"tarsel-time1.png", 575, "We got a \"slider(1.000000)\" event"};
inline constexpr Shot kAll[] = {kStartup, kTime0, kTime1};

// Holds button 1 on the slider's middle row, `along` pixels from its left
// edge, until the program prints `line`; lets go either way, then moves the
// pointer down onto the scene, since a knob left under the pointer stays lit.
// False if the line never came.
inline bool hold_until(XSession& x, Process& app, const Rect& slider_on_screen, int along,
                       std::string_view line, Millis timeout) {
    x.move_pointer(slider_on_screen.x + along, slider_on_screen.y + kStripMiddle);
    x.press(1);
    const bool seen = app.wait_for_line(line, timeout);
    x.release(1);
    x.move_pointer(slider_on_screen.x + along,
                   slider_on_screen.y + slider_on_screen.height + kPanelSize / 2);
    return seen;
}

// The picture to save, or to compare with the saved one: every window drawn
// and still (the same readiness as the headless demo's), the scene's panels
// up, and, after a hold, no longer the picture `before` it.
inline WholeFrame picture(const XSession& x, WindowId w, const Image* before, Millis timeout) {
    WholeFrameWait how;
    how.ready = [before](const Image& img) {
        return panel_corners_white(img) && every_panel_has_lines(img) &&
               !(before && img == *before);
    };
    how.timeout = timeout;
    return wait_for_whole_frame(x, w, how);
}

// The examples' pictures: each program as it starts, left alone.
struct ExampleShot {
    const char* file;   // under docs/
    const char* title;  // of the program's window
};
inline constexpr ExampleShot kColourPicker{"colour-picker.png", "Colour picker"};
inline constexpr ExampleShot kParameters{"parameters.png", "Parameters"};
inline constexpr ExampleShot kMixer{"mixer.png", "Mixer"};
inline constexpr ExampleShot kExamples[] = {kColourPicker, kParameters, kMixer};

// Every slider of `w` shows its knob, so none is caught before its first
// frame of knob and trough.
inline bool every_knob_drawn(const XSession& x, WindowId w, const Image& img) {
    const auto origin = x.geometry(w);
    if (!origin) return false;
    for (WindowId c : x.children(w)) {
        const auto g = x.geometry(c);
        if (!g || !img.any(intersect(relative_to(*g, *origin), img.bounds()), anyKnob()))
            return false;
    }
    return true;
}

// An example's picture: every window drawn and still, with its knobs.
inline WholeFrame example_picture(const XSession& x, WindowId w, Millis timeout) {
    WholeFrameWait how;
    how.ready = [&x, w](const Image& img) { return every_knob_drawn(x, w, img); };
    how.timeout = timeout;
    return wait_for_whole_frame(x, w, how);
}

}  // namespace e2e::shots
