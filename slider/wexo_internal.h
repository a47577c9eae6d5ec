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
    // The client's value: the knob is placed from it, never the other way
    // round, so that layout cannot wear it away.
    float value;
    // The size the window was last given, which its drawing and hit tests use.
    int windowWidth;
    int windowHeight;
    WexoSliderCallback sliderCallback;  // takes the place of callback when set
    void* callbackData;
};

// The knob's travel runs from kKnobLow to length - kKnobHighMargin.
constexpr int kKnobLow = 23;
constexpr int kKnobHighMargin = 26;

// Newest first.
extern Slider* sliderList;

// Allocation of records; replaceable so that failure can be exercised.
extern void* (*allocateRecord)(std::size_t count, std::size_t size);

// Record, value and knob.
Slider* _wexoCurrentSlider();
Slider* _wexoSliderOfWindow(int window);
// Takes the record out of the registry and out of the interaction state; the
// caller frees it.
void _wexoUnlinkSlider(Slider* slider);
double _wexoSliderValue(const Slider* slider);
int _wexoKnobForValue(const Slider* slider, float value);
void _wexoClampKnob(Slider* slider);
// Places the knob from the stored value.
void _wexoPlaceKnob(Slider* slider);

// Placement, resolved against the parent's size, within what a window can take.
int _wexoResolvePosition(int position, int size, int parentSize);
int _wexoResolveSize(int size, int position, int parentSize);
void _wexoSetPixelProjection(int width, int height);

// The current window as GLUT keeps it: saved on entry, given back on exit.
void _wexoRestoreWindow(int window);

// Drawing.
void _wexoSliderDisplay();
void _wexoDrawBox(int raised, int highlighted, int x, int y, int w, int h);

// Interaction: one pointer, so one drag and one auto-repeat for all sliders.
extern Slider* dragSlider;   // the slider whose knob is held, if any
extern int lastX;            // pointer at the last press, or at the last drag step
extern int lastY;            // flipped, bottom-up like the knob
extern int repeatDirection;  // -1 down, +1 up, 0 no auto-repeat
// Each mouse button event starts a new chain; a firing armed for an older one
// does nothing.
extern unsigned repeatChain;
extern int repeatWindow;  // the window of the slider the chain pages

void _wexoSliderMouse(int button, int state, int x, int y);
void _wexoSliderMotion(int x, int y);
void _wexoSliderPassive(int x, int y);
void _wexoSliderSpecial(int key, int x, int y);
// Its value is the chain it was armed for.
void _wexoSliderTimer(int value);
// freeglut's notice that a slider's window is going.
void _wexoSliderClosed();
// GLUT reports y top-down; the knob counts bottom-up.
void _wexoFlipY(const Slider* slider, int* y);
// 0 on the knob, -1 below it, +1 above it.
int _wexoKnobSide(const Slider* slider, int x, int y);
// Calls the client with the value from the knob, the parent current.
void _wexoReport(Slider* slider);
// One page towards -1 or +1.
void _wexoPageStep(Slider* slider, int direction);

}  // namespace wexo

#endif
