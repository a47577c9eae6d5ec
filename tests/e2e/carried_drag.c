/* SPDX-License-Identifier: MIT */
/* A test client of wexo whose layout moves sliders while they are dragged: a
 * slider window and a panel docked to the window's right edge, each 300 px
 * long in [0, 1] from 0.5, so that widening the window carries them; keys
 * over any of them place them anew.
 *
 *   a   wexoPlaceSlider on the slider window: 40 px left, 30 px longer
 *   b   wexoPlaceSlider on the panel's slider: 30 px right, 40 px shorter
 *   p   wexoPlacePanel: 30 px left
 *
 * Lines, values as %.9g so that a value given back is seen to be the same:
 *   reshape WIDTH HEIGHT
 *   NAME VALUE          a slider's report (alone, inner)
 *   done NAME VALUE     an edit of it ended with a change
 *   placed KEY          after a key's placement
 */
#include <stdio.h>

#include <GL/glut.h>

#include "client.h"
#include "wexo.h"

static int alone;
static int inner;
static int panel;
static const char* const names[2] = {"alone", "inner"};

static void changed(int slider, float value, void* data) {
    (void)slider;
    printf("%s %.9g\n", (const char*)data, (double)value);
}

static void done(int slider, float value, void* data) {
    (void)slider;
    printf("done %s %.9g\n", (const char*)data, (double)value);
}

static void keyboard(unsigned char key, int x, int y) {
    int result = -1;
    (void)x;
    (void)y;
    if (key == 'a') result = wexoPlaceSlider(alone, 150, 10, 330, 20);
    if (key == 'b') result = wexoPlaceSlider(inner, 40, 20, 260, 20);
    if (key == 'p') result = wexoPlacePanel(panel, 140, 50, 320, 80);
    if (result == 0) printf("placed %c\n", key);
}

static void setUp(int id, const char* name) {
    wexoSetSliderCallback(id, changed, (void*)name);
    wexoSetSliderDoneCallback(id, done, (void*)name);
}

int main(int argc, char** argv) {
    int window;
    setvbuf(stdout, NULL, _IOLBF, 0);
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE);
    glutInitWindowSize(500, 160);
    window = glutCreateWindow("Wexo carried drag");
    glutDisplayFunc(clientDisplay);
    glutReshapeFunc(clientReshape);
    glutKeyboardFunc(keyboard);
    glClearColor(0.2f, 0.2f, 0.3f, 1);
    /* Its right edge 10 px in from the window's, at x 190. */
    alone = wexoHorizontalSlider(window, -11, 10, 300, 20, 0.5f, NULL);
    /* At x 170, its slider at 180 in the window. */
    panel = wexoCreatePanel(window, -11, 50, 320, 80);
    inner = wexoHorizontalSlider(panel, 10, 20, 300, 20, 0.5f, NULL);
    if (alone == 0 || panel == 0 || inner == 0) return 1;
    setUp(alone, names[0]);
    setUp(inner, names[1]);
    wexoForwardKeys(window, keyboard, NULL);
    glutSetWindow(window);
    glutMainLoop();
    return 0;
}
