// SPDX-License-Identifier: MIT
// Text from the glyphs' rectangles: the same pixels as GLUT's glBitmap
// glyphs, the glyphs read once in the process and drawn in any window's
// context, in runs the renderer finishes, and the GL state a frame sets put
// back.
#include <GL/glut.h>

#include <algorithm>
#include <clocale>
#include <map>
#include <string>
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

// Every glyph the font has, 24 to a slider.
int everyGlyph(int parent) {
    const int p = wexoCreatePanel(parent, 0, 0, 600, 400);
    std::string all;
    for (int c = 32; c < 127; c++) all += c == '%' ? std::string("%%") : std::string(1, char(c));
    for (int c = 0xA0; c <= 0xFF; c++) {
        all += static_cast<char>(0xC0 | (c >> 6));
        all += static_cast<char>(0x80 | (c & 0x3F));
    }
    std::size_t at = 0;
    for (int i = 0; at < all.size(); i++) {
        // 24 characters a slider, each one byte or a %% or two of UTF-8.
        std::size_t end = at;
        for (int n = 0; n < 24 && end < all.size(); n++)
            end += all[end] == '%' ? 2 : (static_cast<unsigned char>(all[end]) >= 0xC0 ? 2 : 1);
        const int s = wexoHorizontalSlider(p, 0, 24 * i, 300, 24, 0.5f, nullptr);
        EXPECT_EQ(wexoSetSliderFormat(s, ("%.0f" + all.substr(at, end - at)).c_str()), 0) << i;
        at = end;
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
    // Once read, the glyphs' rectangles are all a frame's text takes.
    bool rectangles = false;
    for (const fake::Call& c : texturedCalls) {
        rectangles = rectangles || c.name == "glRecti";
        EXPECT_NE(c.name, "glutBitmapCharacter");
        EXPECT_NE(c.name, "glBitmap");
        EXPECT_NE(c.name, "glReadPixels");
        EXPECT_NE(c.name, "glGenTextures");
    }
    EXPECT_TRUE(rectangles);
    EXPECT_TRUE(fake::state().errors.empty()) << fake::state().errors.front();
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
                      Case{"EveryGlyph", everyGlyph, {}, {}},
                      Case{"AnEntryInAPanel", typedInAPanel, {'\r', '7'}, {}}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(GlyphTexture, WithoutFramebufferObjectsTheTextIsGlBitmaps) {
    const auto [text, calls] = textOf(Case{"AFormat", plain, {}, {}}, false);
    bool bitmaps = false;
    for (const fake::Call& c : calls) {
        bitmaps = bitmaps || c.name == "glutBitmapCharacter";
        EXPECT_NE(c.name, "glGenTextures");
        EXPECT_NE(c.name, "glRecti");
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
        // The sheet and its framebuffer went.
        EXPECT_TRUE(context.textures.empty()) << c.name;
        EXPECT_TRUE(context.framebuffers.empty()) << c.name;
    }
}

// The glyphs are read once in the process, in the first window with text:
// a slider window destroyed and made again, and a second one beside it,
// draw theirs from the same rectangles, each in its own context.
TEST_F(GlyphTexture, TheGlyphsAreReadOnceForEveryWindow) {
    fake::offerFramebuffers();
    const int parent = makeParent(600, 400);
    const int first = plain(parent);
    fake::deliverDisplay(first);
    ASSERT_EQ(fake::calls("glReadPixels").size(), 1u);
    ASSERT_EQ(wexoDestroySlider(first), 0);
    fake::advance(10);
    ASSERT_FALSE(fake::exists(first));
    for (int round = 0; round < 2; round++) {
        const int again = plain(parent);
        const int beside = latin1(parent);
        for (int window : {again, beside, again}) {
            fake::clearCalls();
            fake::deliverDisplay(window);
            EXPECT_TRUE(fake::calls("glReadPixels").empty()) << window;
            EXPECT_TRUE(fake::calls("glutBitmapCharacter").empty()) << window;
            const auto rectangles = fake::calls("glRecti");
            EXPECT_FALSE(rectangles.empty()) << window;
            for (const fake::Call& c : rectangles) EXPECT_EQ(c.window, window);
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
// another's: its rectangles one after the other, after every slider.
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
    const std::vector<fake::Call>& calls = fake::state().calls;
    const auto isRect = [](const fake::Call& c) { return c.name == "glRecti"; };
    const auto from = std::find_if(calls.begin(), calls.end(), isRect);
    const auto to = std::find_if(calls.rbegin(), calls.rend(), isRect).base();
    ASSERT_NE(from, calls.end());
    for (auto c = from; c != to; ++c)
        EXPECT_TRUE(c->name == "glRecti" || c->name == "glColor3f" || c->name == "glFinish")
            << c->name;
    EXPECT_EQ(fake::calls("glPushAttrib").size(), 1u);
}

// The renderer keeps each draw until it has drawn it: the glyphs go in
// runs of a bounded size, each finished outside glBegin/glEnd, both when
// the sheet is drawn to read the glyphs and in a frame's batch.
TEST_F(GlyphTexture, GlyphsAreDrawnInFinishedRuns) {
    fake::offerFramebuffers();
    const int parent = makeParent(600, 400);
    const int p = fullPanel(parent);
    fake::clearCalls();
    fake::deliverDisplay(p);
    int sheetRun = 0, sheetMost = 0, rectRun = 0, rectMost = 0, rects = 0;
    bool finishedBetweenRects = false;
    for (const fake::Call& c : fake::state().calls) {
        if (c.name == "glFinish") {
            finishedBetweenRects = finishedBetweenRects || rectRun > 0;
            sheetRun = 0;
            rectRun = 0;
        } else if (c.name == "glutBitmapCharacter") {
            sheetMost = std::max(sheetMost, ++sheetRun);
        } else if (c.name == "glRecti") {
            rects++;
            rectMost = std::max(rectMost, ++rectRun);
        }
    }
    // The sheet's 192 glyphs, 16 a run.
    EXPECT_EQ(fake::calls("glutBitmapCharacter").size(), 192u);
    EXPECT_EQ(sheetMost, 16);
    // 300 glyphs over their shadows take more than one run of 2048.
    EXPECT_GT(rects, 2048);
    EXPECT_TRUE(finishedBetweenRects);
    EXPECT_LE(rectMost, 2048);
    EXPECT_TRUE(fake::state().warnings.empty()) << fake::state().warnings.front();
    // And the next frame reads nothing again.
    fake::clearCalls();
    fake::deliverDisplay(p);
    EXPECT_TRUE(fake::calls("glutBitmapCharacter").empty());
    EXPECT_TRUE(fake::calls("glReadPixels").empty());
    EXPECT_FALSE(fake::calls("glRecti").empty());
}

}  // namespace
