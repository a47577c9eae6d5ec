/* SPDX-License-Identifier: MIT */
/* Compiled as C: the public header must be plain C. */
#include "wexo.h"

static void report(float value) { (void)value; }

int wexoHeaderFromC(void);
int wexoHeaderFromC(void) {
    WexoCallback callback = report;
    int (*create)(int, int, int, int, int, float, WexoCallback) = wexoHorizontalSlider;
    void (*layout)(int, int) = wexoReshape;
    (void)callback;
    (void)create;
    (void)layout;
    (void)wexoVerticalSlider;
    return 0;
}
