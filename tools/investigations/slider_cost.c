/* SPDX-License-Identifier: MIT */
/* Measures what N sliders cost: one top-level window, N horizontal sliders in
 * a grid, the event loop run until every window has shown its first frame.
 *
 *   slider_cost N [XVFB_PID] [shared]
 *
 * Prints one line: n, rss_kB, hwm_kB, rss_base_kB (before the sliders),
 * create_ms (the creation calls), frames_ms (first slider creation to every
 * first frame), xvfb_base_kB, xvfb_rss_kB (0 without a server PID), threads.
 * "shared" asks freeglut for GLUT_USE_CURRENT_CONTEXT, for comparison.
 */
#define _GNU_SOURCE
#include <GL/freeglut.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "wexo.h"

enum { COLUMN_ROWS = 45, COLUMN_WIDTH = 256, ROW_HEIGHT = 22 };

static unsigned char* drawn; /* by window id: has swapped once */
static int maxWindow;
static int toDraw;

/* The toolkit's display handler cannot be hooked, but its frame ends in
 * glutSwapBuffers; this definition interposes on freeglut's, so each window's
 * first frame is seen when it is really drawn. */
void glutSwapBuffers(void) {
    static void (*real)(void);
    if (real == NULL) *(void**)&real = dlsym(RTLD_NEXT, "glutSwapBuffers");
    int w = glutGetWindow();
    if (w > 0 && w <= maxWindow && !drawn[w]) {
        drawn[w] = 1;
        toDraw--;
    }
    real();
}

static long statusValue(const char* path, const char* key) {
    FILE* f = fopen(path, "r");
    if (f == NULL) return 0;
    char line[256];
    long kb = 0;
    size_t len = strlen(key);
    while (fgets(line, sizeof line, f))
        if (strncmp(line, key, len) == 0 && line[len] == ':') {
            kb = strtol(line + len + 1, NULL, 10);
            break;
        }
    fclose(f);
    return kb;
}

static long serverKb(long pid) {
    if (pid <= 0) return 0;
    char path[64];
    snprintf(path, sizeof path, "/proc/%ld/status", pid);
    return statusValue(path, "VmRSS");
}

static double nowMs(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static void display(void) {
    glClear(GL_COLOR_BUFFER_BIT);
    glutSwapBuffers();
}

static void reshape(int width, int height) {
    wexoReshape(width, height);
    glViewport(0, 0, width, height);
}

static void changed(float value) { (void)value; }

int main(int argc, char** argv) {
    glutInit(&argc, argv);
    if (argc < 2) {
        fprintf(stderr, "usage: %s N [XVFB_PID] [shared]\n", argv[0]);
        return 2;
    }
    int n = atoi(argv[1]);
    long server = argc > 2 ? atol(argv[2]) : 0;
    int shared = argc > 3 && strcmp(argv[3], "shared") == 0;
    if (n < 0 || n > 5 * COLUMN_ROWS) {
        fprintf(stderr, "N must be 0..%d (all on screen)\n", 5 * COLUMN_ROWS);
        return 2;
    }
    long serverBase = serverKb(server);
    /* Ids run from 1; the top window and the sliders take the first n + 1. */
    maxWindow = n + 1;
    drawn = calloc((size_t)maxWindow + 1, 1);
    toDraw = n + 1;

    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE);
    glutInitWindowSize(1280, 1000);
    if (shared) glutSetOption(GLUT_RENDERING_CONTEXT, GLUT_USE_CURRENT_CONTEXT);
    int window = glutCreateWindow("slider cost");
    glutDisplayFunc(display);
    glutReshapeFunc(reshape);
    long rssBase = statusValue("/proc/self/status", "VmRSS");

    double t0 = nowMs();
    /* A grid, so that every slider is on screen and gets exposed. */
    for (int i = 0; i < n; i++)
        if (wexoHorizontalSlider(window, 10 + COLUMN_WIDTH * (i / COLUMN_ROWS),
                                 ROW_HEIGHT * (i % COLUMN_ROWS), COLUMN_WIDTH - 20, 20, 0.5f,
                                 changed) == 0) {
            fprintf(stderr, "slider %d not created\n", i);
            return 1;
        }
    double t1 = nowMs();
    while (toDraw > 0 && nowMs() - t0 < 60000) glutMainLoopEvent();
    double t2 = nowMs();
    if (toDraw > 0) {
        fprintf(stderr, "%d of %d windows never drew\n", toDraw, n + 1);
        return 1;
    }
    printf("%d %ld %ld %ld %.2f %.2f %ld %ld %ld\n", n, statusValue("/proc/self/status", "VmRSS"),
           statusValue("/proc/self/status", "VmHWM"), rssBase, t1 - t0, t2 - t0, serverBase,
           serverKb(server), statusValue("/proc/self/status", "Threads"));
    return 0;
}
