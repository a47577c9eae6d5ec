// SPDX-License-Identifier: MIT
// Typing a value: opening an entry, each key in it, committing, refusing and
// closing it, and wexoSliderEditing throughout.
#include <GL/glut.h>
// After glut.h, which defines what it needs.
#include <GL/freeglut_ext.h>

#include <clocale>
#include <string>
#include <vector>

#include "support.h"

namespace {

constexpr int kLength = 580;
constexpr int kAcross = 20;

std::vector<int> forwardedKeys;
void forwardedKeyboard(unsigned char key, int, int) { forwardedKeys.push_back(key); }
void forwardedSpecial(int key, int, int) { forwardedKeys.push_back(1000 + key); }
void forwardedUp(unsigned char key, int, int) { forwardedKeys.push_back(-key); }
void forwardedSpecialUp(int key, int, int) { forwardedKeys.push_back(-1000 - key); }

class Typing : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        std::setlocale(LC_ALL, "C");
        forwardedKeys.clear();
        parent = makeParent(600, 620);
        id = make(kLength);
        wexoForwardKeys(parent, forwardedKeyboard, forwardedSpecial);
        wexoForwardKeyUps(parent, forwardedUp, forwardedSpecialUp);
        glutSetWindow(parent);
        fake::clearCalls();
    }

    int make(int width, int y = 0) {
        const int s = wexoHorizontalSlider(parent, 0, y, width, kAcross, 0.5f, nullptr);
        wexoSetSliderCallback(s, noted::changed, nullptr);
        wexoSetSliderDoneCallback(s, noted::done, nullptr);
        wexoSetSliderTyping(s, 1);
        glutSetWindow(parent);
        return s;
    }

    static void type(int s, unsigned char c, int modifiers = 0) {
        fake::deliverKeyboard(s, c, 10, 10, modifiers);
        fake::deliverKeyboardUp(s, c, 10, 10, modifiers);
    }
    static void type(int s, const std::string& text) {
        for (char c : text) type(s, static_cast<unsigned char>(c));
    }
    static void special(int s, int key, int modifiers = 0) {
        fake::deliverSpecial(s, key, 10, 10, modifiers);
        fake::deliverSpecialUp(s, key, 10, 10, modifiers);
    }
    // The entry's text, "" while none is open.
    static std::string text() {
        const wexo::Entry& e = wexo::interaction.entry;
        return e.slider == nullptr ? "" : std::string(e.text, static_cast<std::size_t>(e.length));
    }
    static int cursor() { return wexo::interaction.entry.cursor; }
    static bool selected() {
        return wexo::interaction.entry.selectFrom < wexo::interaction.entry.selectTo;
    }

    int parent = 0;
    int id = 0;
};

// ---- opening ---------------------------------------------------------------------

TEST_F(Typing, EnterOpensAnEntryHoldingTheConversionsNumberAllSelected) {
    type(id, '\r');
    EXPECT_EQ(text(), "0.5") << "%g with no format";
    EXPECT_TRUE(selected());
    EXPECT_EQ(wexoSliderEditing(id), 1);
    EXPECT_TRUE(fake::calls("changed").empty());
    EXPECT_TRUE(forwardedKeys.empty()) << "Enter and its release are the slider's";
    type(id, 27);
    EXPECT_EQ(text(), "");
    EXPECT_EQ(wexoSliderEditing(id), 0);

    ASSERT_EQ(wexoSetSliderRange(id, 0, 255), 0);
    ASSERT_EQ(wexoSetSliderValue(id, 204), 0);
    ASSERT_EQ(wexoSetSliderFormat(id, "R %.0f %%"), 0);
    type(id, '\n');
    EXPECT_EQ(text(), "204") << "the conversion alone";
    type(id, 27);
    ASSERT_EQ(wexoSetSliderFormat(id, "%% %+08.2e \u00b0"), 0);
    type(id, '\r');
    EXPECT_EQ(text(), "+2.04e+02");
}

