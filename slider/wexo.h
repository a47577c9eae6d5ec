/* SPDX-License-Identifier: MIT */
/* wexo: sliders in GLUT child windows, drawn with OpenGL.
 *
 * A client creates sliders inside a parent window it owns, forwards every
 * reshape of that parent to wexoReshape, and receives each change of a
 * slider's value, a float in its range ([0, 1] unless set with
 * wexoSetSliderRange), through its callback. The callback runs
 * with the parent window current, so a glutPostRedisplay() there redraws the
 * parent. It is called for each press, auto-repeat step, drag motion, key and
 * wheel notch (with steps, only when the value changed), never at creation,
 * never in a layout pass and never for a function of the program's.
 *
 * Placement is in parent pixels, top-down. A negative x (or y) counts back
 * from the parent's right (or bottom) edge, -1 putting the slider against it;
 * a negative width (or height) makes the slider reach to that many pixels
 * short of the parent's right (or bottom) edge. A negative x with a negative
 * width (or y with height) names no place: x then counts back by the width as
 * given, which puts the slider beyond the far edge; give one of them positive.
 *
 * A slider is named by its child window's identifier, which creation returns.
 * The current window is the one that would be current if the sliders were
 * not there: every handler of a slider's window or a panel returns with the
 * parent current, and each of the toolkit's timers with the window current
 * when it fired (its parent for a slider's window or a panel), so that a
 * glutPostRedisplay() from the program's idle function redraws the program's
 * window. Creation leaves the new slider's window current, every other
 * function leaves current the window that was current when it was called.
 * Call glutInit first.
 *
 * The knob is 43 pixels long; a slider needs 50 along its axis for any
 * travel, and one shorter ignores the user and keeps its value. A press on
 * the knob changes nothing; a drag moves the value from its own place by the
 * pointer's travel over the knob's travel, so a drag away and back ends where
 * it began. A layout pass, wexoPlaceSlider or wexoPlacePanel that moves or
 * resizes the slider during its drag (or its panel, or its window) changes no
 * value: the drag goes on from where the pointer was at the move, so a pixel
 * of pointer motion after it moves the knob a pixel and the way back gives
 * the value back exactly. Holding Shift at the press on the knob makes that
 * drag move the knob by a tenth of the pointer's travel, for fine work.
 *
 * A setter given what the slider already holds (its value, placement,
 * colour, format, steps, range, mapping or enabled state) changes nothing
 * and asks for no redraw.
 *
 * Each slider is a child window with its own GL context (freeglut on X11
 * destroys a shared one with the first window using it): with Mesa's
 * llvmpipe, about 5 MiB of memory and 12 to 14 ms of start-up each (the
 * benchmark's slope: 14.2 ms a window from 1 to 500, 12.0 from 10 to 100). GLUT
 * gives keys to the window under the pointer (see wexoForwardKeys), and with
 * focus on the focused slider takes them wherever it is (see wexoSetFocus).
 * Sliders, their parents or both may be destroyed in any order, through
 * wexoDestroySlider or glutDestroyWindow (which takes effect at the end of
 * the event loop's turn), within one turn or across turns.
 */
#ifndef WEXO_H
#define WEXO_H

