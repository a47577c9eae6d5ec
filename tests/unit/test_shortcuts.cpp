// SPDX-License-Identifier: MIT
// The program's keys over its sliders: keys with modifiers, keys over a
// disabled slider, and the releases of the keys that are forwarded.
#include <GL/glut.h>
// After glut.h, which defines what it needs.
#include <GL/freeglut_ext.h>

#include <climits>
#include <string>
#include <vector>

#include "support.h"

namespace {

constexpr int kLength = 580;
constexpr int kAcross = 20;

void pressed(unsigned char key, int x, int y) {
    fake::note("keyboard", {double(key), double(x), double(y)});
}
void pressedSpecial(int key, int x, int y) {
    fake::note("special", {double(key), double(x), double(y)});
}
void released(unsigned char key, int x, int y) {
    fake::note("keyboard up", {double(key), double(x), double(y)});
}
void releasedSpecial(int key, int x, int y) {
    fake::note("special up", {double(key), double(x), double(y)});
}

class Shortcuts : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        parent = makeParent(600, 620);
        id = wexoHorizontalSlider(parent, 10, 30, kLength, kAcross, 0.5f, nullptr);
        wexoSetSliderKeys(id, 1);
        glutSetWindow(parent);
        fake::clearCalls();
    }

    // The keys noted under `name`, each with the parent current and at the
    // pointer's place in the parent, (7, 9) in the slider.
    std::vector<int> got(const char* name) const {
        std::vector<int> keys;
        for (const fake::Call& c : fake::calls(name)) {
            EXPECT_EQ(c.window, parent) << name;
            EXPECT_EQ(c.args[1], 10 + 7) << name;
            EXPECT_EQ(c.args[2], 30 + 9) << name;
            keys.push_back(static_cast<int>(c.args[0]));
        }
        return keys;
    }

    void special(int key, int modifiers = 0) { fake::deliverSpecial(id, key, 7, 9, modifiers); }
    void specialUp(int key) { fake::deliverSpecialUp(id, key, 7, 9); }

    int parent = 0;
    int id = 0;
};

// ---- modifiers -------------------------------------------------------------------

TEST_F(Shortcuts, AKeyWithShiftCtrlOrAltIsForwardedAndMovesNothing) {
    ASSERT_EQ(wexoForwardKeys(parent, pressed, pressedSpecial), 0);
    const int keys[] = {GLUT_KEY_HOME, GLUT_KEY_RIGHT, GLUT_KEY_LEFT, GLUT_KEY_PAGE_UP};
    const int modifiers[] = {GLUT_ACTIVE_SHIFT, GLUT_ACTIVE_CTRL, GLUT_ACTIVE_ALT,
                             GLUT_ACTIVE_SHIFT | GLUT_ACTIVE_CTRL};
    std::vector<int> want;
    for (int m : modifiers) {
        for (int k : keys) {
            special(k, m);
            specialUp(k);
            want.push_back(k);
        }
    }
    fake::advance(100);
    EXPECT_EQ(got("special"), want);
    EXPECT_EQ(wexoSliderValue(id), 0.5f);
    EXPECT_EQ(wexoSliderEditing(id), 0);
    // Without them the slider takes its keys again.
    special(GLUT_KEY_HOME);
    EXPECT_EQ(wexoSliderValue(id), 0.0f);
    EXPECT_EQ(got("special").size(), want.size());
}

TEST_F(Shortcuts, WithoutForwardingAModifiedKeyGoesNowhere) {
    special(GLUT_KEY_END, GLUT_ACTIVE_CTRL);
    special(GLUT_KEY_RIGHT, GLUT_ACTIVE_SHIFT);
    EXPECT_EQ(wexoSliderValue(id), 0.5f);
    EXPECT_TRUE(fake::calls("special").empty());
}

TEST_F(Shortcuts, ADisabledSliderForwardsEveryKey) {
    ASSERT_EQ(wexoForwardKeys(parent, pressed, pressedSpecial), 0);
    ASSERT_EQ(wexoForwardKeyUps(parent, released, releasedSpecial), 0);
    ASSERT_EQ(wexoSetSliderEnabled(id, 0), 0);
    const std::vector<int> keys = {GLUT_KEY_LEFT, GLUT_KEY_RIGHT, GLUT_KEY_UP,        GLUT_KEY_DOWN,
                                   GLUT_KEY_HOME, GLUT_KEY_END,   GLUT_KEY_PAGE_DOWN, GLUT_KEY_F3};
    for (int k : keys) {
        special(k);
        specialUp(k);
    }
    EXPECT_EQ(got("special"), keys);
    EXPECT_EQ(got("special up"), keys);
    EXPECT_EQ(wexoSliderValue(id), 0.5f);
    EXPECT_EQ(fake::pendingTimers(), 0u);
    // Enabled again, the moves are its own.
    ASSERT_EQ(wexoSetSliderEnabled(id, 1), 0);
    fake::clearCalls();
    special(GLUT_KEY_END);
    specialUp(GLUT_KEY_END);
    EXPECT_EQ(wexoSliderValue(id), 1.0f);
    EXPECT_TRUE(got("special").empty());
    EXPECT_TRUE(got("special up").empty());
}

// ---- releases --------------------------------------------------------------------

