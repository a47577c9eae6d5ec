// SPDX-License-Identifier: MIT
// A set or a placement that changes nothing marks nothing changed: no redraw,
// no layout, and the text callback is not asked again.
#include <GL/glut.h>

#include <cstdio>
#include <ostream>

#include "support.h"

namespace {

struct Setter {
    const char* name;
    bool panelOnly;
    // What the slider is given first, if anything beyond the fixture's.
    int (*prepare)(int id);
    // What the slider holds, and something else.
    int (*same)(int id, int panel);
    int (*other)(int id, int panel);
};

void PrintTo(const Setter& s, std::ostream* os) { *os << s.name; }

const wexo::Placement& given(int id) { return wexo::_wexoSliderOf(id)->given; }

const Setter kSetters[] = {
    {"value", false, nullptr,
     [](int id, int) { return wexoSetSliderValue(id, wexoSliderValue(id)); },
     [](int id, int) { return wexoSetSliderValue(id, 0.7f); }},
    {"value beyond the range", false, [](int id) { return wexoSetSliderValue(id, 1.0f); },
     [](int id, int) { return wexoSetSliderValue(id, 5.0f); },
     [](int id, int) { return wexoSetSliderValue(id, 0.0f); }},
    {"place", false, nullptr,
     [](int id, int) {
         const wexo::Placement p = given(id);
         return wexoPlaceSlider(id, p.x, p.y, p.width, p.height);
     },
     [](int id, int) {
         const wexo::Placement p = given(id);
         return wexoPlaceSlider(id, p.x + 3, p.y, p.width, p.height);
     }},
    {"panel place", true, nullptr,
     [](int, int panel) { return wexoPlacePanel(panel, 10, 20, 400, 300); },
     [](int, int panel) { return wexoPlacePanel(panel, 11, 20, 400, 300); }},
    {"colour", false, nullptr,
     [](int id, int) { return wexoSetSliderColour(id, 0.2f, 0.4f, 0.6f); },
     [](int id, int) { return wexoSetSliderColour(id, 0.2f, 0.4f, 0.7f); }},
    {"colour beyond 1", false, nullptr,
     [](int id, int) { return wexoSetSliderColour(id, 0.2f, 0.4f, 0.6f); },
     [](int id, int) { return wexoSetSliderColour(id, 0.2f, 0.4f, 7.0f); }},
    {"panel colour", true, nullptr,
     [](int, int panel) { return wexoSetPanelColour(panel, 0.5f, 0.5f, 0.1f); },
     [](int, int panel) { return wexoSetPanelColour(panel, 0.5f, 0.5f, 0.2f); }},
    {"format", false, [](int id) { return wexoSetSliderFormat(id, "%.2f"); },
     [](int id, int) { return wexoSetSliderFormat(id, "%.2f"); },
     [](int id, int) { return wexoSetSliderFormat(id, "%.3f"); }},
    {"no format", false, nullptr, [](int id, int) { return wexoSetSliderFormat(id, nullptr); },
     [](int id, int) { return wexoSetSliderFormat(id, "%.3f"); }},
    {"steps", false, [](int id) { return wexoSetSliderSteps(id, 11); },
     [](int id, int) { return wexoSetSliderSteps(id, 11); },
     [](int id, int) { return wexoSetSliderSteps(id, 12); }},
    {"enabled", false, nullptr, [](int id, int) { return wexoSetSliderEnabled(id, 1); },
     [](int id, int) { return wexoSetSliderEnabled(id, 0); }},
};

class Unchanged : public ToolkitTest, public ::testing::WithParamInterface<Setter> {
protected:
    // A slider window, or a slider in a panel, holding what the setters'
    // `same` give it.
    void make(bool inPanel) {
        parent = makeParent(600, 620);
        panel = inPanel ? wexoCreatePanel(parent, 10, 20, 400, 300) : 0;
        id = wexoHorizontalSlider(inPanel ? panel : parent, 10, 10, 300, 20, 0.3f, nullptr);
        ASSERT_EQ(wexoSetSliderColour(id, 0.2f, 0.4f, 0.6f), 0);
        if (inPanel) {
            ASSERT_EQ(wexoSetPanelColour(panel, 0.5f, 0.5f, 0.1f), 0);
        }
        if (GetParam().prepare != nullptr) {
            ASSERT_EQ(GetParam().prepare(id), 0);
        }
        fake::clearCalls();
        fake::clearRedisplays();
    }

