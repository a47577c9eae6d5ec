/* SPDX-License-Identifier: MIT */
/* A colour picker on wexo: three horizontal sliders, red, green and blue,
 * above a swatch of the colour they make. The three share one callback: its
 * data is the table of channels and the slider it is told of picks the row.
 * With the pointer over a slider, the arrow keys, Page Up, Page Down, Home
 * and End move it; `r` over the swatch sets all three back to the start.
 *
 * Every change is printed on a line of its own, values as %f:
 *   reshape WIDTH HEIGHT    the window got a new size
 *   red VALUE               a slider moved (likewise green, blue)
 *   reset                   `r` put all three back
 */
#include <stdio.h>

#include <GL/glut.h>

#include "wexo.h"

struct channel {
    const char* name;
    float start;
    float value;
    int slider;
};

static struct channel channels[3] = {
    {"red", 0.8f, 0.8f, 0}, {"green", 0.5f, 0.5f, 0}, {"blue", 0.2f, 0.2f, 0}};

/* The sliders' strip across the top; the swatch fills the rest. */
enum { kMargin = 10, kSliderHeight = 20, kSliderGap = 10, kStripHeight = 100 };

static int windowWidth;
static int windowHeight;

static void display(void) {
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(channels[0].value, channels[1].value, channels[2].value);
    /* The projection counts y upwards: the swatch lies below the strip. */
    glRectf((float)kMargin, (float)kMargin, (float)(windowWidth - kMargin),
            (float)(windowHeight - kStripHeight));
    glutSwapBuffers();
}

static void reshape(int width, int height) {
    printf("reshape %d %d\n", width, height);
    windowWidth = width;
    windowHeight = height;
    /* Leaves this window current, so what follows sets up this window. */
    wexoReshape(width, height);
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0, width, 0, height);
    glMatrixMode(GL_MODELVIEW);
    glutPostRedisplay();
}

static void changed(int slider, float value, void* data) {
    struct channel* table = data;
    int i;
    for (i = 0; i < 3; i++) {
        if (table[i].slider != slider) continue;
        table[i].value = value;
        printf("%s %f\n", table[i].name, (double)value);
    }
    /* The callback runs with the main window current. */
    glutPostRedisplay();
}

static void keyboard(unsigned char key, int x, int y) {
    int i;
    (void)x;
    (void)y;
    if (key != 'r') return;
    for (i = 0; i < 3; i++) {
        /* Moves the knob without calling back. */
        wexoSetSliderValue(channels[i].slider, channels[i].start);
        channels[i].value = channels[i].start;
    }
    printf("reset\n");
    glutPostRedisplay();
}

int main(int argc, char** argv) {
    int window;
    int i;
    /* Each line reaches a pipe as it happens. */
    setvbuf(stdout, NULL, _IOLBF, 0);
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE);
    glutInitWindowSize(400, 300);
    window = glutCreateWindow("Colour picker");
    glutDisplayFunc(display);
    glutReshapeFunc(reshape);
    glutKeyboardFunc(keyboard);
    glClearColor(0.3f, 0.3f, 0.3f, 1);
    for (i = 0; i < 3; i++) {
        /* Across the window, 10 px clear of either side. */
        const int y = kMargin + i * (kSliderHeight + kSliderGap);
        channels[i].slider = wexoHorizontalSlider(window, kMargin, y, -kMargin, kSliderHeight,
                                                  channels[i].start, NULL);
        wexoSetSliderCallback(channels[i].slider, changed, channels);
        wexoSetSliderKeys(channels[i].slider, 1);
    }
    glutMainLoop();
    return 0;
}
