// SPDX-License-Identifier: MIT
// Text from the glyph texture: the same pixels as GLUT's glBitmap glyphs,
// the texture made once in each window's context and never used in another,
// and the GL state a frame sets put back.
#include <GL/glut.h>

#include <algorithm>
#include <clocale>
#include <map>
#include <utility>

#include "support.h"

namespace {

using Text = std::map<std::pair<long long, long long>, fake::Pixel>;

struct Case {
    const char* name;
    // Makes the sliders in the parent; the window to draw.
    int (*make)(int parent);
    // Keys to the window after it is made.
    std::vector<unsigned char> keys;
    std::vector<int> specials;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

int plain(int parent) {
    const int s = wexoHorizontalSlider(parent, 0, 0, 300, 24, 0.25f, nullptr);
    wexoSetSliderFormat(s, "%.3f");
    return s;
}

int latin1(int parent) {
    const int s = wexoHorizontalSlider(parent, 0, 0, 300, 24, 0.75f, nullptr);
    wexoSetSliderFormat(s, "\u00b5 %.1f \u00b0\u00ff");
    return s;
}

int disabled(int parent) {
    const int s = plain(parent);
    wexoSetSliderEnabled(s, 0);
    return s;
}

int vertical(int parent) {
    const int s = wexoVerticalSlider(parent, 0, 0, 40, 300, 0.5f, nullptr);
    wexoSetSliderFormat(s, "%.0f");
    return s;
}

int typed(int parent) {
    const int s = plain(parent);
    wexoSetSliderTyping(s, 1);
    return s;
}

// A panel of sliders side by side, one disabled, and two that overlap so
// that the later one covers the earlier one's text.
int panel(int parent) {
    const int p = wexoCreatePanel(parent, 0, 0, 400, 200);
    for (int i = 0; i < 3; i++) {
        const int s =
            wexoHorizontalSlider(p, 0, 30 * i, 300, 24, 0.1f * static_cast<float>(i), nullptr);
        wexoSetSliderFormat(s, "v%.2f");
        if (i == 1) wexoSetSliderEnabled(s, 0);
    }
    const int under = wexoHorizontalSlider(p, 0, 120, 300, 24, 1.0f, nullptr);
    wexoSetSliderFormat(under, "%.4f under");
    const int over = wexoHorizontalSlider(p, 100, 130, 150, 24, 0.0f, nullptr);
    wexoSetSliderFormat(over, "%.1f");
    return p;
}

// More glyphs than one run of the batch: five columns of 12 sliders.
int fullPanel(int parent) {
    const int p = wexoCreatePanel(parent, 0, 0, 600, 400);
    for (int i = 0; i < 60; i++) {
        const int s = wexoHorizontalSlider(p, 120 * (i / 12), 30 * (i % 12), 110, 24,
                                           0.01f * static_cast<float>(i), nullptr);
        wexoSetSliderFormat(s, "%.3f");
    }
    return p;
}

int typedInAPanel(int parent) {
    const int p = wexoCreatePanel(parent, 0, 0, 400, 100);
    const int s = wexoHorizontalSlider(p, 10, 10, 300, 24, 0.5f, nullptr);
    wexoSetSliderFormat(s, "%.2f");
    wexoSetSliderTyping(s, 1);
    wexoHorizontalSlider(p, 10, 50, 300, 24, 0.5f, nullptr);
    return p;
}

class GlyphTexture : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        std::setlocale(LC_ALL, "C");
    }

    // The case made anew in a fresh stand-in, drawn twice; the text of the
    // second frame, and its calls.
    std::pair<Text, std::vector<fake::Call>> textOf(const Case& c, bool framebuffers) {
        freeRecords();
        ToolkitTest::SetUp();
        if (framebuffers) fake::offerFramebuffers();
        const int parent = makeParent(600, 400);
        const int window = c.make(parent);
        for (unsigned char k : c.keys) fake::deliverKeyboard(window, k, 50, 12);
        for (int k : c.specials) fake::deliverSpecial(window, k, 50, 12);
        fake::deliverDisplay(window);
        fake::clearCalls();
        fake::deliverDisplay(window);
        glutSetWindow(window);
        return {fake::context().text, fake::state().calls};
    }
};