#ifdef __cplusplus
extern "C" {
#endif

typedef void (*WexoCallback)(float value);

/* A callback that is told which slider changed, with the client's data. */
typedef void (*WexoSliderCallback)(int slider, float value, void* data);
/* Writes the text drawn for the value into buffer (size bytes, at least 64)
 * and returns the bytes written. */
typedef int (*WexoSliderTextCallback)(int slider, float value, char* buffer, int size, void* data);

/* Both return the slider's child window identifier, or 0 if the parent is no
 * window or a panel or slider window the program destroyed (on its way out
 * until freeglut closes it), glutInit has not run or memory ran out (then
 * nothing is kept; for a
 * parent that is no window and a placement from the far edges, freeglut first
 * prints its own warning). The value is in [0, 1], as the slider has no range
 * yet; a NaN becomes 0. */
int wexoHorizontalSlider(int parent, int x, int y, int width, int height, float value,
                         WexoCallback callback);
int wexoVerticalSlider(int parent, int x, int y, int width, int height, float value,
                       WexoCallback callback);

/* Lays out the sliders of the current window, the one whose reshape handler
 * runs, for its new size; call it from that handler. */
void wexoReshape(int parentWidth, int parentHeight);
/* Lays out the sliders of the named parent window for the given size. */
void wexoReshapeWindow(int parent, int width, int height);

/* The slider's value: as created, as set, or as last reported to its
 * callback; a layout pass never changes it. -1 for an id that is no slider;
 * where the range holds -1, wexoIsSlider tells the two apart. */
float wexoSliderValue(int slider);
/* Sets the value (clamped to the range, -0 stored as 0) and moves the knob,
 * without calling the callback. A value that leaves the slider's as it is
 * (with steps, one on its position) changes nothing: no redraw, and a drag or
 * edit in progress goes on as it was. 0; -1, changing nothing, for an id that
 * is no slider or NaN. */
int wexoSetSliderValue(int slider, float value);
/* Replaces the slider's callback with one that also gets the slider and the
 * data; NULL removes it. 0; -1 for an id that is no slider. */
int wexoSetSliderCallback(int slider, WexoSliderCallback callback, void* data);
/* Nonzero turns on the keyboard while the pointer is over the slider (or it
 * has the focus, see wexoSetFocus): Left and Down move one pixel towards the
 * range's min, Right and Up towards its max, Page Down and Page Up one page,
 * Home and End to min and max; each press and auto-repeat is reported, and a
 * held key is one edit (wexoSetSliderIncrements gives steps in the program's
 * units). A key pressed with Shift, Ctrl or Alt is never the slider's, nor is
 * any key over a disabled slider. 0 turns it off. 0; -1 for an id that is no
 * slider. */
int wexoSetSliderKeys(int slider, int enabled);
/* Steps: 0 (the default) is continuous; n >= 2 gives n positions, k at
 * t = k / (n - 1) along the range (the value k / (n - 1) in [0, 1]; 0, 1, ...,
 * 100 in [0, 100] with 101 steps), on which every change lands and the knob is
 * drawn; a change that stays on its position is not reported. A page is the
 * same number of positions both ways, at least one. Snaps the value now,
 * untold. 0; -1 for an id that is no slider or a count of 1, below 0 or above
 * 1 000 000. */
int wexoSetSliderSteps(int slider, int steps);
/* Called once when an edit by the user ends with a value other than the one it
 * started from: at the next button event after a press, drag or auto-repeat
 * (its release, or another button's press), 30 ms after a held key is
 * released (or the pointer leaves the slider), after each wheel notch, and
 * when disabling or destroying ends an edit; like the callback, with the
 * parent window current. NULL removes it. 0; -1 for an id that is no
 * slider. */
int wexoSetSliderDoneCallback(int slider, WexoSliderCallback done, void* data);
/* 0 disables the slider: drawn in greys, it ignores the mouse, keys and wheel
 * and ends a drag or auto-repeat on it; wexoSetSliderValue still moves it.
 * Nonzero enables it again. 0; -1 for an id that is no slider. */
int wexoSetSliderEnabled(int slider, int enabled);
/* Nonzero: each wheel notch over the slider moves it one page, up towards max
 * and down towards min, and is an edit of its own; a sideways scroll (GLUT's buttons
 * 5 and 6, X's 6 and 7) pages a horizontal slider left and right, and a vertical one not at
 * all. 0 (the default): the wheel buttons act as any other button. A button's
 * release goes the way its press was taken, as a notch or as a button,
 * whatever this was set to meanwhile. 0; -1 for an id that is no slider. */
int wexoSetSliderWheel(int slider, int enabled);
/* Keys pressed over any slider of the parent, now or created later, that the
 * slider does not use (every key while its keyboard is off or it is disabled,
 * and any key pressed with Shift, Ctrl or Alt) go to these, as
 * if the slider were not there: x and y in the parent's pixels, the parent
 * current; with glutIgnoreKeyRepeat(1) on the parent, a held key arrives
 * once (a slider's own keys repeat as ever). Usually the parent's own
 * keyboard and special handlers. NULL for both stops it. 0; -1 for a parent
 * that is no window, or a panel. */
int wexoForwardKeys(int parent, void (*keyboard)(unsigned char key, int x, int y),
                    void (*special)(int key, int x, int y));
/* Releases go to these, as GLUT delivers them, an auto-repeat's release
 * included: x and y in the parent's pixels, the parent current. A release is
 * a slider's only where a slider of the same window took the key's press and
 * the pointer has not left that window since; every other one goes on, so
 * that no key the program saw pressed stays held. While the parent ignores
 * key repeats a release waits 30 ms: a press of the key meanwhile is an
 * auto-repeat, and neither goes on. NULL for both stops it; wexoForwardKeys
 * is kept as it is. 0; -1 for a parent that is no window, or a panel. */
int wexoForwardKeyUps(int parent, void (*keyboardUp)(unsigned char key, int x, int y),
                      void (*specialUp)(int key, int x, int y));
/* Nonzero lets the user type a value, whether or not the keyboard is on:
 * Enter (or keypad Enter) over the slider, or a press on the knob with Ctrl
 * held (which reports nothing), opens an entry over it holding the value as
 * the format's conversion alone prints it ("204" for "R %.0f"; %g with no
 * format), all selected, drawn centred on the trough without the knob. Every
 * key then goes to the entry: digits, + - e E and the locale's decimal point
 * are inserted, Backspace and Delete remove, Left, Right, Home and End move
 * the cursor; a character that would not fit, or make it longer than 63, is
 * left out; every other key is swallowed with its release. Enter commits a
 * text that is wholly one finite number as strtod reads it (an overflow is
 * refused, an underflow is 0): clamped to the range, onto the nearest
 * position with steps, reported as a key press is and told as done when it
 * changed; other text keeps the entry open. In a locale with a decimal
 * comma "12,5" commits 12.5, and a typed "." is dropped, so "12.5" commits
 * 125. Escape, the pointer leaving the slider (unless focused, see
 * wexoSetFocus), disabling it or any press closes it unchanged; a press on the
 * slider does nothing else. A slider too small to show the text opens none.
 * 0 (the default) turns it off. 0; -1 for an id that is no slider. */
int wexoSetSliderTyping(int slider, int enabled);
/* 1 while the user is editing the slider (a button held on it, whether it
 * drags, pages or repeats; a key held over it), else 0; -1 for an id that is
 * no slider. A program that moves the slider itself does so only at 0. */
int wexoSliderEditing(int slider);
/* Places the slider anew, as creation does (negative values from the far
 * edges), at once against the parent's last size; later layout passes keep
 * the new placement. The value is kept, also during a drag. The placement it
 * has changes nothing. 0; -1 for an id that is no slider. */
int wexoPlaceSlider(int slider, int x, int y, int width, int height);
/* The slider's range, [0, 1] by default: every value it takes or gives from
 * then on, reports and wexoSliderValue included, is in it. At t along the
 * travel (0 to 1) the value is min + (max - min) * t, min and max exactly at
 * the ends. Keeps the value where it lies inside, else takes the nearer end
 * (onto a position with steps), untold, and moves the knob; set the range
 * first, then the value. 0; -1, changing nothing, for an id that is no slider,
 * unless both are finite and min < max (and min > 0 when logarithmic). */
int wexoSetSliderRange(int slider, float min, float max);
/* Nonzero maps the travel to min * (max / min)^t, steps evenly spaced in t
 * (1 to 1000 in 4 steps: 1, 10, 100, 1000); 0 back to linear. Keeps the value
 * (onto a position with steps), moving the knob. 0; -1 for an id that is no
 * slider, or a range whose min is not above 0. */
int wexoSetSliderLogarithmic(int slider, int enabled);
/* Draws the value on the slider in GLUT's 8x13 font, white with a black
 * shadow (greys when disabled), as printf prints it in the program's locale
 * with this format, of which a copy is kept: one conversion of a float,
 * %[flags][width][.precision]C with flags from "-+ #0", width and precision of
 * two digits at most and C one of f F e E g G, any other text and "%%", in
 * printable ASCII and UTF-8 characters from U+00A0 to U+00FF, 63 bytes at
 * most ("gain %+.1f dB", "%.0f\u00b0"). NULL draws nothing (the default). The
 * text is centred in the part of the trough beside the knob with more room
 * where it fits there, so that the knob never hides it, else centred on the
 * slider; it is left out unless it fits: 8 pixels a character within the
 * slider's width less 6 (the part's length less 6 beside the knob), on a
 * slider 20 pixels high or more. 0; -1, changing nothing, for an id that is no
 * slider or any other format. */
int wexoSetSliderFormat(int slider, const char* format);
/* The program's own text for the value in place of the format's: text writes
 * it into buffer (size, at least 64, bytes) and returns the bytes written;
 * "saw" for 2, "1.2 s" for 1200. It is drawn as the format's text is, whether
 * or not a format is set; a format set meanwhile is kept, not drawn. A
 * negative return, or one of size or more, draws nothing. It is called when
 * set, by wexoRefreshSlider and before the slider is drawn after its value or
 * size changed, never otherwise for an unchanged slider; a slider it destroys
 * is drawn no more. One that sets or places its own slider as it is makes no
 * further frame; one that changes its slider on every call is asked again in
 * every frame, once a frame, for as long as it does. NULL goes back to the
 * format. 0; -1 for an id that is no slider. In both texts UTF-8 characters
 * from U+00A0 to U+00FF are drawn with the font's Latin-1 glyphs; in this
 * one, any other character outside printable ASCII, and each byte of a
 * malformed sequence, is drawn as one '?'. */
int wexoSetSliderText(int slider, WexoSliderTextCallback text, void* data);
/* Asks the text callback again at once, for text that depends on the
 * program's own state, and draws the slider anew; with no text callback it
 * only draws it anew. 0; -1 for an id that is no slider. */
int wexoRefreshSlider(int slider);
/* The colour of the trough's face, (0.475, 0.3, 0.3) by default; each
 * component clamped to [0, 1], greyed on a disabled slider. 0; -1, changing
 * nothing, for an id that is no slider or a NaN. */
int wexoSetSliderColour(int slider, float r, float g, float b);
/* What the keys and the wheel move the slider by, in the range's units: the
 * arrow keys by step from the value where it is, Page Up, Page Down and the
 * wheel (when on) by page, each clamped to the range; with steps, each is
 * rounded to the nearest whole number of positions (halves up), at least one.
 * On a logarithmic slider both are factors above 1 (2: an octave a key), up
 * multiplying and down dividing. 0 for either leaves that kind as before: a
 * pixel (or position), or a page of pixels. A press beside the knob always
 * pages by pixels. Both are 0 at creation, and a new range, mapping or steps
 * puts both back to 0. 0; -1, changing nothing, for an id that is no slider,
 * a NaN, an infinity, a negative value, or one other than 0 below
 * (max - min) / 1 000 000 (on a logarithmic slider, below 1 + 1e-6). */
int wexoSetSliderIncrements(int slider, float step, float page);
/* Nonzero: a press held beside the knob pages towards the pointer and stops
 * at the first page after which the knob's box (knob - 20 to knob + 22) holds
 * the pointer; moving the pointer on with the button held pages on towards
 * it. 0 (the default): a held press pages to the end of the travel. 0; -1 for
 * an id that is no slider. */
int wexoSetSliderPageToPointer(int slider, int enabled);
/* 1 for a live slider, else 0: tells a -1 of wexoSliderValue for no slider
 * from a value of -1. */
int wexoIsSlider(int id);
/* Forgets the slider at once, ending a drag, an auto-repeat or an edit on it
 * (whose done callback already finds no slider), and destroys its window in
 * a later turn of the event loop, unless GLUT has closed it meanwhile. Leaves
 * the parent current if the slider's window was (where glutDestroyWindow
 * leaves none). A slider in a panel is taken
 * out of it, and the panel drawn anew. 0; -1 for an id that is no slider,
 * also the second time. A slider whose window or parent GLUT destroys is
 * forgotten when freeglut closes it. */
int wexoDestroySlider(int slider);

/* Reading back what was set. Each getter writes its results and returns 0,
 * or returns -1 writing nothing for an id that is no slider (a panel, a
 * window or a destroyed slider) or a NULL result pointer. Each gives what
 * the setter of the same name holds now: the range as set, [0, 1] by
 * default; the increments, 0 and 0 by default and after a new range,
 * mapping or steps; 1 or 0 for the switches; the steps' count, 0 for
 * continuous. */
int wexoSliderRange(int slider, float* min, float* max);
int wexoSliderIncrements(int slider, float* step, float* page);
int wexoSliderLogarithmic(int slider, int* enabled);
int wexoSliderSteps(int slider, int* steps);
int wexoSliderEnabled(int slider, int* enabled);
int wexoSliderKeys(int slider, int* enabled);
int wexoSliderWheel(int slider, int* enabled);
int wexoSliderTyping(int slider, int* enabled);
int wexoSliderPageToPointer(int slider, int* enabled);
/* Copies the format, "" when none is set, as at most size - 1 bytes and a
 * NUL (64 bytes hold any); a size of 0 writes nothing and buffer may then be
 * NULL. -1 also for a negative size. */
int wexoSliderFormat(int slider, char* buffer, int size);
/* The trough's colour as set, each component clamped to [0, 1]. */
int wexoSliderColour(int slider, float* r, float* g, float* b);
/* The placement as given, negative values included: by the latest
 * wexoPlaceSlider, else by creation. */
int wexoSliderPlacement(int slider, int* x, int* y, int* width, int* height);
/* The rectangle as laid out now, top-down: a slider window's in its parent's
 * pixels, a panel's slider's in the pixels of the panel's content, which its
 * placement counts in. */
int wexoSliderRect(int slider, int* x, int* y, int* width, int* height);
/* The window a slider window was created in, or the panel a slider is in. */
int wexoSliderParent(int slider, int* parent);

/* Panels: one child window holding any number of sliders, each a rectangle
 * of the panel that looks and behaves exactly as a slider window of the same
 * size would, at about 8 kB each as measured instead of a window and a GL
 * context, with text on it or not (text costs about 1 MiB once in the
 * process). Use a panel for many sliders; a slider window for one or a few, or
 * for a slider that must sit over other windows. A panel slider's id is no
 * GLUT window: never give it to glutSetWindow or any other GLUT call.
 *
 * Creates a panel in parent, placed as sliders are (negative values from the
 * parent's far edges) and laid out with the parent's sliders by wexoReshape.
 * Returns the panel's window, left current as GLUT leaves a new window; 0
 * where slider creation would return 0, or for a parent that is a panel or a
 * slider. wexoHorizontalSlider and wexoVerticalSlider given the panel as
 * parent make sliders in it, placed in the panel's pixels by the same rules
 * and laid out again whenever the panel is; they leave current the window
 * that was current, and return an id that is no window, unique and never
 * reused. Every slider function takes these ids; the callback and done run
 * with the panel's parent current. Where sliders overlap, the one created
 * later is on top and takes the pointer. Keys over the panel where no slider
 * is go to the parent's wexoForwardKeys handlers, in the parent's pixels. */
int wexoCreatePanel(int parent, int x, int y, int width, int height);
/* Places the panel anew, as wexoPlaceSlider does a slider, and lays out its
 * sliders. 0; -1 for an id that is no panel. */
int wexoPlacePanel(int panel, int x, int y, int width, int height);
/* What the panel shows where no slider is, black by default; each component
 * clamped to [0, 1]. 0; -1, changing nothing, for an id that is no panel or
 * a NaN. */
int wexoSetPanelColour(int panel, float r, float g, float b);
/* Forgets the panel and all of its sliders at once, ending their edits as
 * wexoDestroySlider does, and destroys its window in a later turn, as
 * wexoDestroySlider does a slider's. 0; -1 for an id that is no panel, also
 * the second time. A panel whose window or parent GLUT destroys is forgotten
 * with its sliders when freeglut closes it. */
int wexoDestroyPanel(int panel);
/* 1 for a live panel, else 0. */
int wexoIsPanel(int id);
/* A panel's sliders are laid out in its content, placed by the usual rules
 * against the panel's size; the content reaches the far right and bottom
 * edges of their rectangles and may be larger than the panel. Shows the
 * content from (x, y), each clamped to 0 .. the content's extent less the
 * panel's size (0 where the content is smaller), and kept clamped as layout
 * and placements change the content or the panel. Over a panel whose content
 * is taller, the wheel shows 40 pixels further down or back, and a sideways
 * scroll, where it is wider, 40 further right or left, unless the slider
 * under the pointer takes the wheel (wexoSetSliderWheel, enabled). 0; -1 for
 * an id that is no panel. */
int wexoScrollPanel(int panel, int x, int y);
/* Where the panel's content is shown from. 0; -1, writing nothing, for an id
 * that is no panel or a NULL pointer. */
int wexoPanelScroll(int panel, int* x, int* y);
/* The extent of the panel's content as laid out now. 0; -1, writing nothing,
 * for an id that is no panel or a NULL pointer. */
int wexoPanelContent(int panel, int* width, int* height);
/* Nonzero shows a scroll slider, 16 pixels wide and of the panel's height,
 * along its right edge whenever the content is taller than the panel, its
 * knob at the top while the top of the content shows; dragging it, pressing
 * beside its knob and the wheel on it scroll the panel. While it shows, the
 * sliders are laid out as if the panel were 16 pixels narrower. It is no
 * slider of the program's: no id, no callback, in no list, never focused.
 * Off by default. 0; -1 for an id that is no panel. */
int wexoSetPanelScrollbar(int panel, int enabled);
/* The program's sliders of a parent, oldest first: a window's slider windows
 * (not the sliders of its panels, which are the panels'), or a panel's
 * sliders. Writes the first count ids, at most, and returns how many there
 * are; ids may be NULL when count is 0. -1, writing nothing, for an id that
 * is neither a window nor a panel (a destroyed panel included), a negative
 * count or NULL ids with a count above 0. */
int wexoSliders(int parent, int* ids, int count);

/* Keyboard focus for the sliders of a parent window (its slider windows and
 * the sliders of its panels), off by default; with it off nothing changes.
 * Nonzero turns it on: Tab gives the focus to the next focusable slider
 * (enabled, with its keys or typing on) in creation order, and Tab with Shift
 * to the previous one, wrapping around; with none focused, the first or the
 * last. Shift and Tab count as GLUT gives them: where the keymap makes them
 * ISO_Left_Tab, freeglut gives no key at all. A press of a button other than
 * the wheel's on a focusable slider focuses it. The focused slider shows a
 * dotted white mark 2 pixels inside its edges and takes every key pressed
 * over any slider or panel of the parent, wherever the pointer is; the keys
 * it does not use are forwarded (wexoForwardKeys), Tab and its release
 * never, but for the release of a Tab forwarded before focus was on.
 * Escape with no entry open, a press in a panel of the parent beside every
 * slider, and the slider disabled, made keyless or destroyed take the focus
 * away; so does 0, which turns focus off. A focus that moves closes an
 * entry open on another slider of the parent, unchanged; the focused
 * slider's entry stays open when the pointer leaves it. 0; -1 for a parent
 * that is no window, or a panel. */
int wexoSetFocus(int parent, int enabled);
/* Gives the focus to the slider. 0; -1 for an id that is no slider, one not
 * focusable, or one whose parent has focus off. */
int wexoFocusSlider(int slider);
/* The focused slider of the parent window, or 0 for none. */
int wexoFocusedSlider(int parent);
/* For the program's own mouse handler, on its window: a press there passed
 * on takes the focus away. 1 if that removed it, else 0; -1 for a parent
 * that is no window, or a panel. */
int wexoHandlePress(int parent);
/* For the program's own key handlers, where GLUT's modifiers can be read: a
 * key pressed or let go over its window, passed on, acts as over the focused
 * slider (Tab and Escape on the focus), leaving the current window as it
 * was. 1 where the focused slider used the key or its release, or the key
 * moved or removed the focus (Tab and its release, unless no slider was
 * focusable); 0 otherwise, for the program to handle: nothing is forwarded.
 * -1 for a parent that is no window, or a panel. x and y as the handler got
 * them. Pass the releases too: a held key's edit ends with its release. */
int wexoHandleKey(int parent, unsigned char key, int x, int y);
int wexoHandleSpecial(int parent, int key, int x, int y);
int wexoHandleKeyUp(int parent, unsigned char key, int x, int y);
int wexoHandleSpecialUp(int parent, int key, int x, int y);

#ifdef __cplusplus
}
#endif

#endif
