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
        wexo::sliderList = nullptr;
        // One pointer's state, shared by all sliders.
        wexo::interaction = {};
        // Window ids start again with each test; so does every parent's forwarding.
        while (wexo::Forward* forward = wexo::forwardList) {
            wexo::forwardList = forward->next;
            std::free(forward);
        }
    }

    void TearDown() override {
        EXPECT_TRUE(fake::state().errors.empty())
            << "refused by a real X server: " << fake::state().errors.front();
    }

    // A top-level window of the given size, current, as after glutCreateWindow.
    static int makeParent(int width, int height) {
        fake::state().initWidth = width;
        fake::state().initHeight = height;
        return glutCreateWindow("parent");
    }

    static wexo::Slider* record(int window) { return wexo::_wexoSliderOfWindow(window); }
};

// Standard output of a block, as a string.
template <class F>
std::string stdoutOf(F&& f) {
    ::testing::internal::CaptureStdout();
    f();
    std::fflush(stdout);
    return ::testing::internal::GetCapturedStdout();
}

#endif
