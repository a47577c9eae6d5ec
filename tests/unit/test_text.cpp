// SPDX-License-Identifier: MIT
// The text on a slider: its place beside the knob, the program's own words
// through the text callback, and Latin-1 glyphs.
#include <GL/glut.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "support.h"

namespace {

struct Drawn {
    std::vector<int> glyphs;  // as given to glutBitmapCharacter
    int x = -1;               // the text's raster position, past its shadow's
    int y = -1;
};

// The glyphs a frame draws in white, and where.
Drawn drawn(int s) {
    fake::clearCalls();
    fake::deliverDisplay(s);
    Drawn out;
    bool white = false;
    for (const fake::Call& c : fake::state().calls) {
        if (c.name == "glRasterPos2i") {
            white = c.args[2] == 1.0;
            if (white) {
                out.x = static_cast<int>(c.args[0]);
                out.y = static_cast<int>(c.args[1]);
            }
        } else if (c.name == "glutBitmapCharacter" && white) {
            out.glyphs.push_back(static_cast<int>(c.args[1]));
        }
    }
    return out;
}

std::vector<int> glyphsOf(const std::string& ascii) {
    return std::vector<int>(ascii.begin(), ascii.end());
}

class Text : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        std::setlocale(LC_ALL, "C");
        parent = makeParent(600, 620);
    }

    int horizontal(int width, int height, float value) {
        const int s = wexoHorizontalSlider(parent, 0, 0, width, height, value, nullptr);
        glutSetWindow(parent);
        return s;
    }

    int parent = 0;
};

// ---- the place beside the knob ---------------------------------------------------

