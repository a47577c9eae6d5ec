// SPDX-License-Identifier: MIT
// Panels that scroll: the content's extent, the scroll clamped to it, the
// wheel, and presses, hover, drags and frames that follow the content.
#include <GL/glut.h>

#include <climits>
#include <string>
#include <vector>

#include "support.h"

namespace {

using noted::changed;
using noted::done;

constexpr int kWidth = 400;
constexpr int kHeight = 300;
constexpr const char* kCopy = "GLX_MESA_copy_sub_buffer";

class Scroll : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        fake::state().glxExtensions = kCopy;
        parent = makeParent(600, 400);
        panel = wexoCreatePanel(parent, 10, 20, kWidth, kHeight);
        glutSetWindow(parent);
    }

    // A horizontal slider in the panel, its reports noted.
    int make(int x, int y, int width, int height, float value = 0.5f) const {
        const int s = wexoHorizontalSlider(panel, x, y, width, height, value, nullptr);
        wexoSetSliderCallback(s, changed, nullptr);
        wexoSetSliderDoneCallback(s, done, nullptr);
        return s;
    }

    // A column of `count` sliders 200 wide and 20 high, one every 40 pixels
    // from the top: content 200 wide and 40 * count - 20 high.
    std::vector<int> column(int count) const {
        std::vector<int> out;
        for (int i = 0; i < count; i++) out.push_back(make(0, 40 * i, 200, 20));
        return out;
    }

    std::vector<int> scroll() const {
        int x = -1;
        int y = -1;
        EXPECT_EQ(wexoPanelScroll(panel, &x, &y), 0);
        return {x, y};
    }
    std::vector<int> content() const {
        int w = -1;
        int h = -1;
        EXPECT_EQ(wexoPanelContent(panel, &w, &h), 0);
        return {w, h};
    }

    // A wheel or sideways notch at (x, y) of the panel's window, and its release.
    void wheel(int button, int x, int y) const {
        fake::deliverMouse(panel, button, GLUT_DOWN, x, y);
        fake::deliverMouse(panel, button, GLUT_UP, x, y);
    }

    static std::vector<int> idsOf(const char* name) {
        std::vector<int> out;
        for (const fake::Call& c : fake::calls(name)) out.push_back(int(c.args[0]));
        return out;
    }

    int parent = 0;
    int panel = 0;
};

struct Clamp {
    int x;
    int y;
    int wantX;
    int wantY;
};

TEST_F(Scroll, IsClampedToTheContentLessThePanel) {
    // Content 500 x 1000 in a 400 x 300 panel: up to (100, 700).
    make(0, 0, 500, 20);
    make(0, 980, 100, 20);
    EXPECT_EQ(content(), (std::vector<int>{500, 1000}));
    const Clamp cases[] = {
        {0, 0, 0, 0},
        {30, 250, 30, 250},
        {100, 700, 100, 700},
        {101, 701, 100, 700},
        {-1, -1, 0, 0},
        {INT_MAX, INT_MAX, 100, 700},
        {INT_MIN, INT_MIN, 0, 0},
        {INT_MAX, INT_MIN, 100, 0},
        {-40, 500, 0, 500},
    };
    for (const Clamp& c : cases) {
        EXPECT_EQ(wexoScrollPanel(panel, c.x, c.y), 0);
        EXPECT_EQ(scroll(), (std::vector<int>{c.wantX, c.wantY})) << c.x << ", " << c.y;
    }
}

TEST_F(Scroll, ContentSmallerThanThePanelDoesNotScroll) {
    // Its far edges, also where they fall short of the panel's.
    make(10, 30, 200, 20);
    EXPECT_EQ(content(), (std::vector<int>{210, 50}));
    for (int v : {1, 50, INT_MAX, INT_MIN}) {
        EXPECT_EQ(wexoScrollPanel(panel, v, v), 0);
        EXPECT_EQ(scroll(), (std::vector<int>{0, 0}));
    }
    // An empty panel has no content.
    const int empty = wexoCreatePanel(parent, 0, 0, 100, 100);
    int w = -1;
    int h = -1;
    EXPECT_EQ(wexoPanelContent(empty, &w, &h), 0);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
}

