// SPDX-License-Identifier: MIT
// The registry, the lookup and the mapping between knob and value.
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include <GL/glut.h>
// After glut.h, which defines what it needs.
#include <GL/freeglut_ext.h>

#include "wexo_internal.h"

namespace wexo {

Slider* sliderList = nullptr;
Host* hostList = nullptr;

void* (*allocateRecord)(std::size_t, std::size_t) = std::calloc;

constexpr int kLow = kKnobLow;
constexpr int kHighMargin = kKnobHighMargin;
constexpr int kSpan = kLow + kHighMargin;
// A value taken from knob k, rounded to a float, lands within 0.002 of k even
// on the longest window X allows; this nudge brings it back to k itself, so
// knob -> value -> knob is exact and layout cannot wear the knob down.
constexpr double kRoundTrip = 1.0 / 64.0;

Slider* _wexoSliderOf(int id) { return static_cast<Slider*>(_wexoIndexFind(&sliderIndex, id)); }

Host* _wexoHostOf(int window) { return static_cast<Host*>(_wexoIndexFind(&hostIndex, window)); }

Slider* _wexoSliderOfHost(const Host* host) { return host->newest; }

Slider* _wexoSliderAt(const Host* host, int x, int y) {
    if (!host->panel) return _wexoSliderOfHost(host);
    // The scroll slider lies over the content along the right edge.
    if (Slider* bar = _wexoShownBar(host); bar != nullptr && x >= bar->rect.x && y >= 0 &&
                                           y < bar->rect.height && x < host->placed.width)
        return bar;
    return _wexoGridAt(host, _wexoContentX(host, x), _wexoContentY(host, y));
}

Host* _wexoPanelOf(int id) {
    Host* host = _wexoHostOf(id);
    return host != nullptr && host->panel ? host : nullptr;
}

namespace {

// The registry's lists, newest first, linked both ways so that a record
// leaves at once.
template <class Record>
void pushNewest(Record** list, Record* record) {
    record->newer = nullptr;
    record->next = *list;
    if (*list != nullptr) (*list)->newer = record;
    *list = record;
}

template <class Record>
void unlinkFrom(Record** list, Record* record) {
    if (record->newer != nullptr) {
        record->newer->next = record->next;
    } else {
        *list = record->next;
    }
    if (record->next != nullptr) record->next->newer = record->newer;
    record->newer = nullptr;
}

}  // namespace

void _wexoListHost(Host* host) {
    _wexoIndexPut(&hostIndex, host->window, host);
    pushNewest(&hostList, host);
}

void _wexoListSlider(Slider* slider) {
    _wexoIndexPut(&sliderIndex, slider->id, slider);
    pushNewest(&sliderList, slider);
    Host* host = slider->host;
    slider->hostNewer = nullptr;
    slider->hostOlder = host->newest;
    if (host->newest != nullptr) host->newest->hostNewer = slider;
    host->newest = slider;
    if (host->oldest == nullptr) host->oldest = slider;
    _wexoGridAdd(slider);
    _wexoContentChanged(host, nullptr, &slider->rect);
}

void _wexoUnlinkHost(Host* host) {
    if (_wexoHostOf(host->window) == host) {
        _wexoIndexRemove(&hostIndex, host->window);
        unlinkFrom(&hostList, host);
        // Its sliders are gone: a panel's grid is empty.
        _wexoIndexFree(&host->grid);
    }
    _wexoForgetTakenKeys(host->window);
    _wexoForgetBar(host);
    if (interaction.grabHost == host->window) {
        interaction.grabHost = 0;
        interaction.grabSlider = nullptr;
        interaction.grabButtons = 0;
    }
}

// Once: a slider taken out is no longer in the index.
void _wexoTakeOut(Slider* slider) {
    if (_wexoSliderOf(slider->id) != slider) return;
    _wexoIndexRemove(&sliderIndex, slider->id);
    unlinkFrom(&sliderList, slider);
    Host* host = slider->host;
    if (slider->hostNewer != nullptr) {
        slider->hostNewer->hostOlder = slider->hostOlder;
    } else {
        host->newest = slider->hostOlder;
    }
    if (slider->hostOlder != nullptr) {
        slider->hostOlder->hostNewer = slider->hostNewer;
    } else {
        host->oldest = slider->hostNewer;
    }
    slider->hostNewer = slider->hostOlder = nullptr;
    if (slider->text != nullptr) host->texts--;
    host->keyed -= slider->keys != 0 ? 1 : 0;
    host->typed -= slider->typing != 0 ? 1 : 0;
    _wexoGridRemove(slider);
    _wexoContentChanged(host, &slider->rect, nullptr);
}

void _wexoUnlinkSlider(Slider* slider) {
    _wexoTakeOut(slider);
    _wexoLetGo(slider);
    if (interaction.pointerSlider == slider) interaction.pointerSlider = nullptr;
    // The buttons stay held, for nobody.
    if (interaction.grabSlider == slider) interaction.grabSlider = nullptr;
    if (interaction.entry.slider == slider) interaction.entry.slider = nullptr;
    // Gone without a word: nobody is left to tell.
    for (Edit* edit : {&interaction.pointerEdit, &interaction.keyEdit, &interaction.notchEdit}) {
        if (edit->slider == slider) edit->slider = nullptr;
    }
}

void _wexoRestoreWindow(int window) {
    if (window != 0 && glutGetWindow() != window) glutSetWindow(window);
}

SavedWindow _wexoSaveWindow() {
    const int window = glutGetWindow();
    return SavedWindow{window, _wexoHostOf(window) != nullptr};
}

void _wexoRestoreSaved(SavedWindow saved) {
    if (saved.host && _wexoHostOf(saved.window) == nullptr) return;
    _wexoRestoreWindow(saved.window);
}

int _wexoParentOfHost(int window) {
    if (const Host* host = _wexoHostOf(window)) return host->parent;
    for (const Host* host = endingList; host != nullptr; host = host->next) {
        if (host->window == window) return host->parent;
    }
    return 0;
}

namespace {

int programWindow(int window) {
    const int parent = _wexoParentOfHost(window);
    return parent != 0 ? parent : window;
}

}  // namespace

ProgramWindowAfter::ProgramWindowAfter() : window_(programWindow(glutGetWindow())) {}

// A parent outlives its children's handlers, and the toolkit destroys only
// hosts' windows: freeglut closes windows at the end of the loop's turn. With
// none current at the start, what the toolkit made current stands, a host's
// window giving way to its parent.
ProgramWindowAfter::~ProgramWindowAfter() {
    _wexoRestoreWindow(window_ != 0 ? window_ : programWindow(glutGetWindow()));
}

bool _wexoGlutReady() { return glutGet(GLUT_INIT_STATE) != 0; }

Host* _wexoCurrentHost() {
    const int window = glutGetWindow();
    Host* host = _wexoHostOf(window);
    // A window on its way out still gets its events until freeglut closes it.
    // The line keeps the words programs and their logs have always seen.
    if (host == nullptr && !_wexoIsEnding(window))
        std::printf("wexo: _wexoCurrentSlider() failed!\n");
    return host;
}

bool _wexoHasTravel(const Slider* slider) { return slider->length > kSpan; }

double _wexoSliderValue(const Slider* slider) {
    const int travel = slider->length - kSpan;
    // With no travel there is nothing to divide by; the knob rests at the low end.
    if (travel <= 0) return 0.0;
    return static_cast<double>(slider->knob - kLow) / static_cast<double>(travel);
}

int _wexoKnobForValue(const Slider* slider, float value) {
    return _wexoKnobForPlace(slider, static_cast<double>(value));
}

int _wexoKnobForPlace(const Slider* slider, double place) {
    const double knob = static_cast<double>(slider->length - kSpan) * place + kLow + kRoundTrip;
    // Converting a NaN or an out-of-range double to int is undefined; the clamp
    // that follows brings these to the travel's ends.
    if (std::isnan(knob)) return kLow;
    if (knob <= static_cast<double>(INT_MIN)) return INT_MIN;
    if (knob >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(knob);
}

void _wexoPlaceKnob(Slider* slider) {
    slider->knob = _wexoKnobForPlace(slider, slider->place);
    _wexoClampKnob(slider);
}

void _wexoClampKnob(Slider* slider) {
    if (slider->knob > slider->length - kHighMargin) {
        slider->knob = slider->length - kHighMargin;
    } else if (slider->knob < kLow) {
        slider->knob = kLow;
    }
}

}  // namespace wexo
