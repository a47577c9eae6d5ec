/* SPDX-License-Identifier: MIT */
/* wexo: sliders in GLUT child windows, drawn with OpenGL.
 *
 * A client creates sliders inside a parent window it owns, forwards every
 * reshape of that parent to wexoReshape, and receives each change of a
 * slider's value, a float in [0, 1], through its callback. The callback runs
 * with the parent window current, so a glutPostRedisplay() there redraws the
 * parent. It is called for each press, auto-repeat step and drag motion,
 * never at creation and never in a layout pass.
 *
 * Placement is in parent pixels, top-down. A negative x (or y) counts back
 * from the parent's right (or bottom) edge, -1 putting the slider against it;
 * a negative width (or height) makes the slider reach to that many pixels
 * short of the parent's right (or bottom) edge.
 */
#ifndef WEXO_H
#define WEXO_H

#ifdef __cplusplus
extern "C" {
#endif

typedef void (*WexoCallback)(float value);

/* Both return the slider's child window identifier. */
int wexoHorizontalSlider(int parent, int x, int y, int width, int height, float value,
                         WexoCallback callback);
int wexoVerticalSlider(int parent, int x, int y, int width, int height, float value,
                       WexoCallback callback);

/* Lays out every slider; call it from the parent's reshape handler. */
void wexoReshape(int parentWidth, int parentHeight);

#ifdef __cplusplus
}
#endif

#endif