    int parent = 0;
    int panel = 0;
    int id = 0;
};

TEST_P(Unchanged, ASetterGivenWhatTheSliderHoldsCallsNothing) {
    const Setter& s = GetParam();
    for (bool inPanel : {false, true}) {
        if (s.panelOnly && !inPanel) continue;
        SCOPED_TRACE(inPanel ? "in a panel" : "slider window");
        make(inPanel);
        const wexo::Slider before = *record(id);
        EXPECT_EQ(s.same(id, panel), 0);
        EXPECT_EQ(fake::callNames(), std::vector<std::string>{});
        EXPECT_EQ(record(id)->value, before.value);
        EXPECT_EQ(record(id)->knob, before.knob);
        // Anything else is a change, drawn.
        EXPECT_EQ(s.other(id, panel), 0);
        EXPECT_FALSE(fake::calls("glutPostRedisplay").empty());
        fake::endTurn();
        freeRecords();
        ToolkitTest::SetUp();
    }
}

INSTANTIATE_TEST_SUITE_P(Setters, Unchanged, ::testing::ValuesIn(kSetters));

// ---- a text callback that sets or places its own slider ----------------------

int asked = 0;
bool placeIt = false;
float drift = 0.0f;  // added to the value each call: 0 sets what it was given

int sayAndSet(int id, float value, char* buffer, int size, void*) {
    ++asked;
    if (placeIt) {
        const wexo::Placement p = given(id);
        wexoPlaceSlider(id, p.x, p.y, p.width, p.height);
    } else {
        wexoSetSliderValue(id, value + drift);
    }
    return std::snprintf(buffer, static_cast<std::size_t>(size), "%d",
                         static_cast<int>(value * 100));
}

class OwnText : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        asked = 0;
        drift = 0.0f;
    }

    // A frame of the host's window, as freeglut gives it when one was asked.
    static bool frameIfAsked(int window) {
        if (fake::window(window).redisplays == 0) return false;
        fake::clearRedisplays();
        fake::deliverDisplay(window);
        return true;
    }
};

TEST_F(OwnText, ACallbackThatSetsOrPlacesItsSliderAsItIsMakesNoFurtherFrame) {
    for (bool inPanel : {false, true}) {
        for (bool place : {false, true}) {
            SCOPED_TRACE(std::string(inPanel ? "panel, " : "window, ") + (place ? "place" : "set"));
            placeIt = place;
            const int parent = makeParent(600, 620);
            const int in = inPanel ? wexoCreatePanel(parent, 0, 0, 500, 500) : parent;
            const int id = wexoHorizontalSlider(in, 10, 10, 300, 20, 0.3f, nullptr);
            ASSERT_EQ(wexoSetSliderText(id, sayAndSet, nullptr), 0);
            const int window = record(id)->host->window;
            // The program moves the value: one frame asks the words anew.
            wexoSetSliderValue(id, 0.6f);
            asked = 0;
            int frames = 0;
            while (frames < 10 && frameIfAsked(window)) ++frames;
            EXPECT_EQ(frames, 1);
            EXPECT_EQ(asked, 1);
            fake::endTurn();
            freeRecords();
            SetUp();
        }
    }
}

TEST_F(OwnText, ACallbackThatChangesItsSliderEveryCallRunsOnceAFrame) {
    placeIt = false;
    drift = 0.001f;
    const int parent = makeParent(600, 620);
    const int id = wexoHorizontalSlider(parent, 10, 10, 300, 20, 0.3f, nullptr);
    ASSERT_EQ(wexoSetSliderText(id, sayAndSet, nullptr), 0);
    for (int frame = 1; frame <= 5; frame++) {
        asked = 0;
        ASSERT_TRUE(frameIfAsked(id)) << "frame " << frame;
        EXPECT_EQ(asked, 1) << "frame " << frame;
    }
}

void doneHeard(int, float value, void* data) {
    static_cast<std::vector<float>*>(data)->push_back(value);
}

// Setting the value it has, mid-drag, is no change of the program's: the
// user's edit still counts from where it began.
TEST_F(OwnText, SettingItsOwnValueMidDragKeepsTheDoneNotice) {
    placeIt = false;
    const int parent = makeParent(600, 620);
    const int id = wexoHorizontalSlider(parent, 0, 0, 580, 20, 0.5f, nullptr);
    std::vector<float> dones;
    wexoSetSliderDoneCallback(id, doneHeard, &dones);
    ASSERT_EQ(wexoSetSliderText(id, sayAndSet, nullptr), 0);
    const int knob = record(id)->knob;
    fake::deliverMouse(id, GLUT_LEFT_BUTTON, GLUT_DOWN, knob, 10);
    fake::deliverMotion(id, knob + 40, 10);
    const float left = wexoSliderValue(id);
    asked = 0;
    fake::deliverDisplay(id);
    ASSERT_EQ(asked, 1);
    fake::deliverMouse(id, GLUT_LEFT_BUTTON, GLUT_UP, knob + 40, 10);
    EXPECT_EQ(dones, std::vector<float>{left});
}

}  // namespace