TEST_F(Scroll, IdsThatAreNoPanelAndNullPointersWriteNothing) {
    const int s = make(0, 0, 100, 20);
    const int window = wexoHorizontalSlider(parent, 0, 0, 100, 20, 0.5f, nullptr);
    for (int id : {0, -1, s, window, parent, INT_MAX, INT_MIN}) {
        int x = 7;
        int y = 8;
        EXPECT_EQ(wexoScrollPanel(id, 1, 1), -1) << id;
        EXPECT_EQ(wexoPanelScroll(id, &x, &y), -1) << id;
        EXPECT_EQ(wexoPanelContent(id, &x, &y), -1) << id;
        EXPECT_EQ(x, 7);
        EXPECT_EQ(y, 8);
    }
    int v = 9;
    EXPECT_EQ(wexoPanelScroll(panel, nullptr, &v), -1);
    EXPECT_EQ(wexoPanelScroll(panel, &v, nullptr), -1);
    EXPECT_EQ(wexoPanelContent(panel, nullptr, &v), -1);
    EXPECT_EQ(wexoPanelContent(panel, &v, nullptr), -1);
    EXPECT_EQ(v, 9);
    // A destroyed panel is no panel.
    wexoDestroyPanel(panel);
    EXPECT_EQ(wexoScrollPanel(panel, 0, 0), -1);
}

TEST_F(Scroll, IsClampedAgainAsTheContentOrThePanelChanges) {
    const std::vector<int> sliders = column(20);  // 780 high
    wexoScrollPanel(panel, 0, INT_MAX);
    EXPECT_EQ(scroll(), (std::vector<int>{0, 480}));

    // The last slider moved up: the content ends at the one before it.
    wexoPlaceSlider(sliders.back(), 0, 0, 200, 20);
    EXPECT_EQ(content(), (std::vector<int>{200, 740}));
    EXPECT_EQ(scroll(), (std::vector<int>{0, 440}));

    // Destroyed, the next one up goes too.
    wexoDestroySlider(sliders[18]);
    EXPECT_EQ(content(), (std::vector<int>{200, 700}));
    EXPECT_EQ(scroll(), (std::vector<int>{0, 400}));

    // A panel made taller by its parent's layout shows more.
    wexoPlacePanel(panel, 10, 20, kWidth, -10);
    wexoReshapeWindow(parent, 600, 650);
    EXPECT_EQ(record(sliders[0])->host->placed.height, 620);
    EXPECT_EQ(scroll(), (std::vector<int>{0, 80}));
    wexoReshapeWindow(parent, 600, 900);
    EXPECT_EQ(scroll(), (std::vector<int>{0, 0}));
    // Placed anew further down, the content grows and the scroll may follow.
    wexoPlaceSlider(sliders[0], 0, 2000, 200, 20);
    EXPECT_EQ(content(), (std::vector<int>{200, 2020}));
    EXPECT_EQ(wexoScrollPanel(panel, 0, INT_MAX), 0);
    EXPECT_EQ(scroll(), (std::vector<int>{0, 2020 - 870}));
}

TEST_F(Scroll, SliderRectsStayInTheContentsPixels) {
    const std::vector<int> sliders = column(20);
    wexoScrollPanel(panel, 0, 200);
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    ASSERT_EQ(wexoSliderRect(sliders[10], &x, &y, &w, &h), 0);
    EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{0, 400, 200, 20}));
}

// A notch over the panel, and what it did: the scroll, and the values.
struct Notch {
    const char* name;
    int button;
    bool wheelOn;   // the slider under the pointer has its wheel on
    bool disabled;  // and is disabled
    bool beside;    // the pointer is beside every slider
    bool scrolls;   // the panel scrolls
    int wantX;
    int wantY;
};

void PrintTo(const Notch& n, std::ostream* os) { *os << n.name; }

class WheelOverPanel : public Scroll, public ::testing::WithParamInterface<Notch> {};

