// SPDX-License-Identifier: MIT
// Changes of value by the user: where the knob lands, with or without steps,
// and what the client hears of it.
#include <algorithm>
#include <climits>
#include <cmath>

#include <GL/glut.h>

#include "wexo_internal.h"

namespace wexo {
namespace {

constexpr double kPagesPerLength = 25.0;

int travelOf(const Slider* slider) { return slider->length - kKnobLow - kKnobHighMargin; }

double knobPlace(const Slider* slider) { return _wexoSliderValue(slider); }

// With no steps the value is the knob's, as it always was.
void placeFromKnob(Slider* slider) {
    _wexoClampKnob(slider);
    _wexoSetPlace(slider, knobPlace(slider));
}

// The positions in a page of pixels, the same both ways: length / 25 over the
// travel, times the positions' count, rounded half up in whole numbers so
// that an exact half is one.
int positionsPerPage(const Slider* slider) {
    const long long pages = 25LL * travelOf(slider);
    const long long positions = (2LL * slider->length * (slider->steps - 1) + pages) / (2 * pages);
    return static_cast<int>(std::clamp(positions, 1LL, static_cast<long long>(INT_MAX)));
}

}  // namespace

void _wexoPageStep(Slider* slider, int direction) {
    const double knob = slider->knob + direction * (slider->length / kPagesPerLength);
    const double bounded = std::clamp(std::trunc(knob), double{INT_MIN}, double{INT_MAX});
    slider->knob = static_cast<int>(bounded);
    _wexoClampKnob(slider);
}

// A drag is followed from the value's own place by the knob's travel since
// the drag began, so that a drag that comes back lands where it started;
// the ends of the travel are the ends of the range.
void _wexoDragTo(Slider* slider, int knob) {
    slider->knob = knob;
    _wexoClampKnob(slider);
    double place = 0.0;
    if (travelOf(slider) <= 0 || slider->knob <= kKnobLow) {
        place = 0.0;
    } else if (slider->knob >= slider->length - kKnobHighMargin) {
        place = 1.0;
    } else if (slider->knob == interaction.dragFromKnob) {
        // Back where it began: the value it began with, which the place alone
        // may not give back in a wide range.
        slider->value = interaction.dragFromValue;
        slider->place = interaction.dragFromPlace;
        _wexoPlaceKnob(slider);
        return;
    } else if (interaction.dragFromOnKnob) {
        place = knobPlace(slider);
    } else {
        place = interaction.dragFromPlace +
                static_cast<double>(slider->knob - interaction.dragFromKnob) / travelOf(slider);
    }
    _wexoMoveToPlace(slider, place);
}

void _wexoPage(Slider* slider, int direction) {
    if (slider->steps == 0) {
        _wexoPageStep(slider, direction);
        placeFromKnob(slider);
        return;
    }
    _wexoMoveToPosition(slider, _wexoPositionOf(slider) + direction * positionsPerPage(slider));
}

void _wexoStep(Slider* slider, int direction) {
    if (slider->steps == 0) {
        slider->knob += direction;
        placeFromKnob(slider);
        return;
    }
    _wexoMoveToPosition(slider, _wexoPositionOf(slider) + direction);
}

// The client runs with the parent current, so its own redisplay goes there.
void _wexoReport(Slider* slider, float before) {
    // With steps a change that ends where it began is none.
    if (slider->steps != 0 && slider->value == before) return;
    // The scroll slider's value is the panel's scroll, and no program's.
    if (_wexoIsBar(slider)) {
        _wexoBarMoved(slider);
        return;
    }
    glutSetWindow(slider->host->parent);
    if (slider->sliderCallback != nullptr) {
        slider->sliderCallback(slider->id, slider->value, slider->callbackData);
    } else if (slider->callback != nullptr) {
        slider->callback(slider->value);
    }
}

bool _wexoDone(Slider* slider, float before) {
    if (slider->value == before || slider->doneCallback == nullptr) return false;
    glutSetWindow(slider->host->parent);
    slider->doneCallback(slider->id, slider->value, slider->doneData);
    return true;
}

namespace {

Edit* const edits[] = {&interaction.pointerEdit, &interaction.keyEdit, &interaction.notchEdit};

}  // namespace

void _wexoMovedByProgram(Slider* slider) {
    _wexoRestartDrag(slider);
    _wexoRelight(slider);
    // The program's change is none of the user's.
    for (Edit* edit : edits) {
        if (edit->slider == slider) edit->start = slider->value;
    }
}

void _wexoBeginEdit(Edit* edit, Slider* slider) {
    edit->slider = slider;
    edit->start = slider->value;
}

bool _wexoEndEdit(Edit* edit) {
    Slider* slider = edit->slider;
    if (slider == nullptr) return false;
    // Cleared first: the done callback may start or end edits of its own.
    edit->slider = nullptr;
    // A key's release still pending then finds a newer chain.
    if (edit == &interaction.keyEdit) ++interaction.keyChain;
    return _wexoDone(slider, edit->start);
}

// A done callback that destroys the slider ends its other edits itself.
bool _wexoEndEditsOf(Slider* slider) {
    for (Edit* edit : edits) {
        if (edit->slider == slider) _wexoEndEdit(edit);
    }
    return _wexoSliderOf(slider->id) == slider;
}

bool _wexoIsEditing(const Slider* slider) {
    if (interaction.entry.slider == slider) return true;
    for (const Edit* edit : edits) {
        if (edit->slider == slider) return true;
    }
    return false;
}

}  // namespace wexo
