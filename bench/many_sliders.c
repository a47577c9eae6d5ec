/* SPDX-License-Identifier: MIT */
/* N horizontal wexo sliders in a grid, all in one panel or each a slider
 * window of its own, for the benchmark's cost of many sliders.
 *
 *   many_sliders panel|windows N [text] [WIDTH HEIGHT]
 *   many_sliders scale N [churn]
 *
 * With `text`, every slider shows its value in the format "%.3f".
 *
 * `scale` puts N sliders of 90 x 20 in one panel of the same size, 1000 of
 * them in view in 20 columns of 50 and the rest below the panel's edge,
 * where nothing shows them. After the ready line it prints `created MS`,
 * sets every value once and prints `set MS`; with `churn` it then destroys
 * them one by one, prints `destroyed MS` and exits. These three are the main
 * thread's CPU time, which other programs' load does not stretch.
 *
 * WIDTH and HEIGHT give the panel another size than the grid's.
 * Runs the event loop until every window of the program has swapped its
 * first frame, prints
 *   ready CREATE_MS FRAMES_MS
 * (the creation calls, and from the first creation to every first frame, in
 * ms), then goes on serving input: each change of a slider prints a line as
 * the demo does, `We got a "slider(VALUE)" event`.
 */
#define _GNU_SOURCE
#include <GL/freeglut.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "wexo.h"

/* Columns of 50 sliders of 180 x 20: 10 of them, 2000 x 1100, for up to
 * 500, and as many more as the count needs up to 1000. */
enum { kRows = 50, kColumns = 10, kCellWidth = 200, kCellHeight = 22, kMost = 1000 };
enum { kLength = 180, kThickness = 20, kInset = 10 };

/* The scale mode's sliders: 20 columns of 50 in view. */
enum { kScaleMost = 50000, kScaleColumns = 20, kScaleWidth = 100, kScaleLength = 90 };

static int columnsFor(int n) {
    const int needed = (n + kRows - 1) / kRows;
    return needed > kColumns ? needed : kColumns;
}

static unsigned char drawn[kMost + 3]; /* by window id: has swapped once */
static int toDraw;

/* The toolkit's frames end in glutSwapBuffers: this definition comes before
 * freeglut's, so each window's first frame is seen when it is drawn. */
void glutSwapBuffers(void) {
    static void (*real)(void);
    const int w = glutGetWindow();
    if (real == NULL) *(void**)&real = dlsym(RTLD_NEXT, "glutSwapBuffers");
    if (w > 0 && w < (int)sizeof drawn && !drawn[w]) {
        drawn[w] = 1;
        toDraw--;
    }
    real();
}

