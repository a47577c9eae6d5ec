// SPDX-License-Identifier: MIT
// The value drawn on a slider in a format, the trough's colour, and telling
// sliders apart from other ids.
#include <GL/glut.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <tuple>
#include <utility>

#include "support.h"

namespace {

using Args = std::vector<double>;
using Step = std::pair<std::string, Args>;

// NaN has to be refused by the colour setter, while the infinities clamp to 0 or 1, so the two are
// kept apart.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The format applied to the value, as printf does in the C locale.
std::string printed(const char* format, float value) {
    // snprintf returns the full length it wanted to write, and that length sizes the string, so a
    // result must stay under 512 characters. The longest one asked for here is 72.
    char text[512];
    const int n = std::snprintf(text, sizeof text, format, static_cast<double>(value));
    return std::string(text, static_cast<std::size_t>(n));
}

// Where text `extent` pixels long starts along a slider `length` long with
// its knob at `knob`: centred in the larger part of the trough beside the
// knob's box (knob - 20 to knob + 22) where it fits with 3 pixels each side,
// else centred on the slider.
int besideKnob(int length, int knob, int extent) {
    const int before = knob - 20;
    const int after = length - (knob + 23);
    const int room = before > after ? before : after;
    const int start = before > after ? 0 : knob + 23;
    return extent <= room - 6 ? start + (room - extent) / 2 : (length - extent) / 2;
}

// What drawing `text` on slider s takes: a shadow one right and one below,
// then the text, each at a raster position in its colour.
std::vector<Step> textSteps(const std::string& text, int s, double white = 1.0,
                            double black = 0.0) {
    const int n = static_cast<int>(text.size());
    const wexo::Slider* slider = wexo::_wexoSliderOf(s);
    const int width = fake::window(s).width;
    const int height = fake::window(s).height;
    const int x = slider->vertical ? (width - 8 * n) / 2 : besideKnob(width, slider->knob, 8 * n);
    const int y = (slider->vertical ? besideKnob(height, slider->knob, 14) : (height - 14) / 2) + 3;
    std::vector<Step> out;
    for (const auto& [shade, dx, dy] : {std::tuple{black, 1, -1}, std::tuple{white, 0, 0}}) {
        out.push_back({"glColor3f", {shade, shade, shade}});
        out.push_back({"glRasterPos2i", {double(x + dx), double(y + dy), shade, shade, shade}});
        for (char c : text)
            out.push_back({"glutBitmapCharacter", {13, double(static_cast<unsigned char>(c))}});
    }
    return out;
}

// Clearing first limits the record to this one display callback. The calls are returned by value,
// so a test can hold one frame and compare it with a later one.
std::vector<fake::Call> frame(int s) {
    fake::clearCalls();
    fake::deliverDisplay(s);
    return fake::state().calls;
}

// The calls after the knob's grips, up to the swap that ends the frame.
std::vector<Step> textOf(const std::vector<fake::Call>& calls) {
    // Ends up one past the last glEnd. Without any glEnd it stays 0, and the whole frame up to the
    // swap counts as text.
    std::size_t last = 0;
    for (std::size_t i = 0; i < calls.size(); i++)
        if (calls[i].name == "glEnd") last = i + 1;
    // EXPECT rather than ASSERT, because the fatal macros need a function that returns void.
    EXPECT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().name, "glutSwapBuffers");
    std::vector<Step> out;
    // Writing i + 1 < size leaves out the final swap and also avoids the wrap-around that size() -
    // 1 would have on an empty list.
    for (std::size_t i = last; i + 1 < calls.size(); i++)
        out.push_back({calls[i].name, calls[i].args});
    return out;
}

// Raster positions and characters anywhere in the frame.
bool drawsText(const std::vector<fake::Call>& calls) {
    // Looks at the whole frame, not just the part after the last glEnd as textOf does, so text
    // drawn too early is found as well.
    for (const fake::Call& c : calls)
        if (c.name == "glRasterPos2i" || c.name == "glutBitmapCharacter") return true;
    return false;
}

