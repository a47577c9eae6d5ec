/* SPDX-License-Identifier: MIT */
/* A test client of wexo's scrolling panels: a window of 300 x 200 filled by a
 * panel with its scroll slider on, holding ten sliders s0 .. s9 of 200 x 20,
 * one every 40 px from the top (content 200 x 380), each in [0, 1] from i / 10
 * so that each shows its knob at a place of its own.
 *
 * Lines, values as %.9g:
 *   reshape WIDTH HEIGHT
 *   NAME VALUE          a slider's report
 *   done NAME VALUE     an edit of it ended with a change
 *   scroll X Y          on `s`: where the panel shows its content from
 */
#include <stdio.h>

#include <GL/glut.h>

#include "client.h"
#include "wexo.h"

static int panel;
static const char* const names[10] = {"s0", "s1", "s2", "s3", "s4", "s5", "s6", "s7", "s8", "s9"};

static void changed(int slider, float value, void* data) {
    (void)slider;
    printf("%s %.9g\n", (const char*)data, (double)value);
}

static void done(int slider, float value, void* data) {
    (void)slider;
    printf("done %s %.9g\n", (const char*)data, (double)value);
}

static void keyboard(unsigned char key, int x, int y) {
    int sx = -1;
    int sy = -1;
    (void)x;
    (void)y;
    if (key == 's' && wexoPanelScroll(panel, &sx, &sy) == 0) printf("scroll %d %d\n", sx, sy);
}

int main(int argc, char** argv) {
    int i;
    int window;
    setvbuf(stdout, NULL, _IOLBF, 0);
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE);
    glutInitWindowSize(300, 200);
    window = glutCreateWindow("Wexo scrolling");
    glutDisplayFunc(clientDisplay);
    glutReshapeFunc(clientReshape);
    panel = wexoCreatePanel(window, 0, 0, -1, -1);
    wexoSetPanelColour(panel, 0.0f, 0.0f, 0.5f);
    wexoSetPanelScrollbar(panel, 1);
    for (i = 0; i < 10; i++) {
        const int s = wexoHorizontalSlider(panel, 0, 40 * i, 200, 20, (float)i / 10.0f, NULL);
        /* The names are only read, never written. */
        wexoSetSliderCallback(s, changed, (void*)names[i]);
        wexoSetSliderDoneCallback(s, done, (void*)names[i]);
    }
    /* Keys over the panel come to the window's own handling. */
    wexoForwardKeys(window, keyboard, NULL);
    glutSetWindow(window);
    glutKeyboardFunc(keyboard);
    glutMainLoop();
    return 0;
}
