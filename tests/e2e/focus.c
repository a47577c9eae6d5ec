/* SPDX-License-Identifier: MIT */
/* A test client of wexo's keyboard focus: one window holding, in creation
 * order, the slider window "one", a panel of "two" (keys) and "three"
 * (typing alone), and the slider window "four", each in [0, 100], with focus
 * on. The window's own key and mouse handlers pass everything through
 * wexoHandle... first; the keys forwarded from the sliders come to the
 * program's own handling directly.
 *
 * Lines, values as %g:
 *   reshape WIDTH HEIGHT
 *   NAME VALUE          a slider's report
 *   done NAME VALUE     an edit of it ended with a change
 *   focused NAME        on `f`: the focused slider, or none
 *   key K / special K   any other key the toolkit left to the program, in decimal
 *   press N             what wexoHandlePress answered for a press on the window
 */
#include <stdio.h>

#include <GL/glut.h>

#include "client.h"
#include "wexo.h"

static int window;
static int sliders[4];
static const char* const names[4] = {"one", "two", "three", "four"};

static void changed(int slider, float value, void* data) {
    (void)slider;
    printf("%s %g\n", (const char*)data, (double)value);
}

static void done(int slider, float value, void* data) {
    (void)slider;
    printf("done %s %g\n", (const char*)data, (double)value);
}

static const char* focusedName(void) {
    const int focused = wexoFocusedSlider(window);
    int i;
    for (i = 0; i < 4; i++) {
        if (sliders[i] == focused) return names[i];
    }
    return "none";
}

/* The program's own use of a key. */
static void own(unsigned char key, int x, int y) {
    (void)x;
    (void)y;
    if (key == 'f') {
        printf("focused %s\n", focusedName());
        return;
    }
    printf("key %d\n", key);
}

static void ownSpecial(int key, int x, int y) {
    (void)x;
    (void)y;
    printf("special %d\n", key);
}

static void keyboard(unsigned char key, int x, int y) {
    if (wexoHandleKey(window, key, x, y) == 0) own(key, x, y);
}

static void special(int key, int x, int y) {
    if (wexoHandleSpecial(window, key, x, y) == 0) ownSpecial(key, x, y);
}

static void keyboardUp(unsigned char key, int x, int y) { wexoHandleKeyUp(window, key, x, y); }

static void specialUp(int key, int x, int y) { wexoHandleSpecialUp(window, key, x, y); }

static void mouse(int button, int state, int x, int y) {
    (void)button;
    (void)x;
    (void)y;
    if (state == GLUT_DOWN) printf("press %d\n", wexoHandlePress(window));
}

static void setUp(int i, int id, int keys) {
    sliders[i] = id;
    wexoSetSliderRange(id, 0.0f, 100.0f);
    wexoSetSliderValue(id, 50.0f);
    /* The names are only read, never written. */
    wexoSetSliderCallback(id, changed, (void*)names[i]);
    wexoSetSliderDoneCallback(id, done, (void*)names[i]);
    if (keys) {
        wexoSetSliderKeys(id, 1);
    } else {
        wexoSetSliderTyping(id, 1);
    }
}

int main(int argc, char** argv) {
    int panel;
    setvbuf(stdout, NULL, _IOLBF, 0);
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE);
    glutInitWindowSize(400, 200);
    window = glutCreateWindow("Wexo focus");
    glutDisplayFunc(clientDisplay);
    glutReshapeFunc(clientReshape);
    glutKeyboardFunc(keyboard);
    glutSpecialFunc(special);
    glutKeyboardUpFunc(keyboardUp);
    glutSpecialUpFunc(specialUp);
    glutMouseFunc(mouse);
    glClearColor(0.2f, 0.2f, 0.3f, 1);
    setUp(0, wexoHorizontalSlider(window, 10, 10, 380, 20, 0.5f, NULL), 1);
    glutSetWindow(window);
    panel = wexoCreatePanel(window, 10, 40, 380, 70);
    setUp(1, wexoHorizontalSlider(panel, 0, 0, 380, 20, 0.5f, NULL), 1);
    setUp(2, wexoHorizontalSlider(panel, 0, 40, 380, 20, 0.5f, NULL), 0);
    setUp(3, wexoHorizontalSlider(window, 10, 120, 380, 20, 0.5f, NULL), 1);
    glutSetWindow(window);
    wexoForwardKeys(window, own, ownSpecial);
    wexoSetFocus(window, 1);
    glutMainLoop();
    return 0;
}
