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
    const float before = slider->value;
    const double place = slider->place;
    const int knob = slider->knob;
    wexo::_wexoMoveToValue(slider, value);
    // A set that leaves the value as it was changes nothing, not even the
    // place a drag gave it, so that a text callback that sets its own slider
    // makes no further frame and an edit in progress still counts.
    if (slider->value == before) {
        slider->place = place;
        slider->knob = knob;
        return 0;
    }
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
