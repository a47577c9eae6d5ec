// SPDX-License-Identifier: MIT
// Drawing a slider: trough, knob and grips.
//
// Coordinates are the slider's own pixels, bottom-up, moved to where the
// slider lies in its host's projection: a slider window's origin, or the
// slider's corner in a panel. Shades are kept in single precision and offset
// in double before they reach GL.
#include <GL/glut.h>

#include <bit>
#include <cstdint>
#include <cstring>

#include "wexo_internal.h"

namespace wexo {
namespace {

constexpr double kHighlight = 0.15;
constexpr int kBevel = 3;

// The knob's box: 20 pixels before its centre, 43 long, 3 in from each side.
constexpr int kKnobBefore = 20;
constexpr int kKnobLength = 43;
constexpr int kKnobInset = 3;
// Grip lines stop 5 pixels short of either side.
constexpr int kGripInset = 5;

// GLUT's 8x13 font: glyph cells 8 wide and 14 high, 3 of them below the
// baseline. The text keeps 3 pixels clear on each side, and needs a slider
// of 20 pixels across.
constexpr int kGlyphWidth = 8;
constexpr int kGlyphCellHeight = 14;
constexpr int kGlyphDescent = 3;
constexpr int kTextMargin = 6;
constexpr int kTextMinHeight = 20;

double highlightOf(int highlighted) { return highlighted ? kHighlight : 0.0; }

struct Shade {
    double r, g, b;
};

// Set for the frame of a disabled slider: every colour is drawn as its grey.
bool greyed = false;
// Where the slider being drawn lies.
Canvas canvas{};

void colour(double r, double g, double b) {
    const auto fr = static_cast<float>(r);
    const auto fg = static_cast<float>(g);
    const auto fb = static_cast<float>(b);
    if (greyed) {
        const float grey = _wexoGrey(fr, fg, fb);
        glColor3f(grey, grey, grey);
    } else {
        glColor3f(fr, fg, fb);
    }
}

// The window was never given a clear colour of its own: black. A slider
// window clears the whole window; a panel slider fills its rectangle, which
// lights the same pixels and costs the renderer no state of its own, where a
// clear of a scissor box does.
void clear(const Slider* slider) {
    const float shade = greyed ? _wexoGrey(0.0f, 0.0f, 0.0f) : 0.0f;
    if (canvas.panel) {
        const float fill = _wexoFillShade(shade);
        glColor3f(fill, fill, fill);
        glRectf(static_cast<float>(canvas.originX), static_cast<float>(canvas.originY),
                static_cast<float>(canvas.originX + slider->rect.width),
                static_cast<float>(canvas.originY + slider->rect.height));
        return;
    }
    if (!greyed) {
        glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    glClearColor(shade, shade, shade, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
}

void colour(const Shade& shade) { colour(shade.r, shade.g, shade.b); }

// Whole pixels: float carries them exactly, so that a slider lights the same
// pixels wherever it lies.
float atX(int x) { return static_cast<float>(0LL + canvas.originX + x); }
float atY(int y) { return static_cast<float>(0LL + canvas.originY + y); }

void vertex(int x, int y) { glVertex2f(atX(x), atY(y)); }

// A raster position outside the projection would be invalid and draw
// nothing, where the window's own is inside it: from the panel's corner, a
// bitmap of no pixels moves it anywhere.
void rasterPos(int x, int y) {
    const long long px = 0LL + canvas.originX + x;
    const long long py = 0LL + canvas.originY + y;
    if (!canvas.panel || (px >= 0 && py >= 0 && px <= canvas.width && py <= canvas.height)) {
        glRasterPos2i(_wexoSaturate(px), _wexoSaturate(py));
        return;
    }
    glRasterPos2i(0, 0);
    glBitmap(0, 0, 0.0f, 0.0f, static_cast<float>(px), static_cast<float>(py), nullptr);
}

// Light falls from the upper left: a raised box is light there and dark at its
// lower right, a sunken one the other way round.
void lightShade(float s) { colour(0.875 - s, 0.8 - s, 0.8 - s); }
void darkShade(float s) { colour(s + 0.275, s + 0.2, s + 0.2); }

void strip(int x0, int y0, int x1, int y1, int x2, int y2) {
    glBegin(GL_LINE_STRIP);
    vertex(x0, y0);
    vertex(x1, y1);
    vertex(x2, y2);
    glEnd();
}

// Across the axis: a slider's thickness is the height of a horizontal one and
// the width of a vertical one. A negative field takes the size the slider was
// given, so the drawing fills the rectangle the projection was set up for;
// GLUT may go on reporting the old size until the server has applied a resize.
int thicknessOf(const Slider* slider) {
    const int field = slider->vertical ? slider->given.width : slider->given.height;
    if (field >= 0) return field;
    return slider->vertical ? slider->rect.width : slider->rect.height;
}

// Three lines across the axis at p, p+3 and p+6, from the grip inset on one
// side to the grip inset on the other.
void gripBatch(const Slider* slider, int thickness, int p) {
    glBegin(GL_LINES);
    for (int k = 0; k < 3; k++) {
        const int at = p + 3 * k;
        if (slider->vertical) {
            vertex(kGripInset, at);
            vertex(thickness - kGripInset, at);
        } else {
            vertex(at, kGripInset);
            vertex(at, thickness - kGripInset);
        }
    }
    glEnd();
}

// A bevelled box; a sunken one's face takes the given colour.
void drawBox(int raised, int highlighted, int x, int y, int w, int h, const float* sunkenFace) {
    const double lit = highlightOf(highlighted);
    // Lower right, outermost strip first.
    for (int i = 0; i < kBevel; i++) {
        const auto s = static_cast<float>(i / 15.0 + lit);
        if (raised) {
            darkShade(s);
        } else {
            lightShade(s);
        }
        strip(x + i + 1, y + i, x + w - i - 1, y + i, x + w - i - 1, y + h - i);
    }
    // Upper left: a highlight leaves it as it is.
    for (int i = 0; i < kBevel; i++) {
        const auto s = static_cast<float>(i / 15.0);
        if (raised) {
            lightShade(s);
        } else {
            darkShade(s);
        }
        strip(x + i, y + i, x + i, y + h - i - 1, x + w - i - 1, y + h - i - 1);
    }
    const auto face = static_cast<float>(lit);
    if (raised) {
        colour(face + 0.575, face + 0.5, face + 0.5);
    } else {
        colour(face + sunkenFace[0], face + sunkenFace[1], face + sunkenFace[2]);
    }
    glRectf(atX(x + kBevel), atY(y + kBevel), atX(x + w - kBevel), atY(y + h - kBevel));
}

constexpr float kSunkenFace[3] = {0.475f, 0.3f, 0.3f};

struct Room {
    int start;
    int length;
};

// The part of the trough beside the knob's box with more room.
Room roomBeside(const Slider* slider) {
    const int before = slider->knob - kKnobBefore;
    const int after = slider->length - (before + kKnobLength);
    if (before > after) return Room{0, before};
    return Room{slider->length - after, after};
}

// Where text `extent` pixels long along the axis starts: centred beside the
// knob where it fits there, so that the knob never hides it, else centred
// on the slider.
int startAlong(const Slider* slider, int extent) {
    const Room room = roomBeside(slider);
    if (extent <= room.length - kTextMargin) return room.start + (room.length - extent) / 2;
    return (slider->length - extent) / 2;
}

void glyphRun(const unsigned char* glyphs, int count) {
    for (int i = 0; i < count; i++) glutBitmapCharacter(GLUT_BITMAP_8_BY_13, glyphs[i]);
}

// Glyphs in a style of the glyph texture at (x, y) of the slider's pixels;
// false where the context has no texture.
bool queueRun(const Slider* slider, int x, int y, const unsigned char* glyphs, int count,
              int style) {
    return _wexoQueueGlyphs(slider->host, 0LL + canvas.originX + x, 0LL + canvas.originY + y,
                            glyphs, count, style);
}

// Glyphs over a shadow one pixel right and below.
void shadowedRun(const Slider* slider, int x, int y, const unsigned char* glyphs, int count) {
    if (queueRun(slider, x, y, glyphs, count, greyed ? kGreyShadowed : kWhiteShadowed)) return;
    colour(0.0, 0.0, 0.0);
    rasterPos(x + 1, y - 1);
    glyphRun(glyphs, count);
    colour(1.0, 1.0, 1.0);
    rasterPos(x, y);
    glyphRun(glyphs, count);
}

// The slider's text over its shadow; left out where it does not fit across.
void drawText(const Slider* slider) {
    unsigned char glyphs[kPrintedSize];
    const int count = _wexoSliderGlyphs(slider, glyphs);
    if (count <= 0 || !_wexoTextFits(slider, count)) return;
    const int width = slider->rect.width;
    const int height = slider->rect.height;
    const int extent = kGlyphWidth * count;
    const int x = slider->vertical ? (width - extent) / 2 : startAlong(slider, extent);
    const int y = (slider->vertical ? startAlong(slider, kGlyphCellHeight)
                                    : (height - kGlyphCellHeight) / 2) +
                  kGlyphDescent;
    shadowedRun(slider, x, y, glyphs, count);
}

// The entry's bytes as glyphs: printable ASCII, else '?'.
void entryGlyphs(unsigned char* glyphs) {
    const Entry& entry = interaction.entry;
    for (int i = 0; i < entry.length; i++) {
        const auto c = static_cast<unsigned char>(entry.text[i]);
        glyphs[i] = c >= ' ' && c <= '~' ? c : '?';
    }
}

// Glyphs from..to of the entry in one colour, each byte one glyph.
void entryRun(int x, int y, int from, int to, double shade) {
    if (from >= to) return;
    unsigned char glyphs[kTextSize];
    entryGlyphs(glyphs);
    colour(shade, shade, shade);
    rasterPos(x + kGlyphWidth * from, y);
    glyphRun(glyphs + from, to - from);
}

// A glyph cell's columns and rows, bottom-up, from `at` glyphs in.
void cellBox(int x, int y, int from, int to) {
    glRectf(atX(x + kGlyphWidth * from), atY(y - kGlyphDescent), atX(x + kGlyphWidth * to),
            atY(y - kGlyphDescent + kGlyphCellHeight));
}

// The focus mark: every other pixel, where x + y is even in the slider's own
// pixels, top-down, of the outline from (2, 2) to (W - 3, H - 3). A point at
// a pixel's centre lights that pixel alone.
void markDot(const Slider* slider, int x, int y) {
    if ((x + y) % 2 != 0) return;
    glVertex2f(atX(x) + 0.5f, atY(slider->rect.height - 1 - y) + 0.5f);
}

void drawFocusMark(const Slider* slider) {
    const int right = slider->rect.width - 3;
    const int bottom = slider->rect.height - 3;
    if (right < 2 || bottom < 2) return;
    glColor3f(1.0f, 1.0f, 1.0f);
    glBegin(GL_POINTS);
    for (int x = 2; x <= right; x++) {
        markDot(slider, x, 2);
        if (bottom > 2) markDot(slider, x, bottom);
    }
    for (int y = 3; y < bottom; y++) {
        markDot(slider, 2, y);
        if (right > 2) markDot(slider, right, y);
    }
    glEnd();
}

// Whatever the slider shows, the mark goes over it, its text included,
// which a panel otherwise draws in one batch after every slider.
void finish(const Slider* slider) {
    greyed = false;
    if (_wexoIsFocused(slider)) {
        _wexoDrawGlyphs();
        drawFocusMark(slider);
    }
    canvas = Canvas{};
}

}  // namespace

bool _wexoTextFits(const Slider* slider, int count) {
    return kGlyphWidth * static_cast<long long>(count) <= slider->rect.width - kTextMargin &&
           slider->rect.height >= kTextMinHeight;
}

// The entry's text centred on the trough over its shadow, the selection black
// on white, the cursor a white bar of one pixel after the glyph it follows.
void _wexoDrawEntry(const Slider* slider) {
    const Entry& entry = interaction.entry;
    const int x = (slider->rect.width - kGlyphWidth * entry.length) / 2;
    const int y = (slider->rect.height - kGlyphCellHeight) / 2 + kGlyphDescent;
    const int from = entry.selectFrom;
    const int to = entry.selectTo;
    unsigned char glyphs[kTextSize];
    entryGlyphs(glyphs);
    // The texture's glyphs go in order, drawn before the box or the bar
    // covers them; the glyphs in black come after it.
    const bool textured =
        !greyed && queueRun(slider, x, y, glyphs, from, kWhiteShadowed) &&
        queueRun(slider, x + kGlyphWidth * to, y, glyphs + to, entry.length - to, kWhiteShadowed);
    if (textured) {
        _wexoDrawGlyphs();
    } else {
        entryRun(x + 1, y - 1, 0, from, 0.0);
        entryRun(x + 1, y - 1, to, entry.length, 0.0);
        entryRun(x, y, 0, from, 1.0);
        entryRun(x, y, to, entry.length, 1.0);
    }
    colour(1.0, 1.0, 1.0);
    if (from < to) {
        cellBox(x, y, from, to);
        if (textured) {
            queueRun(slider, x + kGlyphWidth * from, y, glyphs + from, to - from, kBlack);
            _wexoDrawGlyphs();
        } else {
            entryRun(x, y, from, to, 0.0);
        }
    } else {
        glRectf(atX(x + kGlyphWidth * entry.cursor), atY(y - kGlyphDescent),
                atX(x + kGlyphWidth * entry.cursor + 1), atY(y - kGlyphDescent + kGlyphCellHeight));
    }
}

// A clear rounds a colour to the nearest byte, ties to even; a fragment's
// colour may be truncated instead, so a fill stands in for a clear in a colour
// a quarter above that byte, which both take to it.
float _wexoFillShade(float shade) {
    if (!(shade > 0.0f)) return 0.0f;
    if (shade >= 1.0f) return 1.0f;
    // Float's own rounding: at 32768 it keeps 8 bits below the point.
    const float rounded = shade * (255.0f / 256.0f) + 32768.0f;
    const float byte = (rounded - 32768.0f) * 256.0f;
    return (byte + 0.25f) / 255.0f;
}

// Halfway between the colour's luma and mid-grey: muted, yet still shaded.
float _wexoGrey(float r, float g, float b) {
    const double luma = 0.299 * r + 0.587 * g + 0.114 * b;
    return static_cast<float>(0.5 + (luma - 0.5) / 2.0);
}

void _wexoDrawBox(int raised, int highlighted, int x, int y, int w, int h) {
    drawBox(raised, highlighted, x, y, w, h, kSunkenFace);
}

void _wexoDrawSlider(const Slider* slider, const Canvas& where) {
    canvas = where;
    const double lit = highlightOf(slider->highlighted);
    const int thickness = thicknessOf(slider);
    const int knob = slider->knob;

    greyed = slider->disabled != 0;
    clear(slider);
    // An entry takes the knob's place.
    if (interaction.entry.slider == slider) {
        if (slider->vertical) {
            drawBox(0, 0, 0, 0, thickness, slider->length, slider->colour);
        } else {
            drawBox(0, 0, 0, 0, slider->length, thickness, slider->colour);
        }
        _wexoDrawEntry(slider);
        if (!canvas.panel) _wexoDrawGlyphs();
        finish(slider);
        return;
    }
    if (slider->vertical) {
        drawBox(0, 0, 0, 0, thickness, slider->length, slider->colour);
        drawBox(1, slider->highlighted, kKnobInset, knob - kKnobBefore, thickness - 2 * kKnobInset,
                kKnobLength, kSunkenFace);
    } else {
        drawBox(0, 0, 0, 0, slider->length, thickness, slider->colour);
        drawBox(1, slider->highlighted, knob - kKnobBefore, kKnobInset, kKnobLength,
                thickness - 2 * kKnobInset, kSunkenFace);
    }

    // Light and dark grip lines interleave; the first batch is light across a
    // horizontal slider and dark across a vertical one.
    const Shade dark{0.175 + lit, 0.1 + lit, 0.1 + lit};
    const Shade light{0.975 + lit, 0.9 + lit, 0.9 + lit};
    colour(slider->vertical ? dark : light);
    gripBatch(slider, thickness, knob - 2);
    colour(slider->vertical ? light : dark);
    gripBatch(slider, thickness, knob - 3);
    drawText(slider);
    // A slider window's frame is this slider alone.
    if (!canvas.panel) _wexoDrawGlyphs();
    finish(slider);
}

namespace {

// A span of coordinates, ends in any order, as the pixels its lines and
// boxes may light: a line on whole coordinate c lights pixel c - 1, and one
// pixel more either way stays on the safe side.
struct Span {
    long long low;
    long long high;  // past the last pixel
};

Span spanOf(long long a, long long b) {
    const long long low = a < b ? a : b;
    const long long high = a < b ? b : a;
    return Span{low - 2, high + 2};
}

Span hull(Span a, Span b) {
    return Span{a.low < b.low ? a.low : b.low, a.high > b.high ? a.high : b.high};
}

// Asks each slider of the host for its text where it changed, once a frame
// each; false if the host went meanwhile.
bool refreshTexts(const Host* host) {
    if (host->texts == 0) return true;
    static unsigned pass = 0;
    ++pass;
    const int window = host->window;
    Slider* slider = host->newest;
    while (slider != nullptr) {
        if (slider->textPass == pass || !_wexoTextStale(slider)) {
            slider = slider->hostOlder;
            continue;
        }
        slider->textPass = pass;
        _wexoRefreshText(slider);
        if (_wexoHostOf(window) == nullptr) return false;
        // The program's words may have made or destroyed sliders: look again
        // from the start, past those asked already.
        slider = host->newest;
    }
    return true;
}

// Each edge within this of 0, far beyond any window, so that a size as given
// as large as an int holds still leaves a rectangle that fits.
constexpr long long kFarthest = 1LL << 29;

long long within(long long edge) {
    if (edge < -kFarthest) return -kFarthest;
    return edge > kFarthest ? kFarthest : edge;
}

}  // namespace

Rect _wexoDrawnBounds(const Slider* slider) {
    const long long thickness = thicknessOf(slider);
    const long long knob = slider->knob;
    // Trough, knob and grips, along the axis and across it.
    Span along = hull(spanOf(0, slider->length),
                      spanOf(knob - kKnobBefore, knob - kKnobBefore + kKnobLength));
    along = hull(along, spanOf(knob - 3, knob + 4));
    const int given = slider->vertical ? slider->rect.width : slider->rect.height;
    Span across = hull(spanOf(0, thickness), spanOf(0, given));
    across = hull(across, spanOf(kKnobInset, thickness - kKnobInset));
    across = hull(across, spanOf(kGripInset, thickness - kGripInset));
    // Bottom-up spans to the host's pixels, top-down.
    const Span x = slider->vertical ? across : along;
    const Span y = slider->vertical ? along : across;
    const Rect& rect = slider->rect;
    const long long bottom = 0LL + rect.y + rect.height;
    const long long x0 = within(rect.x + x.low);
    const long long x1 = within(rect.x + x.high);
    const long long y0 = within(bottom - y.high);
    const long long y1 = within(bottom - y.low);
    return Rect{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                static_cast<int>(y1 - y0)};
}

Shown _wexoLookOf(const Slider* slider) {
    Shown look{};
    look.drawn = 1;
    look.rect = slider->rect;
    look.thickness = thicknessOf(slider);
    look.knob = slider->knob;
    look.highlighted = slider->highlighted;
    look.disabled = slider->disabled;
    for (int i = 0; i < 3; i++) look.colour[i] = slider->colour[i];
    look.value = slider->value;
    std::memcpy(look.format, slider->format, sizeof look.format);
    look.words = slider->text != nullptr ? slider->textRevision : 0;
    look.entry = interaction.entry.slider == slider;
    look.focused = _wexoIsFocused(slider);
    return look;
}

// Field by field, the value bit for bit: -0 prints otherwise than 0. A
// slider with an entry open is drawn anew each frame: the entry is its
// text, cursor and selection.
bool _wexoSameLook(const Shown& a, const Shown& b) {
    return a.drawn == b.drawn && a.rect.x == b.rect.x && a.rect.y == b.rect.y &&
           a.rect.width == b.rect.width && a.rect.height == b.rect.height &&
           a.thickness == b.thickness && a.knob == b.knob && a.highlighted == b.highlighted &&
           a.disabled == b.disabled && a.colour[0] == b.colour[0] && a.colour[1] == b.colour[1] &&
           a.colour[2] == b.colour[2] &&
           std::bit_cast<std::uint32_t>(a.value) == std::bit_cast<std::uint32_t>(b.value) &&
           std::strncmp(a.format, b.format, sizeof a.format) == 0 && a.words == b.words &&
           a.focused == b.focused && !a.entry && !b.entry;
}

void _wexoHostDisplay() {
    Host* host = _wexoCurrentHost();
    if (host == nullptr) return;
    // The program's texts are asked for before drawing; they may destroy
    // sliders, the host's own one among them.
    if (!refreshTexts(host)) return;
    const bool sized =
        host->drawnWidth == host->placed.width && host->drawnHeight == host->placed.height;
    if (host->panel) {
        _wexoDrawPanel(host, sized);
    } else {
        _wexoDrawSlider(_wexoSliderOfHost(host), Canvas{});
        glutSwapBuffers();
    }
    // The first frame in a new size comes out in the old one; the next one,
    // after the swap, is drawn at the size the X server has.
    if (!sized) {
        host->drawnWidth = host->placed.width;
        host->drawnHeight = host->placed.height;
        glutPostRedisplay();
    }
}

// The size GLUT reports may be an older one than the layout last asked for:
// the projection keeps to the size the host is drawn for.
// A panel's back buffer may have lost its last frame with either notice.
void _wexoHostReshape(int width, int height) {
    const ProgramWindowAfter after;
    Host* host = _wexoCurrentHost();
    if (host == nullptr) return;
    host->reportedWidth = width;
    host->reportedHeight = height;
    host->frameResized = 1;
    host->frameKept = 0;
    _wexoSetPixelProjection(host->placed.width, host->placed.height);
    glutPostRedisplay();
}

// freeglut drops the redraws asked for while the window is fully covered.
void _wexoHostStatus(int state) {
    const ProgramWindowAfter after;
    Host* host = _wexoCurrentHost();
    if (host == nullptr) return;
    host->frameKept = 0;
    if (state == GLUT_HIDDEN || state == GLUT_FULLY_COVERED) return;
    glutPostRedisplay();
}

}  // namespace wexo
