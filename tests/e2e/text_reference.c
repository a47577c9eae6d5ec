/* SPDX-License-Identifier: MIT */
/* wexo-text-reference: freeglut's own drawing of filled rectangles and 8x13
 * bitmap text, for tests to compare a slider's pixels with.
 *
 *   wexo-text-reference LEFT TOP WIDTH HEIGHT COMMAND...
 *
 * opens a window at LEFT, TOP on the screen holding panels WIDTH x HEIGHT,
 * the first 10 px in from the left and the top, each next one HEIGHT + 10 px
 * below. Each panel is projected as a slider window is, bottom-up in its own
 * pixels, and cleared to black. The commands draw in order:
 *   panel                        starts the next panel
 *   fill X0 Y0 X1 Y1 R G B       glRectf in that colour
 *   text X Y STRING R G B        STRING with glutBitmapCharacter at raster
 *                                position (X, Y)
 * Once a frame is shown it prints "drawn".
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <GL/glut.h>

enum { kGap = 10 };

static int panelWidth;
static int panelHeight;
static int commandCount;
static char** commands;

static int panelCount(void) {
    int i;
    int count = 0;
    for (i = 0; i < commandCount; i++)
        if (strcmp(commands[i], "panel") == 0) count++;
    return count;
}

static int windowHeight(void) { return kGap + panelCount() * (panelHeight + kGap); }

static float number(const char* text) { return strtof(text, NULL); }

static int whole(const char* text) { return (int)strtol(text, NULL, 10); }

/* Sets up panel `index` as a slider's window would be. */
static void startPanel(int index) {
    const int top = kGap + index * (panelHeight + kGap);
    glViewport(kGap, windowHeight() - top - panelHeight, panelWidth, panelHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0, panelWidth, 0, panelHeight);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

static void display(void) {
    int i = 0;
    int panel = -1;
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    while (i < commandCount) {
        const char* c = commands[i];
        if (strcmp(c, "panel") == 0) {
            startPanel(++panel);
            i += 1;
        } else if (strcmp(c, "fill") == 0 && i + 7 < commandCount) {
            char** a = commands + i + 1;
            glColor3f(number(a[4]), number(a[5]), number(a[6]));
            glRectf(number(a[0]), number(a[1]), number(a[2]), number(a[3]));
            i += 8;
        } else if (strcmp(c, "text") == 0 && i + 6 < commandCount) {
            char** a = commands + i + 1;
            const char* s;
            glColor3f(number(a[3]), number(a[4]), number(a[5]));
            glRasterPos2i(whole(a[0]), whole(a[1]));
            /* Bytes above 127 are the font's Latin-1 glyphs. */
            for (s = a[2]; *s != '\0'; s++)
                glutBitmapCharacter(GLUT_BITMAP_8_BY_13, (unsigned char)*s);
            i += 7;
        } else {
            fprintf(stderr, "wexo-text-reference: cannot draw '%s'\n", c);
            exit(2);
        }
    }
    glutSwapBuffers();
    glFinish();
    printf("drawn\n");
}

int main(int argc, char** argv) {
    setvbuf(stdout, NULL, _IOLBF, 0);
    glutInit(&argc, argv);
    if (argc < 5) {
        fprintf(stderr, "usage: wexo-text-reference LEFT TOP WIDTH HEIGHT COMMAND...\n");
        return 2;
    }
    panelWidth = whole(argv[3]);
    panelHeight = whole(argv[4]);
    commandCount = argc - 5;
    commands = argv + 5;
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE);
    glutInitWindowPosition(whole(argv[1]), whole(argv[2]));
    glutInitWindowSize(panelWidth + 2 * kGap, windowHeight());
    glutCreateWindow("Text reference");
    glutDisplayFunc(display);
    glutMainLoop();
    return 0;
}
