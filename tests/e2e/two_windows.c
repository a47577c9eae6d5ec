/* SPDX-License-Identifier: MIT */
/* A test client of wexo with sliders in two top-level windows, placed from
 * their far edges, and keys (over either window) that take sliders and a
 * window away:
 *   d  glutDestroyWindow on the first window's vertical slider
 *   k  wexoDestroySlider on the second window's horizontal slider
 *   p  glutDestroyWindow on the second window, its sliders with it
 *   v  print wexoSliderValue of all four sliders
 *   l  print each window's slider windows, as wexoSliders lists them, with
 *      their wexoSliderRect
 * freeglut destroys a window at the end of the event loop's round, so a
 * slider destroyed with glutDestroyWindow is still one until then.
 * Each window sets its own clear colour in its reshape handler after
 * wexoReshape, which must leave that window current.
 *
 * Lines, values as %f:
 *   reshape WINDOW WIDTH HEIGHT
 *   slider NAME VALUE                  a slider's report, its name from the data
 *   destroyed NAME
 *   wexoDestroySlider NAME RESULT
 *   values V V V V                     one-horizontal, one-vertical, two-vertical,
 *                                      two-horizontal
 *   listed WINDOW COUNT [NAME X Y W H]...
 */
#include <stdio.h>

#include <GL/glut.h>

#include "client.h"
#include "wexo.h"

struct window {
    const char* name;
    int id;
    float r, g, b;
};

static struct window windows[2] = {{"one", 0, 0.2f, 0.4f, 0.6f}, {"two", 0, 0.6f, 0.4f, 0.2f}};

/* In the order the values line prints them. */
static int sliders[4];
enum { kOneHorizontal, kOneVertical, kTwoVertical, kTwoHorizontal };
static const char* const names[4] = {"one-horizontal", "one-vertical", "two-vertical",
                                     "two-horizontal"};
/* The windows as created, kept after they are gone. */
static int created[2];

static const char* nameOf(int id) {
    for (int i = 0; i < 4; i++)
        if (sliders[i] == id) return names[i];
    return "?";
}

static void list(int which) {
    int ids[4];
    const int count = wexoSliders(created[which], ids, 4);
    printf("listed %s %d", windows[which].name, count);
    for (int i = 0; i < count && i < 4; i++) {
        int x, y, width, height;
        if (wexoSliderRect(ids[i], &x, &y, &width, &height) == 0)
            printf(" %s %d %d %d %d", nameOf(ids[i]), x, y, width, height);
    }
    printf("\n");
}

static struct window* current(void) {
    return glutGetWindow() == windows[0].id ? &windows[0] : &windows[1];
}

static void reshape(int width, int height) {
    const struct window* w = current();
    printf("reshape %s %d %d\n", w->name, width, height);
    wexoReshape(width, height);
    glViewport(0, 0, width, height);
    glClearColor(w->r, w->g, w->b, 1);
    glutPostRedisplay();
}

static void report(int slider, float value, void* data) {
    (void)slider;
    printf("slider %s %f\n", (const char*)data, (double)value);
}

static void keyboard(unsigned char key, int x, int y) {
    (void)x;
    (void)y;
    static int destroyed;
    if (key == 'd' && !destroyed) {
        /* Only once: freeglut ends the program on a window it does not know. */
        glutDestroyWindow(sliders[kOneVertical]);
        destroyed = 1;
        printf("destroyed one-vertical\n");
    } else if (key == 'k') {
        printf("wexoDestroySlider two-horizontal %d\n", wexoDestroySlider(sliders[kTwoHorizontal]));
    } else if (key == 'p' && windows[1].id != 0) {
        glutDestroyWindow(windows[1].id);
        windows[1].id = 0;
        printf("destroyed two\n");
    } else if (key == 'l') {
        list(0);
        list(1);
    } else if (key == 'v') {
        printf("values %f %f %f %f\n", (double)wexoSliderValue(sliders[0]),
               (double)wexoSliderValue(sliders[1]), (double)wexoSliderValue(sliders[2]),
               (double)wexoSliderValue(sliders[3]));
    }
}

static int slider(int vertical, int parent, int x, int y, int width, int height, const char* name) {
    const int id = vertical ? wexoVerticalSlider(parent, x, y, width, height, 0.5f, NULL)
                            : wexoHorizontalSlider(parent, x, y, width, height, 0.5f, NULL);
    /* The name is only read, never written. */
    wexoSetSliderCallback(id, report, (void*)name);
    return id;
}

static int topLevel(struct window* w, const char* title, int x, int width, int height) {
    glutInitWindowPosition(x, 20);
    glutInitWindowSize(width, height);
    w->id = glutCreateWindow(title);
    glutDisplayFunc(clientDisplay);
    glutReshapeFunc(reshape);
    glutKeyboardFunc(keyboard);
    return w->id;
}

int main(int argc, char** argv) {
    int one;
    int two;
    setvbuf(stdout, NULL, _IOLBF, 0);
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE);
    one = topLevel(&windows[0], "Wexo one", 20, 400, 200);
    two = topLevel(&windows[1], "Wexo two", 600, 250, 150);
    /* Against the bottom edge across, and against the right edge down. */
    created[0] = one;
    created[1] = two;
    sliders[kOneHorizontal] = slider(0, one, 10, -1, -10, 20, names[kOneHorizontal]);
    sliders[kOneVertical] = slider(1, one, -1, 10, 20, -40, names[kOneVertical]);
    sliders[kTwoVertical] = slider(1, two, -1, 5, 20, -5, names[kTwoVertical]);
    /* 100 px long, 30 px clear of the right edge. */
    sliders[kTwoHorizontal] = slider(0, two, -30, 5, 100, 20, names[kTwoHorizontal]);
    glutMainLoop();
    return 0;
}
