// SPDX-License-Identifier: MIT
// Shared fixture: a fresh stand-in and an empty slider registry per test.
#ifndef SUPPORT_H
#define SUPPORT_H

#include <GL/glut.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <string>
#include <vector>

#include "fake_glut.h"
#include "wexo_internal.h"

class ToolkitTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake::reset();
        // Records are never freed by design; each test starts a new registry.
        wexo::_wexoForgetRegistry();
        // One pointer's state, shared by all sliders.
        wexo::interaction = {};
        // Window ids start again with each test; so does every parent's forwarding
        // and focus.
        while (wexo::Forward* forward = wexo::forwardList) {
            wexo::forwardList = forward->next;
            std::free(forward);
        }
        while (wexo::Focus* focus = wexo::focusList) {
            wexo::focusList = focus->next;
            std::free(focus);
        }
    }

    void TearDown() override {
        // A window named twice in a turn is freed twice at its end.
        fake::endTurn();
        EXPECT_TRUE(fake::state().errors.empty())
            << "refused by a real X server: " << fake::state().errors.front();
    }

    // Frees every record, for a test that starts the registry anew midway.
    static void freeRecords() { wexo::_wexoFreeRecords(); }

    // A top-level window of the given size, current, as after glutCreateWindow.
    static int makeParent(int width, int height) {
        fake::state().initWidth = width;
        fake::state().initHeight = height;
        return glutCreateWindow("parent");
    }

    static wexo::Slider* record(int window) { return wexo::_wexoSliderOf(window); }

    // How long the toolkit waits after a key's release before its edit ends.
    static constexpr unsigned long kKeyRelease = 30;

    // A key pressed and let go, then `wait` ms with nothing else: the edit
    // ends, unless its report destroyed the slider.
    static void key(int s, int k, unsigned long wait = kKeyRelease) {
        fake::deliverSpecial(s, k, 10, 10);
        if (fake::exists(s)) fake::deliverSpecialUp(s, k, 10, 10);
        fake::advance(wait);
    }
    // A wheel notch, and the release GLUT sends after it.
    static void notch(int s, int button) {
        fake::deliverMouse(s, button, GLUT_DOWN, 10, 10);
        if (fake::exists(s)) fake::deliverMouse(s, button, GLUT_UP, 10, 10);
    }
};

// Callbacks that note each report among the recorded calls, with the slider
// and the value, so that its place among GLUT's calls can be checked.
namespace noted {

inline void changed(int slider, float value, void*) {
    fake::note("changed", {double(slider), value});
}
inline void done(int slider, float value, void*) { fake::note("done", {double(slider), value}); }

// The values noted under `name`, in order.
inline std::vector<float> values(const char* name) {
    std::vector<float> out;
    for (const fake::Call& c : fake::calls(name)) out.push_back(static_cast<float>(c.args[1]));
    return out;
}

}  // namespace noted

// Standard output of a block, as a string.
template <class F>
std::string stdoutOf(F&& f) {
    ::testing::internal::CaptureStdout();
    f();
    std::fflush(stdout);
    return ::testing::internal::GetCapturedStdout();
}

#endif