TEST_F(Typing, CtrlAndAPressOnTheKnobOpensOneAndReportsNothing) {
    const int knob = record(id)->knob;
    fake::deliverMouseWith(id, GLUT_ACTIVE_CTRL, GLUT_LEFT_BUTTON, GLUT_DOWN, knob, 10);
    fake::deliverMouseWith(id, GLUT_ACTIVE_CTRL, GLUT_LEFT_BUTTON, GLUT_UP, knob, 10);
    EXPECT_EQ(text(), "0.5");
    EXPECT_TRUE(fake::calls("changed").empty());
    EXPECT_EQ(wexoSliderEditing(id), 1);
    type(id, 27);
    // Beside the knob, Ctrl or not, a press pages.
    fake::deliverMouseWith(id, GLUT_ACTIVE_CTRL, GLUT_LEFT_BUTTON, GLUT_DOWN, 5, 10);
    fake::deliverMouseWith(id, GLUT_ACTIVE_CTRL, GLUT_LEFT_BUTTON, GLUT_UP, 5, 10);
    EXPECT_EQ(text(), "");
    EXPECT_EQ(noted::values("changed").size(), 1u);
}

TEST_F(Typing, NoEntryWithoutTypingOrRoomAndEnterGoesOn) {
    ASSERT_EQ(wexoSetSliderTyping(id, 0), 0);
    type(id, '\r');
    EXPECT_EQ(text(), "");
    // Too small for its text: 12 characters want 96 + 6 pixels.
    const int narrow = make(101, 40);
    ASSERT_EQ(wexoSetSliderFormat(narrow, "%.10f"), 0);
    type(narrow, '\r');
    EXPECT_EQ(text(), "");
    // With Ctrl, a shortcut; over a disabled slider, the program's.
    const int other = make(kLength, 80);
    type(other, '\r', GLUT_ACTIVE_CTRL);
    wexoSetSliderEnabled(other, 0);
    type(other, '\r');
    EXPECT_EQ(text(), "");
    EXPECT_EQ(forwardedKeys,
              (std::vector<int>{'\r', -'\r', '\r', -'\r', '\r', -'\r', '\r', -'\r'}));
    EXPECT_EQ(wexoSetSliderTyping(id + 1000, 1), -1);
}

// ---- editing ---------------------------------------------------------------------

struct EditStep {
    bool special;
    int key;
    int modifiers;
    const char* text;  // after the key
    int cursor;
};

TEST_F(Typing, EachKeyEditsTheEntryAndEveryOtherIsSwallowedWithItsRelease) {
    type(id, '\r');
    const EditStep steps[] = {
        {false, '7', 0, "7", 1},  // in place of the selection
        {false, '.', 0, "7.", 2},
        {false, '2', GLUT_ACTIVE_CTRL, "7.2", 3},  // modifiers or not
        {false, '5', GLUT_ACTIVE_SHIFT, "7.25", 4},
        {true, GLUT_KEY_LEFT, 0, "7.25", 3},
        {false, 8, 0, "7.5", 2},   // Backspace
        {false, 127, 0, "7.", 2},  // Delete
        {true, GLUT_KEY_HOME, 0, "7.", 0},
        {false, '-', 0, "-7.", 1},
        {true, GLUT_KEY_END, 0, "-7.", 3},
        {false, 'e', 0, "-7.e", 4},
        {false, '+', 0, "-7.e+", 5},
        {false, 'E', 0, "-7.e+E", 6},
        {true, GLUT_KEY_LEFT, 0, "-7.e+E", 5},
        {true, GLUT_KEY_DELETE, 0, "-7.e+", 5},
        {true, GLUT_KEY_RIGHT, 0, "-7.e+", 5},
        {true, GLUT_KEY_HOME, 0, "-7.e+", 0},
        {false, 8, 0, "-7.e+", 0},  // nothing before the cursor
        {true, GLUT_KEY_LEFT, 0, "-7.e+", 0},
        // Swallowed.
        {false, 'a', 0, "-7.e+", 0},
        {false, ' ', 0, "-7.e+", 0},
        {false, '\t', 0, "-7.e+", 0},
        {false, ',', 0, "-7.e+", 0},
        {true, GLUT_KEY_UP, 0, "-7.e+", 0},
        {true, GLUT_KEY_PAGE_UP, 0, "-7.e+", 0},
        {true, GLUT_KEY_F1, GLUT_ACTIVE_CTRL, "-7.e+", 0},
    };
    for (const EditStep& s : steps) {
        if (s.special) {
            special(id, s.key, s.modifiers);
        } else {
            type(id, static_cast<unsigned char>(s.key), s.modifiers);
        }
        EXPECT_EQ(text(), s.text) << "after " << s.key;
        EXPECT_EQ(cursor(), s.cursor) << "after " << s.key;
        EXPECT_FALSE(selected()) << "after " << s.key;
    }
    EXPECT_TRUE(forwardedKeys.empty());
    EXPECT_TRUE(fake::calls("changed").empty());
    EXPECT_EQ(wexoSliderValue(id), 0.5f);
    EXPECT_EQ(wexoSliderEditing(id), 1);
}

