// SPDX-License-Identifier: MIT
// What a program does to its sliders: read and set the value, take the reports.
#include <cmath>

#include <GL/glut.h>

#include "wexo_internal.h"

namespace wexo {

void _wexoRedraw(const Slider* slider) { _wexoRedrawHost(slider->host); }

void _wexoRedrawHost(Host* host) {
    const int current = glutGetWindow();
    glutSetWindow(host->window);
    _wexoAskFrame(host);
    _wexoRestoreWindow(current);
}

}  // namespace wexo

extern "C" int wexoIsSlider(int id) { return wexo::_wexoSliderOf(id) != nullptr ? 1 : 0; }

extern "C" float wexoSliderValue(int id) {
    const wexo::Slider* slider = wexo::_wexoSliderOf(id);
    return slider == nullptr ? -1.0f : slider->value;
}

extern "C" int wexoSetSliderValue(int id, float value) {
    wexo::Slider* slider = wexo::_wexoSliderOf(id);
    if (slider == nullptr || std::isnan(value)) return -1;
    wexo::_wexoMoveToValue(slider, value);
    wexo::_wexoMovedByProgram(slider);
    wexo::_wexoRedraw(slider);
    return 0;
}

extern "C" int wexoSliderEditing(int id) {
    const wexo::Slider* slider = wexo::_wexoSliderOf(id);
    if (slider == nullptr) return -1;
    return wexo::_wexoIsEditing(slider) ? 1 : 0;
}

extern "C" int wexoSetSliderCallback(int id, WexoSliderCallback callback, void* data) {
    wexo::Slider* slider = wexo::_wexoSliderOf(id);
    if (slider == nullptr) return -1;
    slider->callback = nullptr;
    slider->sliderCallback = callback;
    slider->callbackData = data;
    return 0;
}

extern "C" int wexoSetSliderDoneCallback(int id, WexoSliderCallback done, void* data) {
    wexo::Slider* slider = wexo::_wexoSliderOf(id);
    if (slider == nullptr) return -1;
    slider->doneCallback = done;
    slider->doneData = data;
    return 0;
}