TEST_P(WheelOverPanel, ScrollsUnlessTheSliderTakesTheWheel) {
    const Notch& n = GetParam();
    // Content 800 x 780 in 400 x 300, scrolled to (80, 80) first.
    const std::vector<int> sliders = column(20);
    make(0, 0, 800, 10);
    for (int s : sliders) wexoSetSliderWheel(s, n.wheelOn ? 1 : 0);
    for (int s : sliders) wexoSetSliderEnabled(s, n.disabled ? 0 : 1);
    wexoScrollPanel(panel, 80, 80);
    fake::clearCalls();
    // Over sliders[3] (content y 120..140 less 80), or beside them all.
    const int x = n.beside ? 300 : 50;
    const int y = n.beside ? 150 : 50;
    wheel(n.button, x, y);
    EXPECT_EQ(scroll(), (std::vector<int>{n.wantX, n.wantY}));
    const bool paged = !n.scrolls && n.wheelOn && !n.disabled && !n.beside;
    EXPECT_EQ(idsOf("changed"), paged ? std::vector<int>{sliders[3]} : std::vector<int>{});
    // A notch is never a press: no grab, no drag, no edit open.
    EXPECT_EQ(wexo::interaction.grabButtons, 0u);
    EXPECT_EQ(wexo::interaction.dragSlider, nullptr);
    EXPECT_EQ(wexo::interaction.pointerEdit.slider, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Notches, WheelOverPanel,
    ::testing::Values(Notch{"DownOverASliderWithoutWheel", 4, false, false, false, true, 80, 120},
                      Notch{"UpOverASliderWithoutWheel", 3, false, false, false, true, 80, 40},
                      Notch{"DownBesideEverySlider", 4, true, false, true, true, 80, 120},
                      Notch{"DownOverASliderThatTakesIt", 4, true, false, false, false, 80, 80},
                      Notch{"UpOverASliderThatTakesIt", 3, true, false, false, false, 80, 80},
                      Notch{"DownOverADisabledWheelSlider", 4, true, true, false, true, 80, 120},
                      Notch{"RightWhereWider", 6, false, false, false, true, 120, 80},
                      Notch{"LeftWhereWider", 5, false, false, false, true, 40, 80},
                      Notch{"SidewaysOverASliderThatTakesIt", 6, true, false, false, false, 80,
                            80}),
    [](const ::testing::TestParamInfo<Notch>& p) { return std::string(p.param.name); });

TEST_F(Scroll, TheWheelDoesNotScrollContentThatFits) {
    // As tall as the panel, and no wider: notches over it are as before.
    const int a = make(0, 0, 400, 20);
    make(0, 280, 100, 20);
    for (int button : {3, 4, 5, 6}) wheel(button, 350, 150);
    EXPECT_EQ(scroll(), (std::vector<int>{0, 0}));
    // The wheel on a slider still pages it.
    wexoSetSliderWheel(a, 1);
    fake::clearCalls();
    wheel(4, 50, 10);
    EXPECT_EQ(idsOf("changed"), std::vector<int>{a});
    // The far end stops a notch short.
    const int tall = wexoCreatePanel(parent, 0, 0, 100, 100);
    wexoHorizontalSlider(tall, 0, 110, 50, 20, 0.5f, nullptr);
    fake::deliverMouse(tall, 4, GLUT_DOWN, 80, 50);
    fake::deliverMouse(tall, 4, GLUT_UP, 80, 50);
    int x = 0;
    int y = 0;
    wexoPanelScroll(tall, &x, &y);
    EXPECT_EQ(y, 30);
}

TEST_F(Scroll, APressAfterAScrollHitsTheSliderNowUnderThePointer) {
    const std::vector<int> sliders = column(20);
    wheel(4, 300, 150);
    wheel(4, 300, 150);  // 80 down: sliders[2] at the top of the window
    fake::clearCalls();
    // A press beside the knob, on the left, at window y 10.
    fake::deliverMouse(panel, GLUT_LEFT_BUTTON, GLUT_DOWN, 5, 10);
    fake::deliverMouse(panel, GLUT_LEFT_BUTTON, GLUT_UP, 5, 10);
    EXPECT_EQ(idsOf("changed"), std::vector<int>{sliders[2]});
    EXPECT_LT(wexoSliderValue(sliders[2]), 0.5f);
    EXPECT_EQ(wexoSliderValue(sliders[0]), 0.5f);
    // Between sliders now, where there was one before the scroll.
    fake::clearCalls();
    fake::deliverMouse(panel, GLUT_LEFT_BUTTON, GLUT_DOWN, 5, 30);
    fake::deliverMouse(panel, GLUT_LEFT_BUTTON, GLUT_UP, 5, 30);
    EXPECT_TRUE(idsOf("changed").empty());
}

TEST_F(Scroll, TheKnobThatComesUnderARestingPointerLights) {
    const std::vector<int> sliders = column(20);
    const int knobX = record(sliders[0])->knob;
    fake::deliverPassive(panel, knobX, 10);
    EXPECT_EQ(record(sliders[0])->highlighted, 1);
    // A notch: sliders[1] comes under the pointer, its knob lit.
    wheel(4, knobX, 10);
    EXPECT_EQ(record(sliders[0])->highlighted, 0);
    EXPECT_EQ(record(sliders[1])->highlighted, 1);
    EXPECT_EQ(wexo::interaction.pointerSlider, record(sliders[1]));
    // The program's scroll, the pointer resting: between sliders, none lit.
    wexoScrollPanel(panel, 0, 60);
    EXPECT_EQ(record(sliders[1])->highlighted, 0);
    EXPECT_EQ(record(sliders[2])->highlighted, 0);
    // Hover goes by the content as scrolled: window y 30 is content y 90.
    fake::deliverPassive(panel, record(sliders[2])->knob, 30);
    EXPECT_EQ(record(sliders[2])->highlighted, 1);
    EXPECT_EQ(wexoSliderValue(sliders[2]), 0.5f);
}

TEST_F(Scroll, ADragCarriedByAScrollChangesNoValue) {
    const std::vector<int> sliders = column(20);
    const int s = sliders[1];
    const int knob = record(s)->knob;
    fake::deliverMouse(panel, GLUT_LEFT_BUTTON, GLUT_DOWN, knob, 50);
    const float before = wexoSliderValue(s);
    fake::clearCalls();
    // The wheel scrolls under the held knob; so does the program.
    wheel(4, knob, 50);
    wexoScrollPanel(panel, 0, 20);
    EXPECT_EQ(wexoSliderValue(s), before);
    EXPECT_TRUE(idsOf("changed").empty());
    EXPECT_EQ(wexo::interaction.dragSlider, record(s));
    // The pointer still where it was: a motion there moves nothing; ten
    // pixels right move the knob ten.
    fake::deliverMotion(panel, knob, 50);
    EXPECT_EQ(record(s)->knob, knob);
    fake::deliverMotion(panel, knob + 10, 50);
    EXPECT_EQ(record(s)->knob, knob + 10);
    fake::deliverMouse(panel, GLUT_LEFT_BUTTON, GLUT_UP, knob + 10, 50);
    EXPECT_EQ(idsOf("done"), std::vector<int>{s});
}

TEST_F(Scroll, KeysBesideTheSlidersAreForwardedInTheParentsPixels) {
    static std::vector<int> seen;
    seen.clear();
    wexoForwardKeys(parent, nullptr, [](int, int x, int y) {
        seen.push_back(x);
        seen.push_back(y);
    });
    const std::vector<int> sliders = column(20);
    wexoScrollPanel(panel, 0, 100);
    // Over a slider that does not use the key: as pressed there.
    fake::deliverSpecial(panel, GLUT_KEY_F5, 30, 25);
    EXPECT_EQ(seen, (std::vector<int>{10 + 30, 20 + 25}));
}

class ScrollFrame : public Scroll {
protected:
    std::vector<fake::Call> frame() const {
        fake::clearCalls();
        fake::deliverDisplay(panel);
        std::vector<fake::Call> calls = fake::state().calls;
        fake::clearCalls();
        return calls;
    }
    // Whether the frame began to draw the slider where the window shows it.
    static bool draws(const std::vector<fake::Call>& calls, int s) {
        const wexo::Rect r = wexo::_wexoOnWindow(record(s));
        const double bottom = kHeight - r.y - r.height;
        const std::vector<double> fill{double(r.x), bottom, double(r.x + r.width),
                                       bottom + r.height};
        for (std::size_t i = 1; i < calls.size(); i++) {
            if (calls[i].name == "glRectf" && calls[i].args == fill &&
                calls[i - 1].name == "glColor3f" && calls[i - 1].args[0] == 0.0)
                return true;
        }
        return false;
    }
    static int count(const std::vector<fake::Call>& calls, const char* name) {
        int n = 0;
        for (const fake::Call& c : calls) n += c.name == name;
        return n;
    }
};

TEST_F(ScrollFrame, AfterAScrollDrawsWhatIsInViewAndThenOnlyWhatChanges) {
    const std::vector<int> sliders = column(20);
    fake::deliverReshape(panel, kWidth, kHeight);
    frame();
    frame();
    wexoScrollPanel(panel, 0, 400);  // sliders 10 to 17 in view
    const auto calls = frame();
    for (std::size_t i = 0; i < sliders.size(); i++) {
        const bool inView = i >= 10 && i <= 17;
        EXPECT_EQ(draws(calls, sliders[i]), inView) << i;
    }
    EXPECT_EQ(count(calls, "glutSwapBuffers"), 0);
    // A change after it draws that slider alone, where the window shows it.
    wexoSetSliderValue(sliders[12], 0.9f);
    const auto after = frame();
    EXPECT_TRUE(draws(after, sliders[12]));
    EXPECT_FALSE(draws(after, sliders[11]));
    EXPECT_EQ(count(after, "glClear"), 0);
    std::vector<std::vector<double>> copies;
    for (const fake::Call& c : after) {
        if (c.name == "glXCopySubBufferMESA") copies.push_back(c.args);
    }
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0], (std::vector<double>{double(panel), 0, kHeight - 80 - 20, 200, 20}));
    // Scrolled back, a slider that left the view and changed meanwhile is
    // drawn as it is now.
    wexoSetSliderValue(sliders[0], 0.1f);
    wexoScrollPanel(panel, 0, 0);
    const auto back = frame();
    EXPECT_TRUE(draws(back, sliders[0]));
    EXPECT_FALSE(draws(back, sliders[12]));
}