TEST_F(Typing, DeletingTheSelectionAndReplacingIt) {
    type(id, '\r');
    type(id, 8);
    EXPECT_EQ(text(), "");
    EXPECT_EQ(wexoSliderEditing(id), 1) << "an empty entry stays open";
    type(id, 27);
    type(id, '\r');
    type(id, 127);
    EXPECT_EQ(text(), "");
}

TEST_F(Typing, NoCharacterThatWouldNotFitOrPassSixtyThree) {
    // 38 wide: four characters fit.
    const int narrow = wexoHorizontalSlider(parent, 0, 40, 50, kAcross, 0.5f, nullptr);
    wexoSetSliderTyping(narrow, 1);
    ASSERT_EQ(wexoPlaceSlider(narrow, 0, 40, 50, kAcross), 0);
    type(narrow, '\r');
    type(narrow, "123456789");
    EXPECT_EQ(text(), "12345") << "5 x 8 = 40 <= 50 - 6";
    type(narrow, 27);

    type(id, '\r');
    for (int i = 0; i < 200; i++) type(id, static_cast<unsigned char>('0' + i % 10));
    EXPECT_EQ(text().size(), 63u);
}

TEST_F(Typing, EveryKeyCodeIntoAnEntryIsHeldSafely) {
    type(id, '\r');
    for (int k = 0; k < 256; k++) {
        if (k == '\r' || k == '\n' || k == 27) continue;
        fake::deliverKeyboard(id, static_cast<unsigned char>(k), 10, 10);
        fake::deliverSpecial(id, k, 10, 10);
        ASSERT_LE(wexo::interaction.entry.length, 63);
        ASSERT_GE(wexo::interaction.entry.cursor, 0);
        ASSERT_LE(wexo::interaction.entry.cursor, wexo::interaction.entry.length);
    }
    EXPECT_EQ(wexoSliderEditing(id), 1);
    fake::deliverDisplay(id);
}

// ---- committing and refusing -----------------------------------------------------

struct CommitCase {
    const char* typed;
    bool committed;
    float value;  // in [0, 100]
};

class Commit : public Typing, public ::testing::WithParamInterface<CommitCase> {};

