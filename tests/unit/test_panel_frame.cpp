// SPDX-License-Identifier: MIT
// A panel's frames: drawn whole where the back buffer may have lost the last
// one, else only where sliders changed; shown by a copy that keeps the back
// buffer, or swapped where there is none; each slider kept to its rectangle.
#include <GL/glut.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "support.h"

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;
constexpr const char* kCopy = "GLX_ARB_multisample GLX_MESA_copy_sub_buffer GLX_SGI_swap_control";

class PanelFrame : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        fake::state().glxExtensions = kCopy;
        parent = makeParent(600, 400);
        panel = wexoCreatePanel(parent, 10, 20, kWidth, kHeight);
        wexoSetPanelColour(panel, 0.25f, 0.5f, 1.0f);
        a = wexoHorizontalSlider(panel, 10, 10, 200, 20, 0.5f, nullptr);
        b = wexoHorizontalSlider(panel, 10, 50, 200, 20, 0.5f, nullptr);
        c = wexoVerticalSlider(panel, 300, 10, 30, 200, 0.5f, nullptr);
        // freeglut reports the window's size once the X server has it.
        fake::deliverReshape(panel, kWidth, kHeight);
    }

    // One display of the panel, its calls.
    std::vector<fake::Call> frame() const {
        fake::clearCalls();
        fake::deliverDisplay(panel);
        std::vector<fake::Call> calls = fake::state().calls;
        fake::clearCalls();
        return calls;
    }

    // The first frame, swapped, then one drawn whole and copied: from then
    // on the back buffer holds the last frame.
    void settle() const {
        frame();
        frame();
    }

    // A slider's rectangle, bottom-up, as its clear fills it.
    static std::vector<double> fillOf(int s) {
        const wexo::Rect& r = record(s)->rect;
        const double bottom = record(s)->host->placed.height - r.y - r.height;
        return {double(r.x), bottom, double(r.x + r.width), bottom + r.height};
    }
    static std::vector<double> boxOf(const wexo::Rect& r) {
        return {double(r.x), double(kHeight - r.y - r.height), double(r.width), double(r.height)};
    }

    // Whether the frame cleared the slider's rectangle, the start of its drawing.
    static bool draws(const std::vector<fake::Call>& calls, int s) {
        const std::vector<double> fill = fillOf(s);
        for (std::size_t i = 1; i < calls.size(); i++) {
            if (calls[i].name == "glRectf" && calls[i].args == fill &&
                calls[i - 1].name == "glColor3f" && calls[i - 1].args[0] == 0.0)
                return true;
        }
        return false;
    }

    static std::vector<std::vector<double>> argsOf(const std::vector<fake::Call>& calls,
                                                   const std::string& name) {
        std::vector<std::vector<double>> out;
        for (const fake::Call& call : calls) {
            if (call.name == name) out.push_back(call.args);
        }
        return out;
    }

    // How often the frame began to draw the slider.
    static int timesDrawn(const std::vector<fake::Call>& calls, int s) {
        const std::vector<double> fill = fillOf(s);
        int times = 0;
        for (std::size_t i = 1; i < calls.size(); i++) {
            times += calls[i].name == "glRectf" && calls[i].args == fill &&
                     calls[i - 1].name == "glColor3f" && calls[i - 1].args[0] == 0.0;
        }
        return times;
    }

    // A copy of the rectangle to the panel's window, bottom-up.
    std::vector<double> copyOf(const wexo::Rect& r) const {
        return {double(panel), double(r.x), double(kHeight - r.y - r.height), double(r.width),
                double(r.height)};
    }

    // Whether the frame drew or showed anything at all.
    static std::vector<std::string> drawing(const std::vector<fake::Call>& calls) {
        static const char* const kinds[] = {
            "glBegin",      "glRectf",   "glClear",         "glBitmap",
            "glDrawPixels", "glScissor", "glutSwapBuffers", "glXCopySubBufferMESA"};
        std::vector<std::string> out;
        for (const fake::Call& call : calls) {
            for (const char* kind : kinds) {
                if (call.name == kind) out.push_back(call.name);
            }
        }
        return out;
    }

    static bool wholePanel(const std::vector<fake::Call>& calls) {
        return !argsOf(calls, "glClear").empty();
    }

    int parent = 0;
    int panel = 0;
    int a = 0, b = 0, c = 0;
};

