// SPDX-License-Identifier: MIT
// Internal to the toolkit: the slider record, the registry and the handlers.
#ifndef WEXO_INTERNAL_H
#define WEXO_INTERNAL_H

#include <cstddef>

#include "wexo.h"

namespace wexo {

struct Slider {
    int vertical;  // nonzero: vertical
    int parent;
    int window;
    // Placement as given at creation; negative values count from the parent's far edges.
    int x;
    int y;
    int width;
    int height;
    int length;  // extent of the window along the axis
    int knob;    // along the axis, from the left or bottom edge
    int highlighted;
    WexoCallback callback;
    Slider* next;  // next older record
};

// Newest first; records are never removed.
extern Slider* sliderList;

// Allocation of records; replaceable so that failure can be exercised.
extern void* (*allocateRecord)(std::size_t count, std::size_t size);

// Record, value and knob.
Slider* _wexoCurrentSlider();
Slider* _wexoSliderOfWindow(int window);
double _wexoSliderValue(const Slider* slider);
int _wexoKnobForValue(const Slider* slider, float value);
void _wexoClampKnob(Slider* slider);

// Placement, resolved against the parent's size, within what a window can take.
int _wexoResolvePosition(int position, int size, int parentSize);
int _wexoResolveSize(int size, int position, int parentSize);

// Drawing.
void _wexoSliderDisplay();
void _wexoDrawBox(int raised, int highlighted, int x, int y, int w, int h);

// Interaction: one pointer, so one drag and one auto-repeat for all sliders.
extern Slider* dragSlider;   // the slider whose knob is held, if any
extern int lastX;            // pointer at the last press, or at the last drag step
extern int lastY;            // flipped, bottom-up like the knob
extern int repeatDirection;  // -1 down, +1 up, 0 no auto-repeat

void _wexoSliderMouse(int button, int state, int x, int y);
void _wexoSliderMotion(int x, int y);
void _wexoSliderPassive(int x, int y);
// Its value is the slider's window identifier.
void _wexoSliderTimer(int value);
// GLUT reports y top-down; the knob counts bottom-up.
void _wexoFlipY(const Slider* slider, int* y);
// 0 on the knob, -1 below it, +1 above it.
int _wexoKnobSide(const Slider* slider, int x, int y);

}  // namespace wexo

#endif