TEST_P(Commit, EnterCommitsOneFiniteNumberOrKeepsTheEntryOpen) {
    const CommitCase& c = GetParam();
    ASSERT_EQ(wexoSetSliderRange(id, 0, 100), 0);
    ASSERT_EQ(wexoSetSliderValue(id, 50), 0);
    type(id, '\r');
    type(id, 8);
    type(id, c.typed);
    fake::clearCalls();
    type(id, '\r');
    if (c.committed) {
        EXPECT_EQ(text(), "");
        EXPECT_EQ(wexoSliderEditing(id), 0);
        EXPECT_EQ(wexoSliderValue(id), c.value);
        EXPECT_EQ(noted::values("changed"), std::vector<float>{c.value});
        EXPECT_EQ(noted::values("done"),
                  c.value == 50.0f ? std::vector<float>{} : std::vector<float>{c.value});
        EXPECT_EQ(fake::calls("changed")[0].window, parent);
    } else {
        EXPECT_EQ(text(), c.typed) << "kept open";
        EXPECT_EQ(wexoSliderEditing(id), 1);
        EXPECT_EQ(wexoSliderValue(id), 50.0f);
        EXPECT_TRUE(fake::calls("changed").empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Commit,
    ::testing::Values(CommitCase{"42", true, 42}, CommitCase{"12.5", true, 12.5f},
                      CommitCase{"50", true, 50}, CommitCase{"-3", true, 0},
                      CommitCase{"1e39", true, 100}, CommitCase{"1e-999", true, 0},
                      CommitCase{"+7e1", true, 70}, CommitCase{"1e999", false, 0},
                      CommitCase{"-1e999", false, 0}, CommitCase{"-", false, 0},
                      CommitCase{".", false, 0}, CommitCase{"e5", false, 0},
                      CommitCase{"1e", false, 0}, CommitCase{"--5", false, 0},
                      CommitCase{"", false, 0}, CommitCase{"5-", false, 0}),
    [](const auto& i) { return "Case" + std::to_string(i.index); });

TEST_F(Typing, WithStepsTheNearestPositionAndAReportOnlyWhenItMoved) {
    ASSERT_EQ(wexoSetSliderRange(id, 0, 100), 0);
    ASSERT_EQ(wexoSetSliderSteps(id, 101), 0);
    ASSERT_EQ(wexoSetSliderValue(id, 50), 0);
    type(id, '\r');
    type(id, "50.4");
    fake::clearCalls();
    type(id, '\r');
    EXPECT_EQ(wexoSliderValue(id), 50.0f);
    EXPECT_TRUE(fake::calls("changed").empty());
    EXPECT_TRUE(fake::calls("done").empty());
    type(id, '\r');
    type(id, "41.6");
    type(id, '\r');
    EXPECT_EQ(wexoSliderValue(id), 42.0f);
    EXPECT_EQ(noted::values("changed"), std::vector<float>{42.0f});
    EXPECT_EQ(noted::values("done"), std::vector<float>{42.0f});
}

// ---- closing unchanged -----------------------------------------------------------

TEST_F(Typing, EscapeLeavingDisablingOrAnyPressClosesItUnchanged) {
    const int other = make(kLength, 40);
    const struct {
        const char* what;
        void (*close)(int s, int other);
        bool othersPaged;
    } ways[] = {
        {"Escape", [](int s, int) { type(s, 27); }, false},
        {"leaving", [](int s, int) { fake::deliverEntry(s, GLUT_LEFT); }, false},
        {"disabling", [](int s, int) { wexoSetSliderEnabled(s, 0); }, false},
        {"typing off", [](int s, int) { wexoSetSliderTyping(s, 0); }, false},
        {"a press on it",
         [](int s, int) { fake::deliverMouse(s, GLUT_LEFT_BUTTON, GLUT_DOWN, 5, 10); }, false},
        {"a notch on it", [](int s, int) { fake::deliverMouse(s, 3, GLUT_DOWN, 5, 10); }, false},
        {"a press elsewhere",
         [](int, int o) { fake::deliverMouse(o, GLUT_LEFT_BUTTON, GLUT_DOWN, 5, 10); }, true},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.what);
        wexoSetSliderEnabled(id, 1);
        wexoSetSliderTyping(id, 1);
        wexoSetSliderWheel(id, 1);
        type(id, '\r');
        type(id, "9");
        ASSERT_EQ(text(), "9");
        fake::clearCalls();
        w.close(id, other);
        fake::deliverMouse(id, GLUT_LEFT_BUTTON, GLUT_UP, 5, 10);
        fake::deliverMouse(other, GLUT_LEFT_BUTTON, GLUT_UP, 5, 10);
        EXPECT_EQ(text(), "");
        EXPECT_EQ(wexoSliderEditing(id), 0);
        EXPECT_EQ(wexoSliderValue(id), 0.5f);
        for (const fake::Call& c : fake::calls("changed")) EXPECT_EQ(c.args[0], other);
        EXPECT_EQ(fake::calls("changed").size(), w.othersPaged ? 1u : 0u);
        EXPECT_TRUE(fake::calls("done").empty() || w.othersPaged);
        wexoSetSliderValue(other, 0.5f);
    }
}

TEST_F(Typing, DestroyingTheSliderForgetsItsEntry) {
    type(id, '\r');
    ASSERT_EQ(wexoDestroySlider(id), 0);
    EXPECT_EQ(wexo::interaction.entry.slider, nullptr);
}

// ---- drawing ---------------------------------------------------------------------

TEST_F(Typing, DrawnWithoutItsKnobTheSelectionBlackOnWhiteAndTheCursorABar) {
    const auto rects = [&] {
        fake::clearCalls();
        fake::deliverDisplay(id);
        return fake::calls("glRectf");
    };
    const std::size_t plain = rects().size();
    type(id, '\r');
    // The trough's face and the selection's box; no knob.
    std::vector<fake::Call> drawn = rects();
    ASSERT_EQ(drawn.size(), plain);
    // "0.5" centred: from (580 - 24) / 2 = 278, its cells 3 to 17 high.
    EXPECT_EQ(drawn.back().args, (std::vector<double>{278, 3, 278 + 24, 17}));
    std::vector<std::vector<double>> raster;
    for (const fake::Call& c : fake::calls("glRasterPos2i")) raster.push_back(c.args);
    ASSERT_FALSE(raster.empty());
    EXPECT_EQ(raster.back(), (std::vector<double>{278, 6, 0, 0, 0})) << "black on white";
    special(id, GLUT_KEY_LEFT);
    drawn = rects();
    EXPECT_EQ(drawn.back().args, (std::vector<double>{278 + 16, 3, 278 + 17, 17}))
        << "a bar after the second character";
}

}  // namespace
