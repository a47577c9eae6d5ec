// SPDX-License-Identifier: MIT
// A program's picture as a screenshot should take it: every window of it has
// shown its first frame, and the picture has then held still for a while.
#pragma once

#include <functional>
#include <string>

#include "harness.h"

namespace e2e {

// What an unpainted window reads back as on our Xvfb (-br).
inline constexpr Rgb kUnpainted = kBlack;

struct WholeFrameWait {
    // Whatever else the main window's picture must show (window coordinates);
    // empty: nothing more.
    std::function<bool(const Image&)> ready;
    // False once waiting is pointless (the program died, say); empty: never.
    std::function<bool()> alive;
    // A frame can come late (the slider's first one comes tens of ms after
    // the scene's, a reshape's redraw later still), so one grab that agrees
    // with the last is not enough: the picture must hold for `still_for`
    // over at least `still_grabs` equal grabs.
    Millis still_for = Millis(300);
    int still_grabs = 5;
    Millis interval = Millis(50);
    Millis timeout = Millis(20000);
};

struct WholeFrame {
    bool ok = false;
    Image image;      // the picture; on failure the last grab, if any
    std::string why;  // on failure, what was still missing
    explicit operator bool() const { return ok; }
};

// The main window's own area (outside its child windows) and each child
// window's area are no longer the unpainted background, and every child
// window is mapped.
bool every_window_drawn(const XSession& x, WindowId main, const Image& picture,
                        std::string* missing = nullptr);

// Grabs `main` until every window of it has drawn (every_window_drawn and
// `how.ready`) and the picture has then stayed the same as `how` asks.
WholeFrame wait_for_whole_frame(const XSession& x, WindowId main, const WholeFrameWait& how = {});

}  // namespace e2e
