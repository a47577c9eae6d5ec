/* SPDX-License-Identifier: MIT */
/* A test client of wexo that moves a slider itself: a timeline that plays
 * forward on a timer while the user is not editing it, a volume slider and a
 * vertical pan slider. Keys over any of the sliders that they do not use come
 * to the window's own key handlers, which print them:
 *   p  play or pause the timeline
 *   e  print whether the user is editing the timeline
 *   f  stop forwarding the sliders' keys, or start again
 *   u  start forwarding the releases of those keys, or stop
 *   g  make a held press on the timeline page only up to the pointer, or not
 *   q  quit
 * The timeline has keys and the wheel on; the volume neither; the pan the
 * wheel only. The timeline's forwarding is set up before the other two exist.
 *
 * Lines, values as %f:
 *   reshape WIDTH HEIGHT
 *   NAME VALUE                  a slider's report (timeline, volume, pan)
 *   done NAME VALUE             an edit of it ended with a change
 *   moved VALUE                 the timer moved the timeline
 *   key C x=X y=Y WHERE         a key, x and y in the window's pixels; WHERE
 *   special K x=X y=Y WHERE     is "parent" if the window was current;
 *                               then " shift", " ctrl", " alt" as held
 *   up C x=X y=Y WHERE          a forwarded release, of a character or of a
 *   special up K x=X y=Y WHERE  special key
 *   playing, paused
 *   editing N                   wexoSliderEditing of the timeline
 *   forwarding on|off RESULT    wexoForwardKeys' result
 *   releases on|off RESULT      wexoForwardKeyUps' result
 *   to pointer on|off RESULT    wexoSetSliderPageToPointer's result
 */
#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>

#include <GL/glut.h>

#include "client.h"
#include "wexo.h"

enum { kTickMs = 30 };
static const float kTickStep = 0.002f;

static int window;
static int timeline;
static int playing;
static int forwarding;
static int forwardingUps;
static int toPointer;

static void changed(int slider, float value, void* data) {
    (void)slider;
    printf("%s %f\n", (const char*)data, (double)value);
}

static void done(int slider, float value, void* data) {
    (void)slider;
    printf("done %s %f\n", (const char*)data, (double)value);
}

static const char* where(void) { return glutGetWindow() == window ? "parent" : "elsewhere"; }

static void keyboard(unsigned char key, int x, int y);
static void special(int key, int x, int y);

static void keyboardUp(unsigned char key, int x, int y) {
    if (isprint(key)) {
        printf("up %c x=%d y=%d %s\n", key, x, y, where());
    } else {
        printf("up #%d x=%d y=%d %s\n", key, x, y, where());
    }
}

static void specialUp(int key, int x, int y) {
    printf("special up %d x=%d y=%d %s\n", key, x, y, where());
}

static void forwardUps(int on) {
    const int result = on ? wexoForwardKeyUps(window, keyboardUp, specialUp)
                          : wexoForwardKeyUps(window, NULL, NULL);
    forwardingUps = on;
    printf("releases %s %d\n", on ? "on" : "off", result);
}

static void forward(int on) {
    const int result =
        on ? wexoForwardKeys(window, keyboard, special) : wexoForwardKeys(window, NULL, NULL);
    forwarding = on;
    printf("forwarding %s %d\n", on ? "on" : "off", result);
}

static void keyboard(unsigned char key, int x, int y) {
    if (isprint(key)) {
        printf("key %c x=%d y=%d %s\n", key, x, y, where());
    } else {
        printf("key #%d x=%d y=%d %s\n", key, x, y, where());
    }
    if (key == 'p') {
        playing = !playing;
        printf(playing ? "playing\n" : "paused\n");
    } else if (key == 'e') {
        printf("editing %d\n", wexoSliderEditing(timeline));
    } else if (key == 'f') {
        forward(!forwarding);
    } else if (key == 'u') {
        forwardUps(!forwardingUps);
    } else if (key == 'g') {
        toPointer = !toPointer;
        printf("to pointer %s %d\n", toPointer ? "on" : "off",
               wexoSetSliderPageToPointer(timeline, toPointer));
    } else if (key == 'q') {
        printf("quit\n");
        exit(0);
    }
}

static void special(int key, int x, int y) {
    const int held = glutGetModifiers();
    printf("special %d x=%d y=%d %s%s%s%s\n", key, x, y, where(),
           held & GLUT_ACTIVE_SHIFT ? " shift" : "", held & GLUT_ACTIVE_CTRL ? " ctrl" : "",
           held & GLUT_ACTIVE_ALT ? " alt" : "");
}

/* Plays on from wherever the user left the timeline, and round again from 0. */
static void tick(int unused) {
    (void)unused;
    if (playing && wexoSliderEditing(timeline) == 0) {
        float value = wexoSliderValue(timeline) + kTickStep;
        if (value > 1.0f) value = 0.0f;
        wexoSetSliderValue(timeline, value);
        printf("moved %f\n", (double)wexoSliderValue(timeline));
    }
    glutTimerFunc(kTickMs, tick, 0);
}

static int slider(int vertical, int x, int y, int width, int height, float value,
                  const char* name) {
    const int id = vertical ? wexoVerticalSlider(window, x, y, width, height, value, NULL)
                            : wexoHorizontalSlider(window, x, y, width, height, value, NULL);
    /* The names are only read, never written. */
    wexoSetSliderCallback(id, changed, (void*)name);
    wexoSetSliderDoneCallback(id, done, (void*)name);
    return id;
}

int main(int argc, char** argv) {
    int volume;
    int pan;
    setvbuf(stdout, NULL, _IOLBF, 0);
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE);
    glutInitWindowSize(400, 200);
    window = glutCreateWindow("Wexo player");
    glutDisplayFunc(clientDisplay);
    glutReshapeFunc(clientReshape);
    glutKeyboardFunc(keyboard);
    glutSpecialFunc(special);
    glClearColor(0.2f, 0.3f, 0.2f, 1);

    timeline = slider(0, 10, 10, -10, 20, 0.25f, "timeline");
    wexoSetSliderKeys(timeline, 1);
    wexoSetSliderWheel(timeline, 1);
    glutSetWindow(window);
    forward(1);
    /* Made after the forwarding was asked for, which reaches them too. */
    volume = slider(0, 10, 40, -40, 20, 0.5f, "volume");
    pan = slider(1, -10, 40, 20, -10, 0.5f, "pan");
    wexoSetSliderWheel(pan, 1);
    (void)volume;

    glutTimerFunc(kTickMs, tick, 0);
    glutMainLoop();
    return 0;
}