TEST_F(ScrollFrame, AShortScrollMovesThePixelsAndDrawsWhatCameIntoView) {
    const std::vector<int> sliders = column(20);
    fake::deliverReshape(panel, kWidth, kHeight);
    frame();
    frame();
    // 30 down: what stays moves up 30 within the back buffer, bottom-up.
    wexoScrollPanel(panel, 0, 30);
    const auto calls = frame();
    std::vector<std::vector<double>> moves;
    std::vector<std::vector<double>> copies;
    for (const fake::Call& c : calls) {
        if (c.name == "glCopyPixels") moves.push_back(c.args);
        if (c.name == "glXCopySubBufferMESA") copies.push_back(c.args);
    }
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0], (std::vector<double>{0, 0, kWidth, kHeight - 30, GL_COLOR}));
    EXPECT_EQ(count(calls, "glClear"), 0);
    // The strip from content y 300 to 330: sliders[7] (280..300) is not in
    // it, sliders[8] (320..340) is, and nothing above.
    for (std::size_t i = 0; i < sliders.size(); i++)
        EXPECT_EQ(draws(calls, sliders[i]), i == 8) << i;
    // The whole window shown once.
    EXPECT_EQ(copies, (std::vector<std::vector<double>>{{double(panel), 0, 0, kWidth, kHeight}}));
    // 25 back up and a value changed meanwhile: the strip at the top and
    // the slider that changed.
    wexoSetSliderValue(sliders[5], 0.9f);
    wexoScrollPanel(panel, 0, 5);
    const auto back = frame();
    for (std::size_t i = 0; i < sliders.size(); i++)
        EXPECT_EQ(draws(back, sliders[i]), i == 0 || i == 5) << i;
    EXPECT_EQ(count(back, "glClear"), 0);
}

}  // namespace