const wexo::Slider* sliderOf(int id) { return wexo::_wexoSliderOf(id); }

wexo::Rect hull(const wexo::Rect& p, const wexo::Rect& q) {
    const int x0 = std::min(p.x, q.x);
    const int y0 = std::min(p.y, q.y);
    const int x1 = std::max(p.x + p.width, q.x + q.width);
    const int y1 = std::max(p.y + p.height, q.y + q.height);
    return wexo::Rect{x0, y0, x1 - x0, y1 - y0};
}

TEST_F(PanelFrame, FirstFrameIsSwappedAndLaterOnesCopiedWhole) {
    const auto first = frame();
    EXPECT_EQ(argsOf(first, "glutSwapBuffers").size(), 1u);
    EXPECT_TRUE(argsOf(first, "glXCopySubBufferMESA").empty());
    EXPECT_TRUE(wholePanel(first));

    // The swap left the back buffer undefined: the next frame is whole.
    wexoSetSliderValue(a, 0.2f);
    const auto second = frame();
    EXPECT_TRUE(argsOf(second, "glutSwapBuffers").empty());
    EXPECT_EQ(argsOf(second, "glXCopySubBufferMESA"),
              (std::vector<std::vector<double>>{{double(panel), 0, 0, kWidth, kHeight}}));
    EXPECT_TRUE(wholePanel(second));
    for (int s : {a, b, c}) EXPECT_TRUE(draws(second, s)) << s;
}

TEST_F(PanelFrame, AChangeOfOneSliderDrawsThatSliderAlone) {
    settle();
    wexoSetSliderValue(b, 0.9f);
    const auto calls = frame();
    EXPECT_FALSE(wholePanel(calls));
    EXPECT_TRUE(draws(calls, b));
    EXPECT_FALSE(draws(calls, a));
    EXPECT_FALSE(draws(calls, c));
    // Within b's rectangle, cleared there to the panel's colour first.
    const wexo::Rect& r = record(b)->rect;
    const auto boxes = argsOf(calls, "glScissor");
    ASSERT_FALSE(boxes.empty());
    for (const auto& box : boxes) EXPECT_EQ(box, boxOf(r));
    const auto fills = argsOf(calls, "glRectf");
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills.front(), fillOf(b));
    for (const auto& v : argsOf(calls, "glVertex2f")) {
        EXPECT_GE(v[0], r.x - 1);
        EXPECT_LE(v[0], r.x + r.width + 1);
    }
    // Only that rectangle reaches the window.
    EXPECT_EQ(argsOf(calls, "glXCopySubBufferMESA"), (std::vector<std::vector<double>>{copyOf(r)}));
    EXPECT_TRUE(argsOf(calls, "glutSwapBuffers").empty());

    // A frame nothing asked for follows an expose, or the program's own
    // request: nothing changed, nothing drawn, and the whole window shown
    // again from the back buffer, since GLUT does not say what the window lost.
    const auto idle = frame();
    EXPECT_TRUE(argsOf(idle, "glVertex2f").empty());
    EXPECT_TRUE(argsOf(idle, "glRectf").empty());
    EXPECT_EQ(argsOf(idle, "glXCopySubBufferMESA"),
              (std::vector<std::vector<double>>{{double(panel), 0, 0, kWidth, kHeight}}));
}

// A change that leaves every slider looking as it did: the frame asked for
// draws nothing and shows nothing.
struct Unchanged {
    const char* name;
    std::function<void(const PanelFrame&, int panel, int slider)> event;
};

void PrintTo(const Unchanged& u, std::ostream* os) { *os << u.name; }

class UnchangedFrame : public PanelFrame, public ::testing::WithParamInterface<Unchanged> {};