struct PlaceCase {
    const char* name;
    bool vertical;
    float value;
    const char* format;
    int x, y;
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class TextPlace : public Text, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(TextPlace, TheTextGoesBesideTheKnobWhereThereIsMoreRoom) {
    const PlaceCase& c = GetParam();
    const int s = c.vertical ? wexoVerticalSlider(parent, 0, 0, 30, 580, c.value, nullptr)
                             : horizontal(580, 20, c.value);
    ASSERT_EQ(wexoSetSliderFormat(s, c.format), 0);
    const Drawn d = drawn(s);
    EXPECT_EQ(d.x, c.x);
    EXPECT_EQ(d.y, c.y);
    EXPECT_FALSE(d.glyphs.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextPlace,
    ::testing::Values(
        // 580 long: the knob's box from knob - 20 to knob + 22, the text 32
        // pixels; at the low end the room is 46 to 580, at the high end 0 to 534.
        PlaceCase{"AtTheLowEnd", false, 0.0f, "%.2f", 46 + (534 - 32) / 2, 6},
        PlaceCase{"AtTheHighEnd", false, 1.0f, "%.2f", (534 - 32) / 2, 6},
        // Knob 288: 268 before its box, 269 after it.
        PlaceCase{"JustBelowTheMiddle", false, 0.5f, "%.2f", 311 + (269 - 32) / 2, 6},
        // Knob 289: 269 before, 268 after; the text has crossed over.
        PlaceCase{"JustPastTheMiddle", false, 266.0f / 531.0f, "%.2f", (269 - 32) / 2, 6},
        // 60 characters fit the slider but neither side: centred as before.
        PlaceCase{"TooLongForEitherSide", false, 0.5f, "%60.1f", (580 - 480) / 2, 6},
        // Along a vertical slider the 14 pixels of a line of text.
        PlaceCase{"VerticalAtTheBottom", true, 0.0f, "%.0f", 11, 46 + (534 - 14) / 2 + 3},
        PlaceCase{"VerticalAtTheTop", true, 1.0f, "%.0f", 11, (534 - 14) / 2 + 3}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(Text, TheTextMovesAsTheKnobCrossesTheMiddle) {
    const int s = horizontal(580, 20, 0.0f);
    ASSERT_EQ(wexoSetSliderFormat(s, "%.1f"), 0);
    wexoSetSliderKeys(s, 1);
    std::vector<int> places;
    for (int i = 0; i < 25; i++) {
        key(s, GLUT_KEY_PAGE_UP);
        places.push_back(drawn(s).x);
    }
    // Right of the knob, then left of it, never over it.
    std::size_t crossing = 0;
    while (crossing < places.size() && places[crossing] > 300) crossing++;
    ASSERT_GT(crossing, 0u);
    ASSERT_LT(crossing, places.size());
    for (std::size_t i = crossing; i < places.size(); i++) EXPECT_LT(places[i], 300) << i;
}

// ---- the program's words ---------------------------------------------------------

const char* const kWaves[] = {"sine", "square", "saw", "noise"};

int calls = 0;
int lastSize = 0;

int waveName(int, float value, char* buffer, int size, void*) {
    ++calls;
    lastSize = size;
    const int i = static_cast<int>(std::lround(value));
    return std::snprintf(buffer, static_cast<std::size_t>(size), "%s", kWaves[i]);
}

class Words : public Text {
protected:
    void SetUp() override {
        Text::SetUp();
        calls = 0;
        id = horizontal(580, 20, 0.0f);
        wexoSetSliderRange(id, 0, 3);
        wexoSetSliderSteps(id, 4);
        wexoSetSliderValue(id, 2);
    }
    int id = 0;
};

TEST_F(Words, TheCallbacksWordsAreDrawnInPlaceOfTheFormat) {
    ASSERT_EQ(wexoSetSliderFormat(id, "wave %.0f"), 0);
    ASSERT_EQ(wexoSetSliderText(id, waveName, nullptr), 0);
    EXPECT_EQ(drawn(id).glyphs, glyphsOf("saw"));
    EXPECT_GE(lastSize, 64);
    // A format set later is kept, not drawn; NULL goes back to it.
    ASSERT_EQ(wexoSetSliderFormat(id, "w %.1f"), 0);
    EXPECT_EQ(drawn(id).glyphs, glyphsOf("saw"));
    ASSERT_EQ(wexoSetSliderText(id, nullptr, nullptr), 0);
    EXPECT_EQ(drawn(id).glyphs, glyphsOf("w 2.0"));
    // Drawn with no format at all, greyed when disabled.
    ASSERT_EQ(wexoSetSliderFormat(id, nullptr), 0);
    ASSERT_EQ(wexoSetSliderText(id, waveName, nullptr), 0);
    EXPECT_EQ(drawn(id).glyphs, glyphsOf("saw"));
    wexoSetSliderEnabled(id, 0);
    fake::clearCalls();
    fake::deliverDisplay(id);
    bool grey = false;
    for (const fake::Call& c : fake::calls("glRasterPos2i")) grey = grey || c.args[2] == 0.75;
    EXPECT_TRUE(grey);
    EXPECT_EQ(wexoSetSliderText(id + 100, waveName, nullptr), -1);
}

TEST_F(Words, AskedWhenSetAndWhenTheValueOrTheSizeChangedNeverForAnUnchangedSlider) {
    ASSERT_EQ(wexoSetSliderText(id, waveName, nullptr), 0);
    EXPECT_EQ(calls, 1) << "when set";
    for (int i = 0; i < 3; i++) drawn(id);
    EXPECT_EQ(calls, 1) << "drawing an unchanged slider";
    wexoSetSliderValue(id, 3);
    EXPECT_EQ(drawn(id).glyphs, glyphsOf("noise"));
    drawn(id);
    EXPECT_EQ(calls, 2) << "the value changed";
    wexoSetSliderKeys(id, 1);
    key(id, GLUT_KEY_LEFT);
    EXPECT_EQ(drawn(id).glyphs, glyphsOf("saw"));
    EXPECT_EQ(calls, 3) << "the user changed it";
    wexoPlaceSlider(id, 0, 0, 400, 20);
    drawn(id);
    drawn(id);
    EXPECT_EQ(calls, 4) << "the size changed";
}

struct Hostile {
    const char* name;
    int (*text)(int, float, char*, int, void*);
    std::vector<int> glyphs;
};

void PrintTo(const Hostile& c, std::ostream* os) { *os << c.name; }

class HostileText : public Words, public ::testing::WithParamInterface<Hostile> {};

TEST_P(HostileText, IsHeldSafely) {
    ASSERT_EQ(wexoSetSliderText(id, GetParam().text, nullptr), 0);
    EXPECT_EQ(drawn(id).glyphs, GetParam().glyphs);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileText,
    ::testing::Values(Hostile{"WritesTheWholeBuffer",
                              [](int, float, char* b, int size, void*) {
                                  std::memset(b, 'x', static_cast<std::size_t>(size));
                                  return size;
                              },
                              {}},
                      Hostile{"ReturnsMoreThanItWrote",
                              [](int, float, char* b, int, void*) {
                                  std::strcpy(b, "ab");
                                  return 40;
                              },
                              glyphsOf("ab")},
                      Hostile{"ReturnsMinusOne",
                              [](int, float, char* b, int, void*) {
                                  std::strcpy(b, "no");
                                  return -1;
                              },
                              {}},
                      Hostile{"ReturnsAHugeCount",
                              [](int, float, char* b, int, void*) {
                                  b[0] = 'z';
                                  return 1 << 30;
                              },
                              {}},
                      Hostile{"WritesNothing", [](int, float, char*, int, void*) { return 0; }, {}},
                      Hostile{"WritesTheMost",
                              [](int, float, char* b, int size, void*) {
                                  std::memset(b, 'm', static_cast<std::size_t>(size - 1));
                                  return size - 1;
                              },
                              std::vector<int>(63, 'm')}),
    [](const auto& i) { return std::string(i.param.name); });

int destroying(int slider, float, char* b, int, void*) {
    wexoDestroySlider(slider);
    b[0] = 'x';
    return 1;
}

int destroyingLater(int slider, float value, char* b, int size, void* data) {
    if (value == 3.0f) return destroying(slider, value, b, size, data);
    return waveName(slider, value, b, size, data);
}

TEST_F(Words, ASliderDestroyedInItsOwnTextCallbackIsDrawnNoMore) {
    ASSERT_EQ(wexoSetSliderText(id, destroying, nullptr), 0);
    EXPECT_FALSE(wexoIsSlider(id));
    // Its window goes a turn or two later.
    fake::advance(10);
    EXPECT_FALSE(fake::exists(id));

    const int other = horizontal(580, 20, 0.0f);
    wexoSetSliderRange(other, 0, 3);
    ASSERT_EQ(wexoSetSliderText(other, destroyingLater, nullptr), 0);
    wexoSetSliderValue(other, 3);
    fake::clearCalls();
    fake::deliverDisplay(other);
    EXPECT_FALSE(wexoIsSlider(other));
    EXPECT_TRUE(fake::calls("glutBitmapCharacter").empty());
    EXPECT_TRUE(fake::calls("glutSwapBuffers").empty());
}

// A callback that moves sliders leaves them stale again at once; a frame
// still asks each slider of a panel once and ends.
int restless(int slider, float value, char* b, int size, void*) {
    ++calls;
    wexoSetSliderValue(slider, value < 1.5f ? 3.0f : 0.0f);
    return std::snprintf(b, static_cast<std::size_t>(size), "%d", calls);
}

TEST_F(Words, AFrameAsksEachSliderOnceEvenWhenTheWordsMoveIt) {
    const int panel = wexoCreatePanel(parent, 0, 100, 580, 100);
    ASSERT_NE(panel, 0);
    int sliders[3] = {};
    for (int i = 0; i < 3; i++) {
        sliders[i] = wexoHorizontalSlider(panel, 0, 30 * i, 580, 20, 0.0f, nullptr);
        wexoSetSliderRange(sliders[i], 0, 3);
        ASSERT_EQ(wexoSetSliderText(sliders[i], restless, nullptr), 0);
    }
    calls = 0;
    fake::clearCalls();
    fake::deliverDisplay(panel);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(fake::calls("glutSwapBuffers").size(), 1u);
}

// ---- Latin-1 ---------------------------------------------------------------------

TEST_F(Text, FormatsTakeLatin1TextAndNothingElseNew) {
    const int s = horizontal(580, 20, 0.0f);
    ASSERT_EQ(wexoSetSliderRange(s, 0, 360), 0);
    ASSERT_EQ(wexoSetSliderValue(s, 90), 0);
    ASSERT_EQ(wexoSetSliderFormat(s, "turn %.0f\u00b0"), 0);
    EXPECT_EQ(drawn(s).glyphs, (std::vector<int>{'t', 'u', 'r', 'n', ' ', '9', '0', 0xb0}));
    ASSERT_EQ(wexoSetSliderFormat(s, "\u00b5s %.0f \u00b1\u00bd\u00ff\u00a0"), 0);
    EXPECT_EQ(drawn(s).glyphs,
              (std::vector<int>{0xb5, 's', ' ', '9', '0', ' ', 0xb1, 0xbd, 0xff, 0xa0}));
    const char* refused[] = {
        "\u20ac %.0f",   // beyond Latin-1
        "\u0080%.0f",    // a control character in two bytes
        "\xc2%.0f",      // a lead byte alone
        "%.0f\xc3",      // at the end
        "\xb0%.0f",      // a continuation byte alone
        "\xc0\xb0%.0f",  // an overlong form of '0'
        "%\u00b0.0f",    // inside the conversion
    };
    for (const char* format : refused) {
        EXPECT_EQ(wexoSetSliderFormat(s, format), -1) << format;
    }
    EXPECT_EQ(drawn(s).glyphs.size(), 10u) << "the format kept";
}

TEST_F(Text, TheFitCountsCharactersDrawn) {
    // Four characters in eight bytes: 32 pixels, on a slider 38 wide.
    const int s = horizontal(38, 20, 0.0f);
    ASSERT_EQ(wexoSetSliderFormat(s, "\u00b0\u00b0%.0f\u00b0"), 0);
    EXPECT_EQ(drawn(s).glyphs, (std::vector<int>{0xb0, 0xb0, '0', 0xb0}));
    const int narrower = horizontal(37, 20, 0.0f);
    ASSERT_EQ(wexoSetSliderFormat(narrower, "\u00b0\u00b0%.0f\u00b0"), 0);
    EXPECT_TRUE(drawn(narrower).glyphs.empty());
}

struct GlyphCase {
    const char* name;
    const char* text;
    std::vector<int> glyphs;
};

void PrintTo(const GlyphCase& c, std::ostream* os) { *os << c.name; }

class Glyphs : public Words, public ::testing::WithParamInterface<GlyphCase> {};

const char* wanted = nullptr;

TEST_P(Glyphs, TheProgramsTextIsDrawnAsLatin1OrAQuestionMark) {
    wanted = GetParam().text;
    ASSERT_EQ(wexoSetSliderText(
                  id,
                  [](int, float, char* b, int size, void*) {
                      return std::snprintf(b, static_cast<std::size_t>(size), "%s", wanted);
                  },
                  nullptr),
              0);
    EXPECT_EQ(drawn(id).glyphs, GetParam().glyphs);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Glyphs,
    ::testing::Values(
        GlyphCase{"Latin1", "12\u00b5s \u00b1\u00bd", {'1', '2', 0xb5, 's', ' ', 0xb1, 0xbd}},
        GlyphCase{"BeyondLatin1", "\u20ac5 \u2248", {'?', '5', ' ', '?'}},
        GlyphCase{"FourBytes", "a\U0001F600b", {'a', '?', 'b'}},
        GlyphCase{"ControlCharacters", "a\tb\x7f\u0085", {'a', '?', 'b', '?', '?'}},
        GlyphCase{"Malformed",
                  "\xff\xfe"
                  "a\xe2\x82",
                  {'?', '?', 'a', '?', '?'}},
        GlyphCase{"Overlong", "\xc1\xbf\xe0\x80\xaf", {'?', '?', '?', '?', '?'}},
        GlyphCase{"Surrogate", "\xed\xa0\x80x", {'?', '?', '?', 'x'}},
        GlyphCase{"LoneContinuation", "\x80\xbf", {'?', '?'}}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