class SamePixels : public GlyphTexture, public ::testing::WithParamInterface<Case> {};

TEST_P(SamePixels, TheTextureLightsThePixelsGlBitmapLights) {
    const auto [bitmaps, bitmapCalls] = textOf(GetParam(), false);
    const auto [textured, texturedCalls] = textOf(GetParam(), true);
    ASSERT_FALSE(bitmaps.empty());
    EXPECT_EQ(textured, bitmaps);
    // Once made, the texture is all a frame's text takes.
    for (const fake::Call& c : texturedCalls) {
        EXPECT_NE(c.name, "glutBitmapCharacter");
        EXPECT_NE(c.name, "glBitmap");
        EXPECT_NE(c.name, "glTexImage2D");
    }
    EXPECT_TRUE(fake::state().warnings.empty()) << fake::state().warnings.front();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SamePixels,
    ::testing::Values(Case{"AFormat", plain, {}, {}}, Case{"Latin1", latin1, {}, {}},
                      Case{"Disabled", disabled, {}, {}}, Case{"Vertical", vertical, {}, {}},
                      Case{"AnEntrySelected", typed, {'\r'}, {}},
                      Case{"AnEntryWithItsCursor", typed, {'\r', '4', '2'}, {GLUT_KEY_LEFT}},
                      Case{"AnEntryPartlySelected", typed, {'\r'}, {GLUT_KEY_RIGHT, GLUT_KEY_LEFT}},
                      Case{"APanel", panel, {}, {}}, Case{"AFullPanel", fullPanel, {}, {}},
                      Case{"AnEntryInAPanel", typedInAPanel, {'\r', '7'}, {}}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(GlyphTexture, WithoutFramebufferObjectsTheTextIsGlBitmaps) {
    const auto [text, calls] = textOf(Case{"AFormat", plain, {}, {}}, false);
    bool bitmaps = false;
    for (const fake::Call& c : calls) {
        bitmaps = bitmaps || c.name == "glutBitmapCharacter";
        EXPECT_NE(c.name, "glGenTextures");
        EXPECT_NE(c.name, "glBindTexture");
    }
    EXPECT_TRUE(bitmaps);
}

// Each frame's state goes back to what it was: nothing is left enabled,
// bound or pushed in the window's context.
TEST_F(GlyphTexture, AFramePutsBackTheStateItSets) {
    for (const Case& c : {Case{"AFormat", plain, {}, {}}, Case{"APanel", panel, {}, {}},
                          Case{"AnEntry", typed, {'\r'}, {}}}) {
        textOf(c, true);
        const fake::Context& context = fake::context();
        for (const auto& [cap, on] : context.enabled)
            EXPECT_FALSE(on && (cap == GL_TEXTURE_2D || cap == GL_ALPHA_TEST)) << c.name << cap;
        EXPECT_EQ(context.texture, 0u) << c.name;
        EXPECT_EQ(context.framebuffer, 0u) << c.name;
        EXPECT_TRUE(context.attribs.empty()) << c.name;
        EXPECT_EQ(context.clientAttribs, 0) << c.name;
        EXPECT_EQ(context.matrixDepth, 0) << c.name;
        EXPECT_EQ(context.envMode, GL_MODULATE) << c.name;
        // Only the glyph texture stays: the sheet and its framebuffer went.
        EXPECT_EQ(context.textures.size(), 1u) << c.name;
        EXPECT_TRUE(context.framebuffers.empty()) << c.name;
    }
}

// A window's texture names mean nothing in another window's context: a
// slider window destroyed and made again, and a second window beside it,
// each make and bind only a texture of their own.
TEST_F(GlyphTexture, EachContextMakesItsOwnTexture) {
    fake::offerFramebuffers();
    const int parent = makeParent(600, 400);
    const int first = plain(parent);
    fake::deliverDisplay(first);
    ASSERT_EQ(wexoDestroySlider(first), 0);
    fake::advance(10);
    ASSERT_FALSE(fake::exists(first));
    for (int round = 0; round < 2; round++) {
        const int again = plain(parent);
        const int beside = latin1(parent);
        for (int window : {again, beside, again}) {
            fake::clearCalls();
            fake::deliverDisplay(window);
            bool bound = false;
            for (const fake::Call& c : fake::calls("glBindTexture")) {
                EXPECT_EQ(c.window, window);
                bound = bound || c.args[1] != 0;
            }
            EXPECT_TRUE(bound) << window;
            glutSetWindow(window);
            EXPECT_FALSE(fake::context().text.empty()) << window;
        }
        EXPECT_TRUE(fake::state().warnings.empty()) << fake::state().warnings.front();
        wexoDestroySlider(again);
        wexoDestroySlider(beside);
        fake::advance(10);
    }
}

// A panel's frame draws all of its text in one batch where no slider covers
// another's: the texture bound once.
TEST_F(GlyphTexture, APanelsTextIsOneBatch) {
    fake::offerFramebuffers();
    const int parent = makeParent(600, 400);
    const int p = wexoCreatePanel(parent, 0, 0, 600, 400);
    for (int i = 0; i < 10; i++) {
        const int s =
            wexoHorizontalSlider(p, 0, 30 * i, 300, 24, 0.1f * static_cast<float>(i), nullptr);
        wexoSetSliderFormat(s, "%.2f");
    }
    fake::deliverDisplay(p);
    wexoSetSliderValue(wexo::sliderList->id, 0.5f);
    fake::clearCalls();
    fake::deliverDisplay(p);
    std::vector<double> bound;
    for (const fake::Call& c : fake::calls("glBindTexture"))
        if (c.args[1] != 0) bound.push_back(c.args[1]);
    EXPECT_EQ(bound.size(), 1u);
    EXPECT_EQ(fake::calls("glPushAttrib").size(), 1u);
}

// The renderer keeps each draw until it has drawn it: the glyphs go in
// runs of a bounded size, each finished outside glBegin/glEnd, both when
// the sheet is drawn for the texture and in a frame's batch.
TEST_F(GlyphTexture, GlyphsAreDrawnInFinishedRuns) {
    fake::offerFramebuffers();
    const int parent = makeParent(600, 400);
    const int p = fullPanel(parent);
    fake::clearCalls();
    fake::deliverDisplay(p);
    int sheetRun = 0, sheetMost = 0, quadRun = 0, quadMost = 0, finishes = 0;
    bool quads = false;
    for (const fake::Call& c : fake::state().calls) {
        if (c.name == "glFinish") {
            finishes++;
            sheetRun = 0;
            quadRun = 0;
        } else if (c.name == "glutBitmapCharacter") {
            sheetMost = std::max(sheetMost, ++sheetRun);
        } else if (c.name == "glBegin") {
            quads = c.args[0] == GL_QUADS;
        } else if (c.name == "glTexCoord2f" && quads) {
            // Four corners a glyph.
            quadMost = std::max(quadMost, ++quadRun / 4);
        }
    }
    EXPECT_GT(sheetMost, 0);
    EXPECT_LE(sheetMost, 16);
    EXPECT_GT(quadMost, 0);
    EXPECT_LE(quadMost, 128);
    // The sheet's 768 glyphs and the frame's 300 need more than one run each.
    EXPECT_GE(finishes, 768 / 16 - 1 + 300 / 128);
    EXPECT_TRUE(fake::state().warnings.empty()) << fake::state().warnings.front();
    // And the next frame's text needs no sheet.
    fake::clearCalls();
    fake::deliverDisplay(p);
    EXPECT_TRUE(fake::calls("glutBitmapCharacter").empty());
    EXPECT_FALSE(fake::calls("glFinish").empty());
}

}  // namespace