// Shared by all the tests below, directly or through the parameterised fixtures. It supplies a
// fresh parent window and helpers that create sliders in it.
class Label : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        // The locale belongs to the whole process and decides the decimal separator. Fixing it
        // makes literals such as "0.50" match what is drawn.
        std::setlocale(LC_ALL, "C");
        parent = makeParent(600, 620);
    }

    // Makes the parent current again after creation, so tests that check the current window start
    // from a known one. The default value of 0.5 is what "%.2f" shows as "0.50".
    int horizontal(int width, int height, float value = 0.5f) {
        const int s = wexoHorizontalSlider(parent, 0, 0, width, height, value, nullptr);
        glutSetWindow(parent);
        return s;
    }
    int vertical(int width, int height, float value = 0.5f) {
        const int s = wexoVerticalSlider(parent, 0, 0, width, height, value, nullptr);
        glutSetWindow(parent);
        return s;
    }

    int parent = 0;
};

// ---- formats -----------------------------------------------------------------------

struct FormatCase {
    const char* format;
    float value;
};

class Valid : public Label, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(Valid, DrawsThePrintedValueOverItsShadow) {
    const FormatCase& c = GetParam();
    const int s = horizontal(580, 20, c.value);
    ASSERT_EQ(wexoSetSliderFormat(s, c.format), 0);
    const std::string text = printed(c.format, c.value);
    ASSERT_LE(8 * text.size(), 574u) << "too long for the slider";
    EXPECT_EQ(textOf(frame(s)), textSteps(text, s));
}

// 59 characters plus the 4 of "%.0f" make 63, the longest format tested as valid; the refused list
// has two of 64. It lives at namespace scope because FormatCase keeps just the pointer from
// c_str().
const std::string k63 = std::string(59, 'x') + "%.0f";

// Covers the accepted conversions f, F, e, E, g and G, all five flags together, a two-digit width
// and precision, a precision with no digits, and literal percent signs: "%%%.2f%%" with 0.3 draws
// "%0.30%".
INSTANTIATE_TEST_SUITE_P(
    Cases, Valid,
    ::testing::Values(FormatCase{"%f", 0.5f}, FormatCase{"%.f", 0.75f}, FormatCase{"R %.0f", 1.0f},
                      FormatCase{"%.1f Hz", 0.25f}, FormatCase{"gain %+.1f dB", 0.5f},
                      FormatCase{"%-+ #0f", 0.125f}, FormatCase{"%#.0e", 0.5f},
                      FormatCase{"%12.34G", 0.1f}, FormatCase{"%%%.2f%%", 0.3f},
                      FormatCase{"%F", 1.0f}, FormatCase{"%E", 0.0f}, FormatCase{"%g", 0.3f},
                      FormatCase{"% 05.1f", 0.5f}, FormatCase{"%-9.3f|", 0.5f},
                      FormatCase{"~ %.2G ~", 0.9f}, FormatCase{k63.c_str(), 1.0f}));

// The parameter is a std::string, not a pointer, so the formats built by concatenation own their
// characters.
class Invalid : public Label, public ::testing::WithParamInterface<std::string> {};

TEST_P(Invalid, IsRefusedAndChangesNothing) {
    const std::string& format = GetParam();
    const int s = horizontal(580, 20);
    // With no text yet, and with one.
    EXPECT_EQ(wexoSetSliderFormat(s, format.c_str()), -1);
    EXPECT_FALSE(drawsText(frame(s)));
    ASSERT_EQ(wexoSetSliderFormat(s, "%.2f"), 0);
    EXPECT_EQ(wexoSetSliderFormat(s, format.c_str()), -1);
    EXPECT_EQ(textOf(frame(s)), textSteps("0.50", s));
}