TEST_P(UnchangedFrame, DrawsAndShowsNothing) {
    settle();
    // The pointer on b's knob, which lights it: that frame draws b.
    const wexo::Rect& r = sliderOf(b)->rect;
    const int x = r.x + sliderOf(b)->knob;
    const int y = r.y + r.height / 2;
    fake::deliverPassive(panel, x, y);
    ASSERT_EQ(timesDrawn(frame(), b), 1);
    fake::clearRedisplays();
    GetParam().event(*this, panel, b);
    ASSERT_GT(fake::window(panel).redisplays, 0) << "no frame asked for";
    EXPECT_EQ(drawing(frame()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnchangedFrame,
    ::testing::Values(Unchanged{"PressOnTheLitKnob",
                                [](const PanelFrame&, int p, int s) {
                                    const wexo::Rect& r = sliderOf(s)->rect;
                                    fake::deliverMouse(p, GLUT_LEFT_BUTTON, GLUT_DOWN,
                                                       r.x + sliderOf(s)->knob, r.y + r.height / 2);
                                }},
                      Unchanged{"DraggedBackToWhereItWas",
                                [](const PanelFrame&, int p, int s) {
                                    const wexo::Rect& r = sliderOf(s)->rect;
                                    const int x = r.x + sliderOf(s)->knob;
                                    fake::deliverMouse(p, GLUT_LEFT_BUTTON, GLUT_DOWN, x,
                                                       r.y + r.height / 2);
                                    fake::deliverMotion(p, x + 30, r.y + r.height / 2);
                                    fake::deliverMotion(p, x, r.y + r.height / 2);
                                }}),
    [](const ::testing::TestParamInfo<Unchanged>& i) { return std::string(i.param.name); });

// What changed, drawn once each and copied to the window, and nothing else:
// the rectangles of a slider before and after are one area where they
// overlap.
struct Change {
    const char* name;
    // Makes the change; gives the areas to be copied, top-down.
    std::function<std::vector<wexo::Rect>(const PanelFrame&, int panel, int a, int b)> event;
    std::vector<int> drawn;  // 0 for a, 1 for b, 2 for c
};

void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

class ChangedFrame : public PanelFrame, public ::testing::WithParamInterface<Change> {};

TEST_P(ChangedFrame, DrawsEachChangedSliderOnceAndCopiesWhatChanged) {
    settle();
    const std::vector<wexo::Rect> areas = GetParam().event(*this, panel, a, b);
    ASSERT_GT(fake::window(panel).redisplays, 0);
    const auto calls = frame();
    EXPECT_FALSE(wholePanel(calls));
    const int ids[] = {a, b, c};
    for (int i = 0; i < 3; i++) {
        const bool wanted = std::find(GetParam().drawn.begin(), GetParam().drawn.end(), i) !=
                            GetParam().drawn.end();
        EXPECT_EQ(timesDrawn(calls, ids[i]), wanted ? 1 : 0) << "slider " << i;
    }
    std::vector<std::vector<double>> copies;
    for (const wexo::Rect& r : areas) copies.push_back(copyOf(r));
    EXPECT_EQ(argsOf(calls, "glXCopySubBufferMESA"), copies);
    EXPECT_TRUE(argsOf(calls, "glutSwapBuffers").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChangedFrame,
    ::testing::Values(Change{"ValueOfOne",
                             [](const PanelFrame&, int, int, int b) {
                                 wexoSetSliderValue(b, 0.1f);
                                 return std::vector<wexo::Rect>{sliderOf(b)->rect};
                             },
                             {1}},
                      Change{"DragOnTheKnob",
                             [](const PanelFrame&, int p, int, int b) {
                                 const wexo::Rect r = sliderOf(b)->rect;
                                 const int x = r.x + sliderOf(b)->knob;
                                 fake::deliverMouse(p, GLUT_LEFT_BUTTON, GLUT_DOWN, x, r.y + 10);
                                 fake::deliverMotion(p, x + 30, r.y + 10);
                                 return std::vector<wexo::Rect>{r};
                             },
                             {1}},
                      Change{"MovedOverWhereItWas",
                             [](const PanelFrame&, int, int, int b) {
                                 const wexo::Rect before = sliderOf(b)->rect;
                                 wexoPlaceSlider(b, 15, 55, 200, 20);
                                 return std::vector<wexo::Rect>{hull(before, sliderOf(b)->rect)};
                             },
                             {1}},
                      Change{"MovedAwayFromWhereItWas",
                             [](const PanelFrame&, int, int, int b) {
                                 const wexo::Rect before = sliderOf(b)->rect;
                                 wexoPlaceSlider(b, 20, 100, 200, 20);
                                 return std::vector<wexo::Rect>{before, sliderOf(b)->rect};
                             },
                             {1}},
                      Change{
                          "TwoApart",
                          [](const PanelFrame&, int, int a, int b) {
                              wexoSetSliderValue(a, 0.1f);
                              wexoSetSliderValue(b, 0.9f);
                              return std::vector<wexo::Rect>{sliderOf(a)->rect, sliderOf(b)->rect};
                          },
                          {0, 1}}),
    [](const ::testing::TestParamInfo<Change>& i) { return std::string(i.param.name); });

TEST_F(PanelFrame, AMovedSliderIsDrawnAgainWhereItWasAndWhereItIs) {
    settle();
    const wexo::Rect before = sliderOf(b)->rect;
    wexoPlaceSlider(b, 20, 100, 200, 20);
    const auto calls = frame();
    EXPECT_FALSE(wholePanel(calls));
    const auto boxes = argsOf(calls, "glScissor");
    const std::vector<std::vector<double>> want{boxOf(before), boxOf(sliderOf(b)->rect)};
    EXPECT_EQ(boxes, want);
    // Where it was, the panel's colour and nothing else.
    const auto fills = argsOf(calls, "glRectf");
    ASSERT_FALSE(fills.empty());
    const double bottom = kHeight - before.y - before.height;
    EXPECT_EQ(fills.front(),
              (std::vector<double>{double(before.x), bottom, double(before.x + before.width),
                                   bottom + before.height}));
}

// Areas that one slider reaches into are one, which would else draw it twice.
TEST_F(PanelFrame, AreasThatASliderReachesIntoAreOne) {
    // Over a and b both, wider than either.
    const int d = wexoHorizontalSlider(panel, 5, 25, 206, 30, 0.5f, nullptr);
    settle();
    wexoSetSliderValue(a, 0.1f);
    wexoSetSliderValue(b, 0.9f);
    const auto calls = frame();
    EXPECT_FALSE(wholePanel(calls));
    for (int s : {a, b, d}) EXPECT_EQ(timesDrawn(calls, s), 1) << s;
    EXPECT_EQ(timesDrawn(calls, c), 0);
    EXPECT_EQ(
        argsOf(calls, "glXCopySubBufferMESA"),
        (std::vector<std::vector<double>>{copyOf(hull(sliderOf(a)->rect, sliderOf(b)->rect))}));
}

// Where two sliders that overlapped both went, what they left is one area.
TEST_F(PanelFrame, OverlappingAreasAreOne) {
    const int d = wexoHorizontalSlider(panel, 5, 25, 206, 30, 0.5f, nullptr);
    settle();
    const wexo::Rect wasA = record(a)->rect;
    const wexo::Rect wasD = record(d)->rect;
    wexoPlaceSlider(a, 10, 230, 200, 20);
    wexoPlaceSlider(d, 220, 250, 100, 20);
    const auto calls = frame();
    EXPECT_FALSE(wholePanel(calls));
    // b is under what they left, unchanged, and drawn there again.
    for (int s : {a, b, d}) EXPECT_EQ(timesDrawn(calls, s), 1) << s;
    EXPECT_EQ(timesDrawn(calls, c), 0);
    EXPECT_EQ(argsOf(calls, "glXCopySubBufferMESA"),
              (std::vector<std::vector<double>>{copyOf(hull(wasA, wasD)), copyOf(record(a)->rect),
                                                copyOf(record(d)->rect)}));
}

struct Lost {
    const char* name;
    std::function<void(const PanelFrame&, int panel, int parent, int slider)> event;
};

void PrintTo(const Lost& l, std::ostream* os) { *os << l.name; }

class FrameLost : public PanelFrame, public ::testing::WithParamInterface<Lost> {};

// After each of these the back buffer may not hold what is to be shown, or
// the whole panel changed: the next frame draws every slider on the panel's
// colour.
TEST_P(FrameLost, TheNextFrameDrawsEverything) {
    settle();
    GetParam().event(*this, panel, parent, b);
    wexoSetSliderValue(a, 0.1f);
    const auto calls = frame();
    EXPECT_TRUE(wholePanel(calls));
    for (int s : {a, b, c}) {
        if (wexoIsSlider(s)) {
            EXPECT_TRUE(draws(calls, s)) << s;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameLost,
    ::testing::Values(
        Lost{"Reshaped",
             [](const PanelFrame&, int p, int, int) { fake::deliverReshape(p, kWidth, kHeight); }},
        Lost{"Covered", [](const PanelFrame&, int p, int,
                           int) { fake::deliverWindowStatus(p, GLUT_PARTIALLY_RETAINED); }},
        Lost{"Uncovered", [](const PanelFrame&, int p, int,
                             int) { fake::deliverWindowStatus(p, GLUT_FULLY_RETAINED); }},
        Lost{"Recoloured",
             [](const PanelFrame&, int p, int, int) { wexoSetPanelColour(p, 0.0f, 1.0f, 0.0f); }},
        Lost{"SliderDestroyed", [](const PanelFrame&, int, int, int s) { wexoDestroySlider(s); }},
        Lost{"SliderDestroyedAndAnotherMade",
             [](const PanelFrame&, int p, int, int s) {
                 wexoDestroySlider(s);
                 wexoHorizontalSlider(p, 10, 250, 100, 20, 0.5f, nullptr);
             }},
        Lost{"PanelPlacedAtAnotherSize",
             [](const PanelFrame&, int p, int, int) {
                 wexoPlacePanel(p, 10, 20, kWidth, kHeight - 10);
             }},
        Lost{"ParentLaidOutToAnotherSize",
             [](const PanelFrame&, int p, int parent, int) {
                 // From the parent's far edges: the panel follows its size.
                 wexoPlacePanel(p, 10, 20, -10, -20);
                 wexoReshapeWindow(parent, 700, 400);
             }}),
    [](const ::testing::TestParamInfo<Lost>& i) { return std::string(i.param.name); });

// A frame at a new size is swapped, since the renderer may not yet know the
// size; once the size is reported and a swap has followed, a frame drawn
// whole is copied.
TEST_F(PanelFrame, FramesAreSwappedUntilTheNewSizeIsReportedAndOnceAfter) {
    settle();
    wexoPlacePanel(panel, 10, 20, kWidth + 50, kHeight);
    for (const char* which : {"the first at the new size", "one before its report"}) {
        const auto calls = frame();
        EXPECT_EQ(argsOf(calls, "glutSwapBuffers").size(), 1u) << which;
        EXPECT_TRUE(argsOf(calls, "glXCopySubBufferMESA").empty()) << which;
    }
    fake::deliverReshape(panel, kWidth + 50, kHeight);
    auto calls = frame();
    EXPECT_EQ(argsOf(calls, "glutSwapBuffers").size(), 1u) << "the first after the report";
    calls = frame();
    EXPECT_TRUE(wholePanel(calls));
    EXPECT_EQ(argsOf(calls, "glXCopySubBufferMESA"),
              (std::vector<std::vector<double>>{{double(panel), 0, 0, kWidth + 50, kHeight}}));
}

TEST_F(PanelFrame, WithoutTheCopyEveryFrameIsWholeAndSwapped) {
    fake::state().glxExtensions = "GLX_MESA_copy_sub_buffer_not GLX_SGI_swap_control";
    settle();
    wexoSetSliderValue(b, 0.9f);
    const auto calls = frame();
    EXPECT_TRUE(wholePanel(calls));
    for (int s : {a, b, c}) EXPECT_TRUE(draws(calls, s)) << s;
    EXPECT_EQ(argsOf(calls, "glutSwapBuffers").size(), 1u);
    EXPECT_TRUE(argsOf(calls, "glXCopySubBufferMESA").empty());
}

// What a slider's lines light beyond its rectangle falls on the panel's
// colour and is painted over with it; a slider within reach of another is
// kept to its rectangle by a scissor box instead.
TEST_F(PanelFrame, SlidersApartPaintAroundThemselvesAndNeighboursTakeABox) {
    auto calls = frame();
    EXPECT_TRUE(argsOf(calls, "glScissor").empty()) << "a, b and c lie apart";
    // Painted over in the panel's colour: strips along each rectangle's edges.
    const auto fills = argsOf(calls, "glRectf");
    const wexo::Rect& r = record(a)->rect;
    const double bottom = kHeight - r.y - r.height;
    bool below = false;
    for (const auto& f : fills) below |= f[1] < bottom && f[3] == bottom && f[0] < r.x;
    EXPECT_TRUE(below) << "no strip below a";

    const int d = wexoHorizontalSlider(panel, 10, 31, 200, 15, 0.5f, nullptr);
    calls = frame();
    const auto boxes = argsOf(calls, "glScissor");
    const std::vector<std::vector<double>> want{boxOf(record(a)->rect), boxOf(record(d)->rect)};
    EXPECT_EQ(boxes, want) << "a and d, a pixel apart";
}

// The value's text of a slider reaching out of the panel below: the
// raster position is moved there from the panel's corner, where one outside
// the projection would draw nothing.
int named(int, float, char* buffer, int size, void* data) {
    return std::snprintf(buffer, static_cast<std::size_t>(size), "%s", static_cast<char*>(data));
}

// Neither an entry's keys nor the program's new words move the value: the
// slider is still drawn anew for each.
TEST_F(PanelFrame, AnEntryAndTheProgramsWordsAreDrawnAsTheyChange) {
    settle();
    wexoSetSliderTyping(b, 1);
    const auto key = [this](unsigned char k) {
        fake::deliverKeyboard(panel, k, 50, 60);
        fake::deliverKeyboardUp(panel, k, 50, 60);
    };
    for (unsigned char k : {static_cast<unsigned char>('\r'), static_cast<unsigned char>('7'),
                            static_cast<unsigned char>(27)}) {
        key(k);
        const auto calls = frame();
        EXPECT_TRUE(draws(calls, b)) << int(k);
        EXPECT_FALSE(draws(calls, a)) << int(k);
    }
    char saw[] = "saw";
    char sine[] = "sine";
    for (char* words : {saw, sine}) {
        ASSERT_EQ(wexoSetSliderText(a, named, words), 0);
        const auto calls = frame();
        EXPECT_TRUE(draws(calls, a)) << words;
        EXPECT_FALSE(draws(calls, b)) << words;
    }
}

TEST_F(PanelFrame, TextOfASliderReachingOutOfThePanelStillDraws) {
    // Its lower 20 rows below the panel: "0.500" stands 11 rows up from its
    // bottom, 9 below the panel, 140 pixels in, right of the knob; its shadow
    // one right and below.
    const int s = wexoHorizontalSlider(panel, 10, 290, 200, 30, 0.5f, nullptr);
    wexoSetSliderFormat(s, "%.3f");
    const auto calls = frame();
    EXPECT_EQ(argsOf(calls, "glBitmap"),
              (std::vector<std::vector<double>>{{0, 0, 0, 0, 151, -10}, {0, 0, 0, 0, 150, -9}}));
    for (const auto& at : argsOf(calls, "glRasterPos2i")) {
        EXPECT_EQ(at[0], 0);
        EXPECT_EQ(at[1], 0);
    }
}

// Sizes as large as an int holds: what the drawing may light is worked out
// without overflowing, and still holds the rectangle.
TEST_F(PanelFrame, TheLargestSizesGivenAreBoundedWithoutOverflow) {
    const int s = wexoHorizontalSlider(panel, 5, 5, INT_MAX, INT_MAX, 0.5f, nullptr);
    const wexo::Rect bounds = wexo::_wexoDrawnBounds(record(s));
    const wexo::Rect& r = record(s)->rect;
    EXPECT_LE(bounds.x, r.x);
    EXPECT_LE(bounds.y, r.y);
    EXPECT_GE(0LL + bounds.x + bounds.width, 0LL + r.x + r.width);
    EXPECT_GE(0LL + bounds.y + bounds.height, 0LL + r.y + r.height);
    const auto calls = frame();
    EXPECT_TRUE(draws(calls, s));
}

}  // namespace
