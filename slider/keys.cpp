// SPDX-License-Identifier: MIT
// The keyboard, for the sliders that ask for it.
#include <GL/glut.h>

#include "wexo_internal.h"

namespace wexo {
namespace {

bool usesKey(int key) {
    switch (key) {
        case GLUT_KEY_LEFT:
        case GLUT_KEY_DOWN:
        case GLUT_KEY_RIGHT:
        case GLUT_KEY_UP:
        case GLUT_KEY_PAGE_DOWN:
        case GLUT_KEY_PAGE_UP:
        case GLUT_KEY_HOME:
        case GLUT_KEY_END:
            return true;
        default:
            return false;
    }
}

void moveForKey(Slider* slider, int key) {
    switch (key) {
        case GLUT_KEY_LEFT:
        case GLUT_KEY_DOWN:
            _wexoStep(slider, -1);
            return;
        case GLUT_KEY_RIGHT:
        case GLUT_KEY_UP:
            _wexoStep(slider, +1);
            return;
        case GLUT_KEY_PAGE_DOWN:
            _wexoPage(slider, -1);
            return;
        case GLUT_KEY_PAGE_UP:
            _wexoPage(slider, +1);
            return;
        case GLUT_KEY_HOME:
            _wexoMoveToValue(slider, 0.0f);
            return;
        case GLUT_KEY_END:
            _wexoMoveToValue(slider, 1.0f);
            return;
        default:
            return;
    }
}

}  // namespace

// GLUT gives keys to the window under the pointer, so this is the slider's.
// Each key is an edit of its own.
void _wexoSliderSpecial(int key, int, int) {
    Slider* slider = _wexoCurrentSlider();
    // A key the slider does not use leaves even its value as the client knows it.
    if (slider == nullptr || slider->disabled || !usesKey(key)) return;
    _wexoTouchKnob(slider);
    _wexoBeginOwnEdit(slider);
    const float before = slider->value;
    moveForKey(slider, key);
    _wexoRestartDrag(slider);
    glutPostRedisplay();
    const int window = slider->window;
    _wexoReport(slider, before);
    _wexoEndOwnEdit(window);
}

}  // namespace wexo

extern "C" int wexoSetSliderKeys(int id, int enabled) {
    wexo::Slider* slider = wexo::_wexoSliderOfWindow(id);
    if (slider == nullptr) return -1;
    const int current = glutGetWindow();
    glutSetWindow(slider->window);
    glutSpecialFunc(enabled ? wexo::_wexoSliderSpecial : nullptr);
    wexo::_wexoRestoreWindow(current);
    return 0;
}
