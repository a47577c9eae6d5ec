// SPDX-License-Identifier: MIT
// Reading back what a program set: a slider's settings as the setters left
// them, its placement and rectangle, its parent, and the sliders a window or
// a panel holds. Nothing here changes a record, and nothing is written
// unless every result can be.
#include <algorithm>
#include <cstring>

#include <GL/glut.h>

#include "wexo_internal.h"

namespace wexo {
namespace {

// Every getter's shape: a live slider and somewhere to write, else -1 with
// nothing written.
template <class Write>
int readBack(int id, bool writable, Write write) {
    const Slider* slider = _wexoSliderOf(id);
    if (slider == nullptr || !writable) return -1;
    write(*slider);
    return 0;
}

int readInt(int id, int* result, int (*of)(const Slider&)) {
    return readBack(id, result != nullptr, [&](const Slider& slider) { *result = of(slider); });
}

int readPair(int id, float* first, float* second, float Slider::*firstField,
             float Slider::*secondField) {
    return readBack(id, first != nullptr && second != nullptr, [&](const Slider& slider) {
        *first = slider.*firstField;
        *second = slider.*secondField;
    });
}

template <class Box>
int readBox(int id, int* x, int* y, int* width, int* height, Box (*of)(const Slider&)) {
    const bool writable = x != nullptr && y != nullptr && width != nullptr && height != nullptr;
    return readBack(id, writable, [&](const Slider& slider) {
        const Box box = of(slider);
        *x = box.x;
        *y = box.y;
        *width = box.width;
        *height = box.height;
    });
}

// A slider window's rectangle is its window in the parent; a panel's
// slider's is its own, where its placement counts from.
Rect laidOut(const Slider& slider) {
    return slider.host->panel ? slider.rect : slider.host->placed;
}

// The sliders wexoSliders lists for a parent: a panel's own, or the parent
// window's slider windows (a panel's sliders belong to the panel).
bool listedUnder(const Slider& slider, const Host* panel, int parent) {
    if (panel != nullptr) return slider.host == panel;
    return !slider.host->panel && slider.host->parent == parent;
}

// The registry is newest first: the oldest `count` are written from the
// back, so that ids[0] is the oldest.
int listSliders(const Host* panel, int parent, int* ids, int count) {
    int total = 0;
    for (const Slider* slider = sliderList; slider != nullptr; slider = slider->next) {
        if (listedUnder(*slider, panel, parent)) ++total;
    }
    const int written = std::min(total, count);
    int index = total;
    for (const Slider* slider = sliderList; slider != nullptr && written > 0;
         slider = slider->next) {
        if (!listedUnder(*slider, panel, parent)) continue;
        if (--index < written) ids[index] = slider->id;
        if (index == 0) break;
    }
    return total;
}

// A window that is no host on its way out; asking GLUT makes it current.
bool isLiveWindow(int id) {
    if (id >= kFirstPanelSlider || _wexoIsEnding(id) || !_wexoGlutReady()) return false;
    const int current = glutGetWindow();
    const bool window = _wexoIsWindow(id);
    _wexoRestoreWindow(current);
    return window;
}

}  // namespace
}  // namespace wexo

using wexo::Slider;

extern "C" int wexoSliderRange(int id, float* min, float* max) {
    return wexo::readPair(id, min, max, &Slider::min, &Slider::max);
}

extern "C" int wexoSliderIncrements(int id, float* step, float* page) {
    return wexo::readPair(id, step, page, &Slider::step, &Slider::page);
}

extern "C" int wexoSliderLogarithmic(int id, int* enabled) {
    return wexo::readInt(id, enabled, [](const Slider& s) { return s.logarithmic; });
}

extern "C" int wexoSliderSteps(int id, int* steps) {
    return wexo::readInt(id, steps, [](const Slider& s) { return s.steps; });
}

extern "C" int wexoSliderEnabled(int id, int* enabled) {
    return wexo::readInt(id, enabled, [](const Slider& s) { return s.disabled ? 0 : 1; });
}

extern "C" int wexoSliderKeys(int id, int* enabled) {
    return wexo::readInt(id, enabled, [](const Slider& s) { return s.keys; });
}

extern "C" int wexoSliderWheel(int id, int* enabled) {
    return wexo::readInt(id, enabled, [](const Slider& s) { return s.wheel; });
}

extern "C" int wexoSliderTyping(int id, int* enabled) {
    return wexo::readInt(id, enabled, [](const Slider& s) { return s.typing; });
}

extern "C" int wexoSliderPageToPointer(int id, int* enabled) {
    return wexo::readInt(id, enabled, [](const Slider& s) { return s.pageToPointer; });
}

extern "C" int wexoSliderParent(int id, int* parent) {
    return wexo::readInt(id, parent, [](const Slider& s) {
        return s.host->panel ? s.host->window : s.host->parent;
    });
}

extern "C" int wexoSliderFormat(int id, char* buffer, int size) {
    // Room for nothing needs no buffer.
    const bool writable = size == 0 || (size > 0 && buffer != nullptr);
    return wexo::readBack(id, writable, [&](const Slider& slider) {
        if (size == 0) return;
        const std::size_t length =
            std::min(std::strlen(slider.format), static_cast<std::size_t>(size - 1));
        std::memcpy(buffer, slider.format, length);
        buffer[length] = '\0';
    });
}

extern "C" int wexoSliderPlacement(int id, int* x, int* y, int* width, int* height) {
    return wexo::readBox(
        id, x, y, width, height, +[](const Slider& s) { return s.given; });
}

extern "C" int wexoSliderRect(int id, int* x, int* y, int* width, int* height) {
    return wexo::readBox(id, x, y, width, height, wexo::laidOut);
}

extern "C" int wexoSliders(int parent, int* ids, int count) {
    if (count < 0 || (count > 0 && ids == nullptr)) return -1;
    const wexo::Host* panel = wexo::_wexoPanelOf(parent);
    if (panel == nullptr && !wexo::isLiveWindow(parent)) return -1;
    return wexo::listSliders(panel, parent, ids, count);
}

extern "C" int wexoIsPanel(int id) { return wexo::_wexoPanelOf(id) != nullptr ? 1 : 0; }
