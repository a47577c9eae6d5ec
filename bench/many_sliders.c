/* SPDX-License-Identifier: MIT */
/* N horizontal wexo sliders in a grid, all in one panel or each a slider
 * window of its own, for the benchmark's cost of many sliders.
 *
 *   many_sliders panel|windows N [text]
 *
 * With `text`, every slider shows its value in the format "%.3f".
 *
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

int main(int argc, char** argv) {
    int window, parent, n, panel = 0, i, origin, columns, text;
    double t0, t1;
    setvbuf(stdout, NULL, _IOLBF, 0);
    glutInit(&argc, argv);
    text = argc == 4 && strcmp(argv[3], "text") == 0;
    if ((argc != 3 && !text) ||
        (strcmp(argv[1], "panel") != 0 && strcmp(argv[1], "windows") != 0)) {
        fprintf(stderr, "usage: %s panel|windows N [text]\n", argv[0]);
        return 2;
    }
    n = atoi(argv[2]);
    if (n < 1 || n > kMost) {
        fprintf(stderr, "N must be 1..%d\n", kMost);
        return 2;
    }
    columns = columnsFor(n);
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
    if (strcmp(argv[1], "panel") == 0) {
        panel = wexoCreatePanel(window, kInset, kInset, columns * kCellWidth, kRows * kCellHeight);
        if (panel == 0) {
            fprintf(stderr, "no panel\n");
            return 1;
        }
        parent = panel;
        origin = 0;
        toDraw++;
    }
    for (i = 0; i < n; i++) {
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
    glutMainLoop();
    return 0;
}