// Groups other conversions, '*' (which would read an argument that is not passed), three-digit
// widths and precisions, length modifiers, misplaced flags, zero or two conversions, stray percent
// signs, bytes outside printable ASCII, and 64-character formats. Test names allow no punctuation,
// so the index names each case: "%s" is Format0.
INSTANTIATE_TEST_SUITE_P(Cases, Invalid,
                         ::testing::Values("%s", "%n", "%d", "%i", "%x", "%a", "%*f", "%.*f",
                                           "%123f", "%.123f", "%lf", "%Lf", "%hf", "%1$f", "%'f",
                                           "%5-f", "%.1.2f", "%f%f", "%f %e", "abc", "%%", "",
                                           "%f%", "%", "%%%", "%0%f", "\t%f", "%f\n", "\x7f%f",
                                           "%f\x80", "\xff%f", std::string(60, 'x') + "%.0f",
                                           std::string(62, 'y') + "%f"),
                         [](const auto& p) { return "Format" + std::to_string(p.index); });

TEST_F(Label, KeepsItsOwnCopyOfTheFormat) {
    const int s = horizontal(580, 20);
    char format[8] = "%.1f";
    ASSERT_EQ(wexoSetSliderFormat(s, format), 0);
    std::strcpy(format, "%s%n");
    EXPECT_EQ(textOf(frame(s)), textSteps("0.5", s));
    auto* heap = new char[8];
    std::strcpy(heap, "v %.3f");
    ASSERT_EQ(wexoSetSliderFormat(s, heap), 0);
    std::memset(heap, 'z', 7);
    delete[] heap;
    EXPECT_EQ(textOf(frame(s)), textSteps("v 0.500", s));
}

TEST_F(Label, NoTextByDefaultAndNullTurnsItOff) {
    const int s = horizontal(580, 20);
    EXPECT_FALSE(drawsText(frame(s)));
    ASSERT_EQ(wexoSetSliderFormat(s, "%.1f"), 0);
    ASSERT_TRUE(drawsText(frame(s)));
    // Discards requests left by the earlier steps, so the count below belongs to turning the text
    // off.
    fake::clearRedisplays();
    ASSERT_EQ(wexoSetSliderFormat(s, nullptr), 0);
    EXPECT_GE(fake::window(s).redisplays, 1);
    const auto calls = frame(s);
    EXPECT_FALSE(drawsText(calls));
    // Stricter than drawsText: not even a stray colour call may remain between the last grip and
    // the swap.
    EXPECT_TRUE(textOf(calls).empty());
}

// The text comes last, with nothing of the slider's drawing changed.
TEST_F(Label, TheTextIsDrawnAfterTheGripsOverAnUnchangedSlider) {
    const int s = horizontal(580, 20);
    const auto plain = frame(s);
    ASSERT_EQ(wexoSetSliderFormat(s, "%.2f"), 0);
    const auto labelled = frame(s);
    const auto text = textSteps("0.50", s);
    ASSERT_EQ(labelled.size(), plain.size() + text.size());
    for (std::size_t i = 0; i + 1 < plain.size(); i++) {
        EXPECT_EQ(labelled[i].name, plain[i].name) << i;
        EXPECT_EQ(labelled[i].args, plain[i].args) << i;
    }
    for (std::size_t i = 0; i < text.size(); i++) {
        const fake::Call& c = labelled[plain.size() - 1 + i];
        EXPECT_EQ((Step{c.name, c.args}), text[i]) << i;
        EXPECT_EQ(c.window, s);
    }
    EXPECT_EQ(labelled.back().name, "glutSwapBuffers");
}

// ---- where the text fits ----------------------------------------------------------------

struct FitCase {
    const char* name;
    bool vertical;
    int width, height;  // the slider window
    float value;        // in [0, 10]
    const char* format;
    bool drawn;
};

// Text of n characters needs a width of at least 8n + 6 and a height of at least 20. The cases sit
// on both sides of each limit, for both orientations.
class Fit : public Label, public ::testing::WithParamInterface<FitCase> {};