namespace {

class Scrollbar : public Scroll {
protected:
    void SetUp() override {
        Scroll::SetUp();
        ASSERT_EQ(wexoSetPanelScrollbar(panel, 1), 0);
    }
    const wexo::Slider* bar() const { return wexo::_wexoShownBar(wexo::_wexoPanelOf(panel)); }
    // The knob's middle along the scroll slider, top-down in the window.
    int knobY() const { return kHeight - bar()->knob; }
    static constexpr int kBarX = kWidth - 8;
};

TEST_F(Scrollbar, ShowsWhileTheContentIsTallerAndNarrowsTheLayout) {
    const int wide = make(0, 0, -1, 20);
    EXPECT_EQ(bar(), nullptr);
    EXPECT_EQ(record(wide)->rect.width, kWidth - 1);
    // Content taller than the panel: the scroll slider along the right edge.
    const int low = make(0, 400, 100, 20);
    ASSERT_NE(bar(), nullptr);
    EXPECT_EQ(bar()->rect.x, kWidth - 16);
    EXPECT_EQ(bar()->rect.y, 0);
    EXPECT_EQ(bar()->rect.width, 16);
    EXPECT_EQ(bar()->rect.height, kHeight);
    EXPECT_EQ(record(wide)->rect.width, kWidth - 16 - 1);
    EXPECT_EQ(content(), (std::vector<int>{kWidth - 17, 420}));
    // Shrunk to fit, it goes, and the layout has the whole width again.
    wexoPlaceSlider(low, 0, 100, 100, 20);
    EXPECT_EQ(bar(), nullptr);
    EXPECT_EQ(record(wide)->rect.width, kWidth - 1);
    // Turned off, it does not come back with the content.
    wexoSetPanelScrollbar(panel, 0);
    wexoPlaceSlider(low, 0, 400, 100, 20);
    EXPECT_EQ(bar(), nullptr);
    EXPECT_EQ(record(wide)->rect.width, kWidth - 1);
    EXPECT_EQ(wexoSetPanelScrollbar(low, 1), -1);
    EXPECT_EQ(wexoSetPanelScrollbar(parent, 1), -1);
}

TEST_F(Scrollbar, IsNoSliderOfTheProgramsAndItsKnobFollowsTheScroll) {
    const std::vector<int> sliders = column(20);
    ASSERT_NE(bar(), nullptr);
    std::vector<int> ids(30, 0);
    EXPECT_EQ(wexoSliders(panel, ids.data(), 30), 20);
    ids.resize(20);
    EXPECT_EQ(ids, sliders);
    EXPECT_EQ(wexoIsSlider(bar()->id), 0);
    float min = 0;
    float max = 0;
    EXPECT_EQ(wexoSliderRange(bar()->id, &min, &max), -1);
    // At the top of the content, the knob at the top of its travel.
    EXPECT_EQ(bar()->knob, kHeight - wexo::kKnobHighMargin);
    wexoScrollPanel(panel, 0, INT_MAX);
    EXPECT_EQ(bar()->knob, wexo::kKnobLow);
    // A taller panel clamps the scroll again, the knob still at the bottom.
    wexoPlacePanel(panel, 10, 20, kWidth, 350);
    EXPECT_EQ(scroll(), (std::vector<int>{0, 780 - 350}));
    EXPECT_EQ(bar()->rect.height, 350);
    EXPECT_EQ(bar()->knob, wexo::kKnobLow);
    // With focus on, Tab walks the program's sliders only.
    for (int s : sliders) wexoSetSliderKeys(s, 1);
    wexoSetFocus(parent, 1);
    for (int i = 0; i < 21; i++) {
        fake::deliverKeyboard(panel, '\t', 50, 50);
        EXPECT_NE(wexoFocusedSlider(parent), bar()->id);
    }
    EXPECT_EQ(wexoFocusedSlider(parent), sliders[0]);
}

TEST_F(Scrollbar, DraggingItScrollsAndReportsNothing) {
    const std::vector<int> sliders = column(20);  // 780 high, 480 to scroll
    fake::clearCalls();
    fake::deliverMouse(panel, GLUT_LEFT_BUTTON, GLUT_DOWN, kBarX, knobY());
    EXPECT_EQ(scroll(), (std::vector<int>{0, 0}));
    // The whole travel down, and beyond: the bottom of the content.
    const int travel = kHeight - wexo::kKnobHighMargin - wexo::kKnobLow;
    fake::deliverMotion(panel, kBarX, knobY() + travel / 2);
    const std::vector<int> half = scroll();
    EXPECT_GT(half[1], 200);
    EXPECT_LT(half[1], 280);
    fake::deliverMotion(panel, kBarX, kHeight + 50);
    EXPECT_EQ(scroll(), (std::vector<int>{0, 480}));
    fake::deliverMouse(panel, GLUT_LEFT_BUTTON, GLUT_UP, kBarX, kHeight + 50);
    EXPECT_TRUE(idsOf("changed").empty());
    EXPECT_TRUE(idsOf("done").empty());
    for (int s : sliders) EXPECT_EQ(wexoSliderValue(s), 0.5f);
    EXPECT_EQ(wexo::interaction.grabButtons, 0u);
}

TEST_F(Scrollbar, PagingAndTheWheelOnItScroll) {
    column(20);
    // A press below the knob pages down, held it repeats.
    fake::deliverMouse(panel, GLUT_LEFT_BUTTON, GLUT_DOWN, kBarX, kHeight - 5);
    const int paged = scroll()[1];
    EXPECT_GT(paged, 0);
    fake::advance(700);
    const int repeated = scroll()[1];
    EXPECT_GT(repeated, paged);
    fake::deliverMouse(panel, GLUT_LEFT_BUTTON, GLUT_UP, kBarX, kHeight - 5);
    fake::advance(700);
    EXPECT_EQ(scroll()[1], repeated);
    EXPECT_TRUE(idsOf("changed").empty());
    // A notch on it: 40 pixels, and the knob follows.
    wexoScrollPanel(panel, 0, 0);
    const int top = bar()->knob;
    wheel(4, kBarX, 100);
    EXPECT_EQ(scroll(), (std::vector<int>{0, 40}));
    EXPECT_LT(bar()->knob, top);
    wheel(3, kBarX, 100);
    EXPECT_EQ(scroll(), (std::vector<int>{0, 0}));
    EXPECT_EQ(bar()->knob, top);
}

TEST_F(Scrollbar, FramesDrawItOverTheContent) {
    const std::vector<int> sliders = column(20);
    fake::deliverReshape(panel, kWidth, kHeight);
    fake::clearCalls();
    fake::deliverDisplay(panel);
    // Its trough cleared in the window's pixels, last of all.
    const std::vector<double> fill{kWidth - 16, 0, kWidth, kHeight};
    std::size_t at = 0;
    std::size_t lastSlider = 0;
    const std::vector<fake::Call>& calls = fake::state().calls;
    for (std::size_t i = 0; i < calls.size(); i++) {
        if (calls[i].name == "glRectf" && calls[i].args == fill) at = i;
        if (calls[i].name == "glRectf" && calls[i].args[0] == 0 && calls[i].args[2] == 200)
            lastSlider = i;
    }
    EXPECT_GT(at, 0u);
    EXPECT_GT(at, lastSlider);
    // Its lines within its own 16 pixels.
    for (std::size_t i = at; i < calls.size(); i++) {
        if (calls[i].name != "glVertex2f") continue;
        EXPECT_GE(calls[i].args[0], kWidth - 16 - 1);
        EXPECT_LE(calls[i].args[0], kWidth + 1);
    }
    // Drawn in a viewport of the whole window, its edge included.
    for (const fake::Call& c : calls) {
        if (c.name == "glViewport") {
            EXPECT_EQ(c.args, (std::vector<double>{0, 0, kWidth, kHeight}));
        }
    }
}

}  // namespace

