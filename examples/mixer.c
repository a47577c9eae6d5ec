/* SPDX-License-Identifier: MIT */
/* A 16-channel mixer on wexo: 48 sliders in one panel, which is one child
 * window however many sliders it holds. Each channel has a gain trim from
 * -12 to +12 dB, a pan from -1 (left) to 1 (right) and a vertical fader from
 * -60 to +6 dB, each in whole steps of its own and labelled with its value
 * beside the knob: the gain in dB ("+0"), the pan as "C", "L3" or "R10", and
 * the fader with its channel's name, "1" to "16", and its level ("1: 0 dB").
 * The channels stand in two rows of eight: the top row hangs from the top of
 * the panel, the bottom row stands on its bottom, and the panel follows the
 * window, 8 pixels in from its edges. In a window shorter than both rows the
 * bottom row hangs under the top one instead, and the panel scrolls: with the
 * scroll slider along its right edge, or the wheel beside the sliders.
 *
 * With the pointer over a slider, the arrow keys, Page Up, Page Down, Home,
 * End and the wheel move it. Anywhere in the window, `r` puts every slider
 * back where it started.
 *
 * Each line is printed as it happens:
 *   reshape WIDTH HEIGHT   the window got a new size
 *   fader N VALUE          channel N's (1 to 16) fader moved, VALUE in dB as %g
 *   pan N VALUE            its pan moved, from -1 to 1 as %g
 *   gain N VALUE           its gain moved, in dB as %g
 *   reset                  `r` put all back
 */
#include <stdio.h>

#include <GL/glut.h>

#include "wexo.h"

enum { kChannels = 16, kPerRow = 8, kControls = 3 };

/* One slider of the mixer: which channel and control it is. */
struct strip {
    int channel; /* 0 to 15 */
    int control;
    int slider;
};

/* The pan as mixing desks write it: centre, or how far left or right in
 * tenths. */
static int panText(int slider, float value, char* buffer, int size, void* data) {
    const int tenths = (int)(value * 10.0f + (value < 0.0f ? -0.5f : 0.5f));
    (void)slider;
    (void)data;
    if (tenths == 0) return snprintf(buffer, (size_t)size, "C");
    return snprintf(buffer, (size_t)size, "%c%d", tenths < 0 ? 'L' : 'R',
                    tenths < 0 ? -tenths : tenths);
}

/* The channel's name and its level, on the fader that sets it. */
static int faderText(int slider, float value, char* buffer, int size, void* data) {
    const struct strip* s = data;
    (void)slider;
    return snprintf(buffer, (size_t)size, "%d: %.0f dB", s->channel + 1, (double)value);
}

/* What a control of every channel is: its name in the lines, range, steps,
 * start, the text drawn on it (a format, or the program's own words) and its
 * trough's tint. */
struct control {
    const char* name;
    float min, max;
    int steps;
    float start;
    const char* format;
    WexoSliderTextCallback text;
    float tint[3];
};

enum { kGain, kPan, kFader };

static const struct control controls[kControls] = {
    {"gain", -12.0f, 12.0f, 25, 0.0f, "%+.0f", NULL, {0.3f, 0.35f, 0.45f}},
    {"pan", -1.0f, 1.0f, 21, 0.0f, NULL, panText, {0.3f, 0.42f, 0.3f}},
    {"fader", -60.0f, 6.0f, 67, 0.0f, NULL, faderText, {0.475f, 0.3f, 0.3f}}};

static struct strip strips[kChannels][kControls];
static int panel;
/* Whether the panel is tall enough for the bottom row to stand on its bottom. */
static int tall = 1;

/* Panel pixels: a channel every 100 across; gain, pan and fader down it,
 * each as wide as the column, so that every text fits beside its knob: two
 * characters beside a knob in the middle of 88 px, and "16: -60 dB" across
 * the fader. */
enum {
    kMargin = 8,
    kPitch = 100,
    kKnobLength = 88,
    kThickness = 20,
    kGap = 4,
    kFaderWidth = 88,
    kFaderLength = 200,
    kColumnHeight = 2 * (kThickness + kGap) + kFaderLength
};

static void place(int channel, int control, int* x, int* y, int* width, int* height);

/* Below the height where both rows keep kMargin apart, the bottom row hangs
 * under the top one, where it is at that height: the content is then taller
 * than the panel, which scrolls. */
static void placeBottomRow(int panelHeight) {
    const int nowTall = panelHeight >= 2 * kColumnHeight + 3 * kMargin;
    int c, k, x, y, width, height;
    if (nowTall == tall) return;
    tall = nowTall;
    for (c = kPerRow; c < kChannels; c++)
        for (k = 0; k < kControls; k++) {
            place(c, k, &x, &y, &width, &height);
            wexoPlaceSlider(strips[c][k].slider, x, y, width, height);
        }
}

