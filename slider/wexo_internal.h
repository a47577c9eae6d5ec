// SPDX-License-Identifier: MIT
// Internal to the toolkit: the slider record, the registry and the handlers.
#ifndef WEXO_INTERNAL_H
#define WEXO_INTERNAL_H

#include <cstddef>

#include "wexo.h"

namespace wexo {

struct Slider {
    Slider* next;  // next older record

    // Placement: as given at creation, negative values counting from the
    // parent's far edges, and what the last layout made of it.
    int vertical;  // nonzero: vertical
    int parent;
    int window;
    int x;
    int y;
    int width;
    int height;
    int windowWidth;  // the size the window was last given, which drawing and hit tests use
    int windowHeight;
    int length;  // extent of the window along the axis

    // Value: the client's, from which the knob is placed, never the other way
    // round, so that layout cannot wear it away.
    float value;
    int knob;   // along the axis, from the left or bottom edge
    int steps;  // 0: continuous; n >= 2: values k / (n - 1)

    // Look.
    int highlighted;

    // Behaviour.
    int disabled;  // nonzero: shown greyed, deaf to input
    int wheel;     // nonzero: buttons 3 and 4 page it

    // Callbacks.
    WexoCallback callback;
    WexoSliderCallback sliderCallback;  // takes the place of callback when set
    void* callbackData;
    WexoSliderCallback doneCallback;  // at the end of each edit that changed the value
    void* doneData;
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

// Changes by the user. Each moves the knob and settles the value: the knob's
// own with no steps, else the position it lands on. The caller then reports.
void _wexoDragTo(Slider* slider, int knob);     // where a drag's pointer takes the knob
void _wexoTouchKnob(Slider* slider);            // a press on the knob
void _wexoPage(Slider* slider, int direction);  // a press, a repeat, a wheel notch, a key
void _wexoStep(Slider* slider, int direction);  // a pixel, or a position with steps
void _wexoMoveToValue(Slider* slider, float value);
// The position nearest to a value, ties going up; with steps only.
int _wexoNearestPosition(const Slider* slider, double value);
float _wexoPositionValue(const Slider* slider, int position);

// Placement, resolved against the parent's size, within what a window can take.
int _wexoResolvePosition(int position, int size, int parentSize);
int _wexoResolveSize(int size, int position, int parentSize);
void _wexoSetPixelProjection(int width, int height);

// The current window as GLUT keeps it: saved on entry, given back on exit.
void _wexoRestoreWindow(int window);
// Asks for the slider's redraw, leaving the current window as it was.
void _wexoRedraw(const Slider* slider);
// The window current on entry to a function whose done callback may destroy
// sliders; a slider's window that went meanwhile is not made current again.
struct SavedWindow {
    int window;
    bool slider;
};
SavedWindow _wexoSaveWindow();
void _wexoRestoreSaved(SavedWindow saved);

// Drawing.
void _wexoSliderDisplay();
// The grey a disabled slider shows for a colour.
float _wexoGrey(float r, float g, float b);
void _wexoDrawBox(int raised, int highlighted, int x, int y, int w, int h);

// Interaction: one pointer and one keyboard, so one drag, one auto-repeat
// chain and one edit for all sliders. Kept in interact.cpp.
struct Interaction {
    // The drag.
    Slider* dragSlider;  // the slider whose knob is held, if any
    int lastX;           // pointer at the last press, or at the last drag step
    int lastY;           // flipped, bottom-up like the knob
    // A drag follows the pointer in whole pixels, the knob can only show positions.
    int dragKnob;         // where the pointer has taken the knob
    int dragFromKnob;     // the knob where the drag began or was restarted
    float dragFromValue;  // the value there
    int fineDrag;         // nonzero: Shift was held at the press
    int fineAnchor;       // the pointer at the press, within the accepted range

    // The auto-repeat chain. Each mouse button event starts a new one; a
    // firing armed for an older one does nothing.
    int repeatDirection;  // -1 down, +1 up, 0 no auto-repeat
    unsigned repeatChain;
    int repeatWindow;  // the window of the slider the chain pages

    // The edit by the user: from a press to the next button event, or one key
    // or wheel notch; at its end the done callback hears of a changed value.
    Slider* editSlider;
    float editStart;
    // A press held open keeps its edit across a key or notch.
    int outerWindow;
    float outerStart;
};
extern Interaction interaction;

// A drag in progress goes on from where the program or a layout put the knob.
void _wexoRestartDrag(Slider* slider);
// After the program moved the value: a drag goes on from there, and an edit
// in progress counts from there, the program's change being none of the user's.
void _wexoMovedByProgram(Slider* slider);
// A key or a wheel notch is an edit of its own; these open and close it
// around the change, keeping the edit of a press held meanwhile.
void _wexoBeginOwnEdit(Slider* slider);
void _wexoEndOwnEdit(int window);
// Ends a drag and an auto-repeat on the slider, whatever a firing has pending.
void _wexoLetGo(const Slider* slider);
// Ends a drag, a repeat and an edit on the slider; for disabling and destroying.
void _wexoEndInteraction(Slider* slider);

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
// Calls the client with the value, the parent current: always with no steps,
// with steps only when the value is not `before`. The record may be gone when
// it returns.
void _wexoReport(Slider* slider, float before);
void _wexoBeginEdit(Slider* slider);
// Ends the open edit, if any, calling the done callback with the parent
// current; true if it did.
bool _wexoEndEdit();
// Tells the done callback of a change since `before`, the parent current;
// true if it did.
bool _wexoDone(Slider* slider, float before);
// One page towards -1 or +1.
void _wexoPageStep(Slider* slider, int direction);

}  // namespace wexo

#endif