namespace {

// The panel or its parent destroyed while the scroll slider is held or
// repeating: nothing of the interaction is left holding it.
struct Gone {
    const char* name;
    bool parent;  // the parent window destroyed, else the panel through the toolkit
    bool paging;  // pressed beside the knob, its repeat pending, else dragging
};

void PrintTo(const Gone& g, std::ostream* os) { *os << g.name; }

class ScrollbarGone : public Scrollbar, public ::testing::WithParamInterface<Gone> {};

TEST_P(ScrollbarGone, WhileHeldLeavesNothingBehind) {
    const Gone& g = GetParam();
    column(20);
    const int y = g.paging ? kHeight - 5 : knobY();
    fake::deliverMouse(panel, GLUT_LEFT_BUTTON, GLUT_DOWN, kBarX, y);
    if (g.paging) {
        EXPECT_NE(wexo::interaction.repeatDirection, 0);
    } else {
        EXPECT_EQ(wexo::interaction.dragSlider, bar());
    }
    if (g.parent) {
        glutDestroyWindow(parent);
    } else {
        EXPECT_EQ(wexoDestroyPanel(panel), 0);
    }
    fake::endTurn();
    EXPECT_EQ(wexo::interaction.dragSlider, nullptr);
    EXPECT_EQ(wexo::interaction.grabSlider, nullptr);
    EXPECT_EQ(wexo::interaction.pointerSlider, nullptr);
    // The repeat's firing finds nothing to page.
    fake::advance(700);
    EXPECT_EQ(wexoScrollPanel(panel, 0, 10), -1);
    EXPECT_TRUE(idsOf("changed").empty());
}

INSTANTIATE_TEST_SUITE_P(Orders, ScrollbarGone,
                         ::testing::Values(Gone{"PanelDestroyedMidDrag", false, false},
                                           Gone{"PanelDestroyedMidRepeat", false, true},
                                           Gone{"ParentDestroyedMidDrag", true, false},
                                           Gone{"ParentDestroyedMidRepeat", true, true}),
                         [](const ::testing::TestParamInfo<Gone>& p) {
                             return std::string(p.param.name);
                         });

}  // namespace