static double nowMs(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

static void display(void) {
    glClear(GL_COLOR_BUFFER_BIT);
    glutSwapBuffers();
}

static void reshape(int width, int height) {
    wexoReshape(width, height);
    glViewport(0, 0, width, height);
}

static void changed(float value) { printf("We got a \"slider(%f)\" event\n", (double)value); }

static double threadMs(void) {
    struct timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

static int* scaleIds;
static double scaleCreateMs;

static int scaleCreate(int panel, int n) {
    int i;
    double t0;
    scaleIds = calloc((size_t)n, sizeof *scaleIds);
    if (scaleIds == NULL) return 0;
    t0 = threadMs();
    for (i = 0; i < n; i++) {
        const int column = i % kScaleColumns, row = i / kScaleColumns;
        /* Past the first 1000, rows of half the pitch below the panel. */
        const int y = row < kRows ? kCellHeight * row : kRows * kCellHeight + 11 * (row - kRows);
        scaleIds[i] = wexoHorizontalSlider(panel, kScaleWidth * column, y, kScaleLength, kThickness,
                                           0.5f, changed);
        if (scaleIds[i] == 0) {
            fprintf(stderr, "slider %d not created\n", i);
            return 0;
        }
    }
    scaleCreateMs = threadMs() - t0;
    return 1;
}

/* Every value once, then with `churn` every slider destroyed, oldest first. */
static int scaleChurn(int n, int churn) {
    int i;
    double t0 = threadMs();
    printf("created %.3f\n", scaleCreateMs);
    for (i = 0; i < n; i++)
        if (wexoSetSliderValue(scaleIds[i], 0.25f + 0.5f * (float)(i % 2)) != 0) return 0;
    printf("set %.3f\n", threadMs() - t0);
    if (!churn) return 1;
    t0 = threadMs();
    for (i = 0; i < n; i++)
        if (wexoDestroySlider(scaleIds[i]) != 0) return 0;
    printf("destroyed %.3f\n", threadMs() - t0);
    return 1;
}

int main(int argc, char** argv) {
    int window, parent, n, panel = 0, i, origin, scale, churn, text, columns, sized;
    int panelWidth = 0, panelHeight = 0;
    double t0, t1;
    setvbuf(stdout, NULL, _IOLBF, 0);
    glutInit(&argc, argv);
    scale = argc >= 3 && strcmp(argv[1], "scale") == 0;
    churn = scale && argc == 4 && strcmp(argv[3], "churn") == 0;
    text = !scale && argc >= 4 && strcmp(argv[3], "text") == 0;
    sized = !scale && argc == 5 + text;
    if (!(argc == 3 || churn || argc == 3 + text || sized) ||
        (!scale && strcmp(argv[1], "panel") != 0 && strcmp(argv[1], "windows") != 0)) {
        fprintf(stderr, "usage: %s panel|windows N [text] [WIDTH HEIGHT], or %s scale N [churn]\n",
                argv[0], argv[0]);
        return 2;
    }
    if (sized) {
        panelWidth = atoi(argv[3 + text]);
        panelHeight = atoi(argv[4 + text]);
        if (panelWidth < 1 || panelWidth > kColumns * kCellWidth || panelHeight < 1 ||
            panelHeight > kRows * kCellHeight) {
            fprintf(stderr, "WIDTH and HEIGHT must be 1..%d and 1..%d\n", kColumns * kCellWidth,
                    kRows * kCellHeight);
            return 2;
        }
    }
    n = atoi(argv[2]);
    if (n < 1 || n > (scale ? kScaleMost : kMost)) {
        fprintf(stderr, "N must be 1..%d\n", scale ? kScaleMost : kMost);
        return 2;
    }
    columns = scale ? kColumns : columnsFor(n);
    if (!sized) {
        panelWidth = columns * kCellWidth;
        panelHeight = kRows * kCellHeight;
    }
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE);
    glutInitWindowSize(columns * kCellWidth + 2 * kInset, kRows * kCellHeight + 2 * kInset);
    glutInitWindowPosition(0, 0);
    window = glutCreateWindow("Many sliders");
    glutDisplayFunc(display);
    glutReshapeFunc(reshape);
    toDraw = 1;

    t0 = nowMs();
    parent = window;
    origin = kInset;
    if (strcmp(argv[1], "windows") != 0) {
        panel = wexoCreatePanel(window, kInset, kInset, panelWidth, panelHeight);
        if (panel == 0) {
            fprintf(stderr, "no panel\n");
            return 1;
        }
        parent = panel;
        origin = 0;
        toDraw++;
    }
    if (scale && !scaleCreate(panel, n)) return 1;
    for (i = 0; i < n && !scale; i++) {
        const int x = origin + kCellWidth * (i / kRows), y = origin + kCellHeight * (i % kRows);
        const int slider = wexoHorizontalSlider(parent, x, y, kLength, kThickness, 0.5f, changed);
        if (slider == 0 || (text && wexoSetSliderFormat(slider, "%.3f") != 0)) {
            fprintf(stderr, "slider %d not created\n", i);
            return 1;
        }
        if (panel == 0) toDraw++;
    }
    t1 = nowMs();
    while (toDraw > 0 && nowMs() - t0 < 120000) glutMainLoopEvent();
    if (toDraw > 0) {
        fprintf(stderr, "%d windows never drew\n", toDraw);
        return 1;
    }
    printf("ready %.2f %.2f\n", t1 - t0, nowMs() - t0);
    if (scale && !scaleChurn(n, churn)) {
        fprintf(stderr, "a slider refused a call\n");
        return 1;
    }
    if (churn) return 0;
    glutMainLoop();
    return 0;
}
