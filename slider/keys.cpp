// SPDX-License-Identifier: MIT
// The keyboard, for the sliders that ask for it.
#include <GL/glut.h>

#include "wexo_internal.h"

namespace wexo {
namespace {

// False for a key the slider does not use.
bool moveForKey(Slider* slider, int key) {
    switch (key) {
        case GLUT_KEY_LEFT:
        case GLUT_KEY_DOWN:
            --slider->knob;
            return true;
        case GLUT_KEY_RIGHT:
        case GLUT_KEY_UP:
            ++slider->knob;
            return true;
        case GLUT_KEY_PAGE_DOWN:
            _wexoPageStep(slider, -1);
            return true;
        case GLUT_KEY_PAGE_UP:
            _wexoPageStep(slider, +1);
            return true;
        case GLUT_KEY_HOME:
            slider->knob = kKnobLow;
            return true;
        case GLUT_KEY_END:
            slider->knob = slider->length - kKnobHighMargin;
            return true;
        default:
            return false;
    }
}

}  // namespace

// GLUT gives keys to the window under the pointer, so this is the slider's.
void _wexoSliderSpecial(int key, int, int) {
    Slider* slider = _wexoCurrentSlider();
    if (slider == nullptr || !moveForKey(slider, key)) return;
    _wexoClampKnob(slider);
    glutPostRedisplay();
    _wexoReport(slider);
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
