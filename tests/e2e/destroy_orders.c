/* SPDX-License-Identifier: MIT */
/* A test client of wexo that destroys sliders, their parent or both, through
 * GLUT and through the toolkit, in the order its first argument names:
 *   wexo-destroy-orders ORDER one|across
 * "one" does every step of the order in one key handler, so in one turn of
 * the event loop; "across" does one step for each key press.
 *
 * The window "Wexo destroy" holds slider s and a child window, the panel,
 * which holds slider ps and slider outer, and inner inside outer.
 *
 * Keys (over the window, clear of the panel):
 *   g  the next step (all of them with "one")
 *   v  print wexoIsSlider of s, ps, outer and inner
 * Lines:
 *   ready
 *   step N glut ID                      glutDestroyWindow
 *   step N wexo ID RESULT               wexoDestroySlider and what it returned
 *   steps done
 *   sliders S PS OUTER INNER
 */
#include <stdio.h>
#include <string.h>

#include <GL/glut.h>

#include "client.h"
#include "wexo.h"

enum { kS, kPs, kOuter, kInner, kPanel, kCount };

static int ids[kCount];

struct step {
    int byGlut; /* else through the toolkit */
    int which;
};

struct order {
    const char* name;
    int count;
    struct step steps[4];
};

static const struct order orders[] = {
    {"slider-by-glut-then-wexo", 2, {{1, kS}, {0, kS}}},
    {"slider-by-wexo-then-glut", 2, {{0, kS}, {1, kS}}},
    {"parent-by-glut-then-slider-by-wexo", 2, {{1, kPanel}, {0, kPs}}},
    {"parent-by-glut-then-every-slider-by-wexo",
     4,
     {{1, kPanel}, {0, kPs}, {0, kInner}, {0, kOuter}}},
    {"slider-by-wexo-then-parent-by-glut", 2, {{0, kPs}, {1, kPanel}}},
    {"outer-by-wexo-then-inner-by-wexo", 2, {{0, kOuter}, {0, kInner}}},
    {"inner-by-wexo-then-outer-by-wexo", 2, {{0, kInner}, {0, kOuter}}},
    {"outer-by-glut-then-inner-by-wexo", 2, {{1, kOuter}, {0, kInner}}},
};

static const struct order* chosen;
static int across;
static int next;

static void reshape(int width, int height) {
    wexoReshape(width, height);
    glViewport(0, 0, width, height);
}

static void takeStep(void) {
    const struct step* s = &chosen->steps[next];
    const int id = ids[s->which];
    if (s->byGlut) {
        glutDestroyWindow(id);
        printf("step %d glut %d\n", next, s->which);
    } else {
        printf("step %d wexo %d %d\n", next, s->which, wexoDestroySlider(id));
    }
    next++;
}

static void keyboard(unsigned char key, int x, int y) {
    (void)x;
    (void)y;
    if (key == 'g' && next < chosen->count) {
        takeStep();
        while (!across && next < chosen->count) takeStep();
        if (next == chosen->count) printf("steps done\n");
    } else if (key == 'v') {
        printf("sliders %d %d %d %d\n", wexoIsSlider(ids[kS]), wexoIsSlider(ids[kPs]),
               wexoIsSlider(ids[kOuter]), wexoIsSlider(ids[kInner]));
    }
}

int main(int argc, char** argv) {
    int window;
    int i;
    setvbuf(stdout, NULL, _IOLBF, 0);
    glutInit(&argc, argv);
    if (argc != 3) {
        fprintf(stderr, "usage: %s ORDER one|across\n", argv[0]);
        return 2;
    }
    for (i = 0; i < (int)(sizeof orders / sizeof orders[0]); i++)
        if (strcmp(argv[1], orders[i].name) == 0) chosen = &orders[i];
    if (chosen == NULL) {
        fprintf(stderr, "%s: no order %s\n", argv[0], argv[1]);
        return 2;
    }
    across = strcmp(argv[2], "across") == 0;
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE);
    glutInitWindowPosition(20, 20);
    glutInitWindowSize(400, 300);
    window = glutCreateWindow("Wexo destroy");
    glutDisplayFunc(clientDisplay);
    glutReshapeFunc(reshape);
    glutKeyboardFunc(keyboard);
    ids[kS] = wexoHorizontalSlider(window, 10, 10, 200, 20, 0.5f, NULL);
    ids[kPanel] = glutCreateSubWindow(window, 0, 100, 400, 200);
    glutDisplayFunc(clientDisplay);
    glutReshapeFunc(reshape);
    ids[kPs] = wexoHorizontalSlider(ids[kPanel], 10, 10, 200, 20, 0.5f, NULL);
    ids[kOuter] = wexoVerticalSlider(ids[kPanel], 300, 10, 90, 180, 0.5f, NULL);
    ids[kInner] = wexoHorizontalSlider(ids[kOuter], 5, 5, 80, 20, 0.5f, NULL);
    printf("ready\n");
    glutMainLoop();
    return 0;
}