TEST_F(Shortcuts, TheReleasesOfForwardedKeysFollowThemAndTheSlidersOwnStayItsOwn) {
    ASSERT_EQ(wexoForwardKeys(parent, pressed, pressedSpecial), 0);
    ASSERT_EQ(wexoForwardKeyUps(parent, released, releasedSpecial), 0);
    // A character, a key the slider does not use, a shortcut, and its own.
    fake::deliverKeyboard(id, 'q', 7, 9);
    fake::deliverKeyboardUp(id, 'q', 7, 9);
    special(GLUT_KEY_F5);
    specialUp(GLUT_KEY_F5);
    special(GLUT_KEY_HOME, GLUT_ACTIVE_CTRL);
    specialUp(GLUT_KEY_HOME);
    special(GLUT_KEY_RIGHT);
    specialUp(GLUT_KEY_RIGHT);
    EXPECT_EQ(got("keyboard up"), std::vector<int>{'q'});
    EXPECT_EQ(got("special up"), (std::vector<int>{GLUT_KEY_F5, GLUT_KEY_HOME}));
    // The slider's own release still ends its edit, 30 ms on.
    EXPECT_EQ(wexoSliderEditing(id), 1);
    fake::advance(kKeyRelease);
    EXPECT_EQ(wexoSliderEditing(id), 0);
}

TEST_F(Shortcuts, AnAutoRepeatsReleasesAreForwardedAsGlutDeliversThem) {
    ASSERT_EQ(wexoForwardKeys(parent, nullptr, pressedSpecial), 0);
    ASSERT_EQ(wexoForwardKeyUps(parent, nullptr, releasedSpecial), 0);
    // X sends each repeat as a release and at once a press.
    special(GLUT_KEY_F2);
    for (int i = 0; i < 3; i++) {
        specialUp(GLUT_KEY_F2);
        special(GLUT_KEY_F2);
    }
    specialUp(GLUT_KEY_F2);
    EXPECT_EQ(got("special"), std::vector<int>(4, GLUT_KEY_F2));
    EXPECT_EQ(got("special up"), std::vector<int>(4, GLUT_KEY_F2));
    // A held key of the slider's own: none of its releases.
    special(GLUT_KEY_LEFT);
    for (int i = 0; i < 3; i++) {
        specialUp(GLUT_KEY_LEFT);
        special(GLUT_KEY_LEFT);
    }
    specialUp(GLUT_KEY_LEFT);
    EXPECT_EQ(got("special up").size(), 4u);
    EXPECT_LT(wexoSliderValue(id), 0.5f);
}

TEST_F(Shortcuts, AReleaseWhosePressWentElsewhereIsForwarded) {
    // Pressed over the parent, let go over the slider: the program still
    // hears the key go up.
    ASSERT_EQ(wexoForwardKeyUps(parent, released, releasedSpecial), 0);
    specialUp(GLUT_KEY_SHIFT_L);
    fake::deliverKeyboardUp(id, 'w', 7, 9);
    EXPECT_EQ(got("special up"), std::vector<int>{GLUT_KEY_SHIFT_L});
    EXPECT_EQ(got("keyboard up"), std::vector<int>{'w'});
}

TEST_F(Shortcuts, KeyUpsAndKeysAreAskedForApartAndNullStopsEach) {
    ASSERT_EQ(wexoForwardKeyUps(parent, released, releasedSpecial), 0);
    ASSERT_EQ(wexoForwardKeys(parent, pressed, pressedSpecial), 0);
    // Sliders made later take both.
    const int later = wexoHorizontalSlider(parent, 0, 100, 300, kAcross, 0.5f, nullptr);
    for (int s : {id, later}) {
        EXPECT_NE(fake::window(s).keyboardUp, nullptr) << s;
        EXPECT_NE(fake::window(s).specialUp, nullptr) << s;
    }
    ASSERT_EQ(wexoForwardKeys(parent, nullptr, nullptr), 0);
    fake::clearCalls();
    fake::deliverKeyboard(id, 'a', 7, 9);
    fake::deliverKeyboardUp(id, 'a', 7, 9);
    EXPECT_TRUE(got("keyboard").empty());
    EXPECT_EQ(got("keyboard up"), std::vector<int>{'a'});

    ASSERT_EQ(wexoForwardKeyUps(parent, nullptr, nullptr), 0);
    EXPECT_EQ(fake::window(later).keyboardUp, nullptr);
    EXPECT_EQ(fake::window(later).specialUp, nullptr);
    EXPECT_EQ(fake::window(id).keyboardUp, nullptr);
    // The slider with keys keeps its own release handler.
    EXPECT_NE(fake::window(id).specialUp, nullptr);
    fake::clearCalls();
    specialUp(GLUT_KEY_F1);
    EXPECT_TRUE(fake::calls("special up").empty());
    EXPECT_EQ(wexo::forwardList, nullptr) << "a parent that forwards nothing keeps no record";
}

TEST_F(Shortcuts, KeyUpsRefuseAParentThatIsNoWindow) {
    // A panel is no window of the program's: its parent forwards.
    const int panel = wexoCreatePanel(parent, 0, 200, 300, 100);
    glutSetWindow(parent);
    for (int bad : {0, -1, 9999, INT_MIN, id + 100, panel})
        EXPECT_EQ(wexoForwardKeyUps(bad, released, releasedSpecial), -1) << bad;
    EXPECT_EQ(fake::state().current, parent);
    EXPECT_EQ(fake::window(id).keyboardUp, nullptr);
}

}  // namespace
