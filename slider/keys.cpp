// SPDX-License-Identifier: MIT
// The keyboard, for the sliders that ask for it.
#include <GL/glut.h>

#include "wexo_internal.h"

namespace wexo {
namespace {

using Move = void (*)(Slider*);

// What a key does, or nothing for a key the slider does not use.
Move moveFor(int key) {
    switch (key) {
        case GLUT_KEY_LEFT:
        case GLUT_KEY_DOWN:
            return [](Slider* slider) { _wexoStep(slider, -1); };
        case GLUT_KEY_RIGHT:
        case GLUT_KEY_UP:
            return [](Slider* slider) { _wexoStep(slider, +1); };
        case GLUT_KEY_PAGE_DOWN:
            return [](Slider* slider) { _wexoPage(slider, -1); };
        case GLUT_KEY_PAGE_UP:
            return [](Slider* slider) { _wexoPage(slider, +1); };
        case GLUT_KEY_HOME:
            return [](Slider* slider) { _wexoMoveToValue(slider, 0.0f); };
        case GLUT_KEY_END:
            return [](Slider* slider) { _wexoMoveToValue(slider, 1.0f); };
        default:
            return nullptr;
    }
}

}  // namespace

// GLUT gives keys to the window under the pointer, so this is the slider's.
// Each key is an edit of its own.
void _wexoSliderSpecial(int key, int, int) {
    Slider* slider = _wexoCurrentSlider();
    const Move move = moveFor(key);
    // A key the slider does not use leaves even its value as the client knows it.
    if (slider == nullptr || slider->disabled || move == nullptr) return;
    _wexoTouchKnob(slider);
    _wexoBeginOwnEdit(slider);
    const float before = slider->value;
    move(slider);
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
