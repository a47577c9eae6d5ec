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

// The oldest `count` of a list kept newest first go from the back, so that
// ids[0] is the oldest.
template <class Item, class Next, class IdOf>
int listNewestFirst(Item* newest, Next next, IdOf idOf, int* ids, int count) {
    int total = 0;
    for (Item* item = newest; item != nullptr; item = next(item)) {
        if (idOf(item) != 0) ++total;
    }
    int index = total;
    for (Item* item = newest; item != nullptr && index > 0; item = next(item)) {
        const int id = idOf(item);
        if (id == 0) continue;
        if (--index < count) ids[index] = id;
    }
    return total;
}

// A panel lists its own sliders; a window its slider windows, whose hosts
// are kept newest first (a panel's sliders belong to the panel).
int listSliders(const Host* panel, int parent, int* ids, int count) {
    if (panel != nullptr) {
        return listNewestFirst(
            panel->newest, [](const Slider* s) { return s->hostOlder; },
            [](const Slider* s) { return s->id; }, ids, count);
    }
    return listNewestFirst(
        hostList, [](const Host* h) { return h->next; },
        [parent](const Host* h) {
            if (h->panel || h->parent != parent) return 0;
            const Slider* slider = _wexoSliderOfHost(h);
            return slider != nullptr ? slider->id : 0;
        },
        ids, count);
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

extern "C" int wexoSliderColour(int id, float* r, float* g, float* b) {
    return wexo::readBack(id, r != nullptr && g != nullptr && b != nullptr,
                          [&](const Slider& slider) {
                              *r = slider.colour[0];
                              *g = slider.colour[1];
                              *b = slider.colour[2];
                          });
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
