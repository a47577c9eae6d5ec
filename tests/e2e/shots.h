// SPDX-License-Identifier: MIT
// The README's pictures of tarsel, and how the program is brought to each:
// shared by the generator that saves them and the test that keeps them true.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "harness.h"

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
// edge, until the program prints `line`; lets go either way. False if the
// line never came.
inline bool hold_until(XSession& x, Process& app, const Rect& slider_on_screen, int along,
                       std::string_view line, Millis timeout) {
    x.move_pointer(slider_on_screen.x + along, slider_on_screen.y + kStripMiddle);
    x.press(1);
    const bool seen = app.wait_for_line(line, timeout);
    x.release(1);
    return seen;
}

// Grabs the window until `ready` holds for two grabs in a row that agree, so
// that a frame still on its way is never taken.
inline std::optional<Image> settled(XSession& x, WindowId w,
                                    const std::function<bool(const Image&)>& ready,
                                    Millis timeout) {
    std::optional<Image> previous;
    std::optional<Image> agreed;
    poll_until(
        [&] {
            auto img = x.grab(w);
            if (!img || !ready(*img)) {
                previous.reset();
                return false;
            }
            if (previous && *previous == *img)
                agreed = std::move(img);
            else
                previous = std::move(img);
            return agreed.has_value();
        },
        timeout, Millis(120));
    return agreed;
}

}  // namespace e2e::shots