static void reshape(int width, int height) {
    printf("reshape %d %d\n", width, height);
    /* Lays out the panel, which lays out its sliders. */
    wexoReshape(width, height);
    placeBottomRow(height - 2 * kMargin);
    glViewport(0, 0, width, height);
}

static void display(void) {
    glClear(GL_COLOR_BUFFER_BIT);
    glutSwapBuffers();
}

static void changed(int slider, float value, void* data) {
    const struct strip* s = data;
    (void)slider;
    printf("%s %d %g\n", controls[s->control].name, s->channel + 1, (double)value);
}

static void reset(void) {
    int c, k;
    for (c = 0; c < kChannels; c++)
        for (k = 0; k < kControls; k++)
            wexoSetSliderValue(strips[c][k].slider, controls[k].start); /* no callback */
    printf("reset\n");
}

static void keyboard(unsigned char key, int x, int y) {
    (void)x;
    (void)y;
    if (key == 'r') reset();
}

/* Where a control of a channel goes in the panel: gain, pan and fader down a
 * column, the fader centred under the other two. The top row's y counts from
 * the panel's top edge, the bottom row's back from its bottom edge (negative,
 * -1 putting a slider against it), so each row keeps to its edge. */
static void place(int channel, int control, int* x, int* y, int* width, int* height) {
    const int column = channel % kPerRow;
    const int above = control == kFader ? 2 * (kThickness + kGap) : control * (kThickness + kGap);
    *x = kMargin + column * kPitch;
    *width = kKnobLength;
    *height = kThickness;
    if (control == kFader) {
        *x += (kKnobLength - kFaderWidth) / 2;
        *width = kFaderWidth;
        *height = kFaderLength;
    }
    if (channel < kPerRow) {
        *y = kMargin + above;
        return;
    }
    if (!tall) {
        *y = kMargin + kColumnHeight + kMargin + above;
        return;
    }
    /* The row's height less what lies above the control, less its own height. */
    *y = -1 - kMargin - (kColumnHeight - above - *height);
}

static int addControl(int channel, int control) {
    const struct control* k = &controls[control];
    struct strip* s = &strips[channel][control];
    int x, y, width, height, id;
    place(channel, control, &x, &y, &width, &height);
    id = control == kFader ? wexoVerticalSlider(panel, x, y, width, height, 0.0f, NULL)
                           : wexoHorizontalSlider(panel, x, y, width, height, 0.0f, NULL);
    if (id == 0) return 0;
    s->channel = channel;
    s->control = control;
    s->slider = id;
    /* The range first: the value is then in its units. */
    wexoSetSliderRange(id, k->min, k->max);
    wexoSetSliderSteps(id, k->steps);
    wexoSetSliderValue(id, k->start);
    wexoSetSliderFormat(id, k->format);
    if (k->text) wexoSetSliderText(id, k->text, s);
    wexoSetSliderColour(id, k->tint[0], k->tint[1], k->tint[2]);
    wexoSetSliderCallback(id, changed, s);
    wexoSetSliderKeys(id, 1);
    wexoSetSliderWheel(id, 1);
    return 1;
}

int main(int argc, char** argv) {
    int window, c, k;
    /* Each line reaches a pipe as it happens. */
    setvbuf(stdout, NULL, _IOLBF, 0);
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE);
    glutInitWindowSize(820, 560);
    window = glutCreateWindow("Mixer");
    glutDisplayFunc(display);
    glutReshapeFunc(reshape);
    glutKeyboardFunc(keyboard);
    glClearColor(0.25f, 0.25f, 0.28f, 1);
    /* One window for all 48 sliders, 8 px in from the window's edges. */
    panel = wexoCreatePanel(window, kMargin, kMargin, -kMargin, -kMargin);
    if (panel == 0) {
        fprintf(stderr, "mixer: no panel\n");
        return 1;
    }
    wexoSetPanelColour(panel, 0.12f, 0.12f, 0.14f);
    wexoSetPanelScrollbar(panel, 1);
    for (c = 0; c < kChannels; c++)
        for (k = 0; k < kControls; k++)
            if (!addControl(c, k)) {
                fprintf(stderr, "mixer: no slider for channel %d\n", c + 1);
                return 1;
            }
    /* Keys over the panel that its sliders do not use come here all the same. */
    wexoForwardKeys(window, keyboard, NULL);
    glutMainLoop();
    return 0;
}