TEST_P(Fit, DrawnOnlyWithThreePixelsEachSideAndTwentyHigh) {
    const FitCase& c = GetParam();
    const int s = c.vertical ? vertical(c.width, c.height) : horizontal(c.width, c.height);
    ASSERT_EQ(wexoSetSliderRange(s, 0.0f, 10.0f), 0);
    ASSERT_EQ(wexoSetSliderValue(s, c.value), 0);
    ASSERT_EQ(wexoSetSliderFormat(s, c.format), 0);
    const auto calls = frame(s);
    if (c.drawn) {
        EXPECT_EQ(textOf(calls), textSteps(printed(c.format, c.value), s));
    } else {
        EXPECT_FALSE(drawsText(calls));
    }
}

// "%71.1f" needs 568 + 6 = 574 of the 580 pixels and fits; "%72.1f" needs 582 and does not. In the
// vertical cases "5" needs 14 pixels and "10" needs 22, so 20 and 21 are too narrow for two
// digits. Heights 41 and 42 check the rounding of y.
INSTANTIATE_TEST_SUITE_P(
    Cases, Fit,
    ::testing::Values(
        // "2.50": 32 pixels, so 38 wide at least.
        FitCase{"HorizontalJustWideEnough", false, 38, 20, 2.5f, "%.2f", true},
        FitCase{"HorizontalOneShort", false, 37, 20, 2.5f, "%.2f", false},
        FitCase{"HorizontalOddWidth", false, 39, 20, 2.5f, "%.2f", true},
        FitCase{"HorizontalJustHighEnough", false, 580, 20, 2.5f, "%.2f", true},
        FitCase{"HorizontalOneLow", false, 580, 19, 2.5f, "%.2f", false},
        FitCase{"HorizontalTall", false, 580, 41, 2.5f, "%.2f", true},
        FitCase{"HorizontalEvenTaller", false, 580, 42, 2.5f, "%.2f", true},
        FitCase{"HorizontalTooLongText", false, 580, 20, 2.5f, "%72.1f", false},
        FitCase{"HorizontalLongestText", false, 580, 20, 2.5f, "%71.1f", true},
        FitCase{"VerticalOneCharacter", true, 20, 580, 5.0f, "%.0f", true},
        FitCase{"VerticalTwoCharacters", true, 20, 580, 10.0f, "%.0f", false},
        FitCase{"VerticalWiderTwoCharacters", true, 22, 580, 10.0f, "%.0f", true},
        FitCase{"VerticalWiderOneShort", true, 21, 580, 10.0f, "%.0f", false},
        FitCase{"VerticalShort", true, 20, 19, 5.0f, "%.0f", false},
        FitCase{"VerticalJustHighEnough", true, 20, 20, 5.0f, "%.0f", true}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- what the text shows ------------------------------------------------------------------

TEST_F(Label, ADisabledSliderDrawsItsTextInGreys) {
    const int s = horizontal(580, 20);
    ASSERT_EQ(wexoSetSliderFormat(s, "%.2f"), 0);
    wexoSetSliderEnabled(s, 0);
    EXPECT_EQ(textOf(frame(s)), textSteps("0.50", s, 0.75, 0.25));
    wexoSetSliderEnabled(s, 1);
    EXPECT_EQ(textOf(frame(s)), textSteps("0.50", s));
    // Vertical too.
    const int v = vertical(30, 580);
    ASSERT_EQ(wexoSetSliderFormat(v, "%.0f"), 0);
    wexoSetSliderEnabled(v, 0);
    EXPECT_EQ(textOf(frame(v)), textSteps(printed("%.0f", 0.5f), v, 0.75, 0.25));
}

TEST_F(Label, SettingTheValueRedrawsTheNewTextAtOnce) {
    const int s = horizontal(580, 20);
    ASSERT_EQ(wexoSetSliderRange(s, -50.0f, 50.0f), 0);
    ASSERT_EQ(wexoSetSliderFormat(s, "gain %+.1f dB"), 0);
    for (float v : {12.25f, -3.0f, 50.0f, -50.0f, 0.05f}) {
        fake::clearRedisplays();
        ASSERT_EQ(wexoSetSliderValue(s, v), 0);
        EXPECT_GE(fake::window(s).redisplays, 1) << v;
        EXPECT_EQ(textOf(frame(s)), textSteps(printed("gain %+.1f dB", v), s)) << v;
    }
}

// The expected text is a literal rather than the result of printed(), so a value left as a 0 to 1
// position, or moved wrongly by a key, shows up.
struct UnitsCase {
    const char* name;
    float min, max;
    bool log;
    int steps;
    int key;      // pressed before drawing, or 0
    float value;  // set before the key
    const char* format;
    const char* text;
};

class Units : public Label, public ::testing::WithParamInterface<UnitsCase> {};

TEST_P(Units, TheTextIsInTheRangesUnits) {
    const UnitsCase& c = GetParam();
    const int s = horizontal(580, 20);
    ASSERT_EQ(wexoSetSliderRange(s, c.min, c.max), 0);
    if (c.log) {
        ASSERT_EQ(wexoSetSliderLogarithmic(s, 1), 0);
    }
    if (c.steps != 0) {
        ASSERT_EQ(wexoSetSliderSteps(s, c.steps), 0);
    }
    wexoSetSliderValue(s, c.value);
    ASSERT_EQ(wexoSetSliderFormat(s, c.format), 0);
    if (c.key != 0) {
        wexoSetSliderKeys(s, 1);
        fake::deliverSpecial(s, c.key, 10, 10);
    }
    EXPECT_EQ(textOf(frame(s)), textSteps(c.text, s));
}

// 101 steps over 0 to 100 lie 1 apart, so 41.7 counts as 42 and Right gives 43. Four logarithmic
// steps over 1 to 1000 are 1, 10, 100 and 1000, so Right from 1 gives 10. Home and End give the
// ends of the range.
INSTANTIATE_TEST_SUITE_P(
    Cases, Units,
    ::testing::Values(
        UnitsCase{"Percent", 0.0f, 100.0f, false, 0, 0, 42.5f, "%.1f", "42.5"},
        UnitsCase{"PercentEnd", 0.0f, 100.0f, false, 0, GLUT_KEY_END, 42.5f, "%.1f", "100.0"},
        UnitsCase{"PercentStep", 0.0f, 100.0f, false, 101, GLUT_KEY_RIGHT, 41.7f, "%.3f", "43.000"},
        UnitsCase{"Hertz", 20.0f, 20000.0f, true, 0, GLUT_KEY_HOME, 440.0f, "%.1f Hz", "20.0 Hz"},
        UnitsCase{"Decades", 1.0f, 1000.0f, true, 4, GLUT_KEY_RIGHT, 1.0f, "R %.0f", "R 10"},
        UnitsCase{"Million", -1e6f, 1e6f, false, 0, GLUT_KEY_END, 0.0f, "%.0f", "1000000"},
        UnitsCase{"Negative", -5.0f, -2.0f, false, 0, 0, -3.25f, "%+.2f", "-3.25"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Label, RefusesOtherIdsAndLeavesTheCurrentWindow) {
    const int s = horizontal(580, 20);
    const int other = glutCreateWindow("other");
    // The slider itself, its parent and an unrelated window each take a turn as current, and both
    // accepted and refused calls must leave it alone. Parent comes last because the loop over ids
    // below expects it to be current.
    for (int current : {other, s, parent}) {
        glutSetWindow(current);
        EXPECT_EQ(wexoSetSliderFormat(s, "%.1f"), 0);
        EXPECT_EQ(fake::state().current, current);
        EXPECT_EQ(wexoSetSliderFormat(s, "%d"), -1);
        EXPECT_EQ(fake::state().current, current);
        EXPECT_EQ(wexoSetSliderFormat(s, nullptr), 0);
        EXPECT_EQ(fake::state().current, current);
        EXPECT_EQ(wexoSetSliderColour(s, 0.1f, 0.2f, 0.3f), 0);
        EXPECT_EQ(fake::state().current, current);
        EXPECT_EQ(wexoSetSliderColour(s, kNaN, 0.2f, 0.3f), -1);
        EXPECT_EQ(fake::state().current, current);
        EXPECT_EQ(wexoIsSlider(s), 1);
        EXPECT_EQ(wexoIsSlider(parent), 0);
        EXPECT_EQ(fake::state().current, current);
    }
    // Zero, a negative number, two real windows that are not sliders, and a number no window was
    // given. Even a null format, which a slider accepts, is refused for these.
    for (int id : {0, -1, parent, other, 12345}) {
        EXPECT_EQ(wexoSetSliderFormat(id, "%.1f"), -1) << id;
        EXPECT_EQ(wexoSetSliderFormat(id, nullptr), -1) << id;
        EXPECT_EQ(wexoSetSliderColour(id, 0.5f, 0.5f, 0.5f), -1) << id;
        EXPECT_EQ(fake::state().current, parent);
    }
}

// ---- the trough's colour ------------------------------------------------------------------

// The colour set before the trough's face, the first rectangle of the frame.
Args troughFace(const std::vector<fake::Call>& calls) {
    Args colour;
    for (const fake::Call& c : calls) {
        // Each colour replaces the one before, so the result is the last colour set ahead of the
        // first glRectf.
        if (c.name == "glColor3f") colour = c.args;
        if (c.name == "glRectf") return colour;
    }
    ADD_FAILURE() << "no rectangle";
    return colour;
}

Args rgb(float r, float g, float b) { return {r, g, b}; }

// Weighs the components into a brightness, then halves its distance from 0.5, so inputs in 0 to 1
// give 0.25 to 0.75. For (0.2, 0.4, 0.8) the brightness is 0.3858 and the grey 0.4429. The sum is
// done in double and rounded to float once at the end, since the test compares exactly.
float grey(float r, float g, float b) {
    const double luma = 0.299 * r + 0.587 * g + 0.114 * b;
    return static_cast<float>(0.5 + (luma - 0.5) / 2.0);
}

TEST_F(Label, TheColourIsTheTroughFacesAlone) {
    for (bool vert : {false, true}) {
        SCOPED_TRACE(vert ? "vertical" : "horizontal");
        const int s = vert ? vertical(20, 580) : horizontal(580, 20);
        const auto plain = frame(s);
        EXPECT_EQ(troughFace(plain), rgb(0.475f, 0.3f, 0.3f));
        ASSERT_EQ(wexoSetSliderColour(s, 0.1f, 0.6f, 0.9f), 0);
        const auto coloured = frame(s);
        EXPECT_EQ(troughFace(coloured), rgb(0.1f, 0.6f, 0.9f));
        // Every other call as it was: knob, bevels and grips keep their colours.
        std::size_t face = 0;
        while (plain[face + 1].name != "glRectf") ++face;
        ASSERT_EQ(coloured.size(), plain.size());
        for (std::size_t i = 0; i < plain.size(); i++) {
            EXPECT_EQ(coloured[i].name, plain[i].name) << i;
            // face is the index of the call directly before the first glRectf, so the trough's
            // colour must be set immediately ahead of its rectangle. That one entry may differ
            // between the frames.
            EXPECT_EQ(coloured[i].args, i == face ? rgb(0.1f, 0.6f, 0.9f) : plain[i].args) << i;
        }
    }
}

// The want fields hold the colour after clamping, as an enabled slider shows it.
struct ColourCase {
    float r, g, b;
    float wantR, wantG, wantB;
};

class Clamped : public Label, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(Clamped, EachComponentIntoZeroToOneAndGreyedWhenDisabled) {
    const ColourCase& c = GetParam();
    const int s = horizontal(580, 20);
    ASSERT_EQ(wexoSetSliderColour(s, c.r, c.g, c.b), 0);
    EXPECT_EQ(troughFace(frame(s)), rgb(c.wantR, c.wantG, c.wantB));
    wexoSetSliderEnabled(s, 0);
    // Grey is taken from the clamped colour. For (-1, 2, 0.5), clamped to (0, 1, 0.5), it is
    // 0.572, while the raw components would give 0.716.
    const float g = grey(c.wantR, c.wantG, c.wantB);
    EXPECT_EQ(troughFace(frame(s)), rgb(g, g, g));
}

INSTANTIATE_TEST_SUITE_P(Cases, Clamped,
                         ::testing::Values(ColourCase{0.2f, 0.4f, 0.8f, 0.2f, 0.4f, 0.8f},
                                           ColourCase{-1.0f, 2.0f, 0.5f, 0.0f, 1.0f, 0.5f},
                                           ColourCase{1.5f, -0.25f, 7.0f, 1.0f, 0.0f, 1.0f},
                                           ColourCase{kInf, -kInf, 0.0f, 1.0f, 0.0f, 0.0f},
                                           ColourCase{1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f},
                                           ColourCase{0.475f, 0.3f, 0.3f, 0.475f, 0.3f, 0.3f}));

TEST_F(Label, ANaNComponentIsRefusedAndChangesNothing) {
    const int s = horizontal(580, 20);
    ASSERT_EQ(wexoSetSliderColour(s, 0.2f, 0.4f, 0.6f), 0);
    // NaN appears in each position in turn. With {0.5, NaN, 0.5}, storing components one by one
    // before checking them would leave 0.5 as the red, and the frame below would show it.
    for (const auto& [r, g, b] : {std::tuple{kNaN, 0.5f, 0.5f}, std::tuple{0.5f, kNaN, 0.5f},
                                  std::tuple{0.5f, 0.5f, kNaN}, std::tuple{kNaN, kNaN, kNaN}}) {
        EXPECT_EQ(wexoSetSliderColour(s, r, g, b), -1);
        EXPECT_EQ(troughFace(frame(s)), rgb(0.2f, 0.4f, 0.6f));
    }
}

TEST_F(Label, AColourTakesEffectInTheNextFrame) {
    const int s = horizontal(580, 20);
    // Creating the slider may have asked for a redraw already; clearing makes the count below
    // answer for the colour alone.
    fake::clearRedisplays();
    ASSERT_EQ(wexoSetSliderColour(s, 0.0f, 0.0f, 1.0f), 0);
    EXPECT_GE(fake::window(s).redisplays, 1);
    EXPECT_EQ(troughFace(frame(s)), rgb(0.0f, 0.0f, 1.0f));
}

// ---- telling sliders apart ----------------------------------------------------------------

TEST_F(Label, IsSliderIsOneForLiveSlidersAlone) {
    const int h = horizontal(580, 20);
    const int v = vertical(20, 580);
    const int gone = horizontal(100, 20);
    const int closed = horizontal(100, 20);
    wexoDestroySlider(gone);
    glutDestroyWindow(closed);
    fake::endTurn();
    const int other = glutCreateWindow("other");
    const struct {
        int id;
        int is;
    } cases[] = {{h, 1},      {v, 1}, {parent, 0}, {other, 0}, {gone, 0},
                 {closed, 0}, {0, 0}, {-1, 0},     {12345, 0}};
    for (const auto& c : cases) EXPECT_EQ(wexoIsSlider(c.id), c.is) << c.id;
    // A range that holds -1: the value alone cannot tell.
    ASSERT_EQ(wexoSetSliderRange(h, -2.0f, 0.0f), 0);
    ASSERT_EQ(wexoSetSliderValue(h, -1.0f), 0);
    EXPECT_EQ(wexoSliderValue(h), -1.0f);
    EXPECT_EQ(wexoSliderValue(gone), -1.0f);
    EXPECT_EQ(wexoIsSlider(h), 1);
    EXPECT_EQ(wexoIsSlider(gone), 0);
    EXPECT_EQ(fake::state().current, other);
}

}  // namespace
