// SPDX-License-Identifier: MIT
// Internal to the toolkit: the slider record, the registry and the handlers.
#ifndef WEXO_INTERNAL_H
#define WEXO_INTERNAL_H

#include <cstddef>
#include <vector>

#include "wexo.h"

namespace wexo {

// A format of at most 63 bytes and its end.
constexpr int kFormatSize = 64;
// The buffer the program's text is written into, and what a valid format
// may print.
constexpr int kTextSize = 64;
constexpr int kPrintedSize = 512;

// How far a host window the program destroyed is on its way out.
enum class EndStage {
    kLive,    // a slider window
    kAsked,   // destroyed by the program: no slider, its window still there
    kSeen,    // a turn of the event loop has begun since
    kHanded,  // freeglut destroys its window at the end of this turn
};

// A placement as the program gives it: negative values count from the far
// edges of what it is placed in.
struct Placement {
    int x;
    int y;
    int width;
    int height;
};
bool _wexoSamePlacement(Placement a, Placement b);

// What a placement resolved to: pixels, top-down.
struct Rect {
    int x;
    int y;
    int width;
    int height;
};

struct Host;
struct Slider;

// Records by an int key, none of them 0: open addressing, linear probing.
struct IdIndex {
    int* keys;  // 0: free
    void** values;
    std::size_t capacity;  // 0 or a power of 2
    std::size_t count;
};

// One cell of a panel's grid that a slider's rectangle meets, in the cell's
// list of sliders, newest first.
struct GridEntry {
    Slider* slider;
    GridEntry* newer;
    GridEntry* older;
    int cell;  // its key in the panel's grid; 0: the panel's list of wide ones
};

// Whether a host's GL context could read GLUT's 8x13 glyphs back, tried
// at its first text while no context of the process has.
struct GlyphAtlas {
    void* context;  // the context tried; none: not yet
    bool failed;    // no framebuffer objects there: text is drawn with glBitmap
};

// The looks of glyphs: white over a black shadow, the greys of a disabled
// slider, and black alone (an entry's selection).
constexpr int kWhiteShadowed = 0;
constexpr int kGreyShadowed = 1;
constexpr int kBlack = 2;
constexpr int kStyleCount = 3;

// What a panel's frame last showed of a slider, so that the next frame can
// leave it as it is: everything its drawing reads.
struct Shown {
    int drawn;  // 0: not yet, or the host's frame was lost
    Rect rect;
    int thickness;
    int knob;
    int highlighted;
    int disabled;
    float colour[3];
    float value;
    char format[kFormatSize];
    unsigned words;  // the program's text as last written, 0 with none
    bool entry;      // an entry was open on it
    bool focused;    // it showed the focus mark
};

struct Slider {
    Slider* next;   // next older record
    Slider* newer;  // the one before it in sliderList, so that it leaves at once
    Host* host;     // the window it is drawn in
    int id;         // its window's for a slider window
    // Its host's sliders in creation order, and where a panel's grid holds
    // it: in `cellCount` cells, or with the wide ones in `wide`.
    Slider* hostOlder;
    Slider* hostNewer;
    GridEntry* cells;
    int cellCount;
    GridEntry wide;

    // Placement: as given, in the pixels of the window it was placed in, and
    // what the last layout made of it within its host. Drawing, hit tests and
    // keys use the rectangle.
    int vertical;  // nonzero: vertical
    Placement given;
    Rect rect;
    int length;  // extent of the rectangle along the axis

    // Value: the client's, in the range, from which the knob is placed, never
    // the other way round, so that layout cannot wear it away.
    float min;
    float max;
    int logarithmic;  // nonzero: min * (max / min)^t, else linear
    float value;
    double place;  // the value's place along the travel, 0 to 1
    int knob;      // along the axis, from the left or bottom edge
    int steps;     // 0: continuous; n >= 2: values k / (n - 1)

    // Look.
    int highlighted;
    float colour[3];           // the trough's face
    char format[kFormatSize];  // the value drawn on the slider; empty: none
    // What the text callback last wrote, for the value and size it wrote it
    // for; -1 draws nothing.
    char written[kTextSize];
    int textLength;
    bool textFresh;
    float textValue;
    int textWidth;
    int textHeight;
    unsigned textPass;      // the host's last frame that asked it
    unsigned textRevision;  // counts what the callback wrote, from 1

    // Behaviour.
    int disabled;  // nonzero: shown greyed, deaf to input
    int wheel;     // nonzero: the wheel and sideways scroll page it
    int keys;      // nonzero: the keyboard moves it
    // What a key or a notch moves it by in the range's units, a factor on a
    // logarithmic slider: a step for the arrows, a page for the page keys and
    // the wheel. 0: a pixel, or a page of pixels, as a press beside the knob.
    float step;
    float page;
    int pageToPointer;  // nonzero: a held press pages only up to the pointer
    int typing;         // nonzero: Enter or Ctrl and a press on the knob open an entry

    // Callbacks.
    WexoCallback callback;
    WexoSliderCallback sliderCallback;  // takes the place of callback when set
    void* callbackData;
    WexoSliderCallback doneCallback;  // at the end of each edit that changed the value
    void* doneData;
    WexoSliderTextCallback text;  // the program's words in place of the format
    void* textData;

    // Drawing: in a panel, as its last frame showed it.
    Shown shown;
};

// A child window that sliders are drawn in: a slider window holds one that
// fills it, a panel any number placed in it.
struct Host {
    Host* next;   // next older record
    Host* newer;  // the one before it in hostList
    EndStage ending;
    int window;
    int parent;
    int panel;        // nonzero: a panel
    float colour[3];  // a panel's, where no slider is
    // Placement in the parent's pixels: as given, and what the window was
    // last given.
    Placement given;
    Rect placed;
    // The window's size at its last frame: Mesa's software GL draws the first
    // frame after a resize at the size of the frame before.
    int drawnWidth;
    int drawnHeight;
    // The parent's size at the last layout, -1 while unknown.
    int parentWidth;
    int parentHeight;
    // The size freeglut last reported for the window, 0 before any report.
    int reportedWidth;
    int reportedHeight;
    // Whether its GL context could read the glyphs.
    GlyphAtlas glyphs;
    // A panel's last frame: whether there was one, whether a size was
    // reported since, whether the back buffer still holds it, and of what
    // colour, holding how many sliders.
    int frameShown;
    int frameResized;
    int frameKept;
    float frameColour[3];
    int frameSliders;
    // Whether the toolkit asked for a frame since the last.
    int frameAsked;
    // Its sliders, and a panel's grid of them: cells of kGridCell pixels a
    // side by key, each the newest of its list, and the sliders too wide for
    // cells, newest first.
    Slider* oldest;
    Slider* newest;
    IdIndex grid;
    GridEntry* wide;
    int texts;  // its sliders with a text callback
    int keyed;  // its sliders the keyboard moves
    int typed;  // its sliders a value can be typed into
    // A panel's content, which its sliders are laid out in: the far right and
    // bottom edges of their rectangles (stale: to be found again), and the
    // part of it shown from (scrollX, scrollY); the last frame showed the
    // part from frameScrollX, frameScrollY.
    int contentWidth;
    int contentHeight;
    bool contentStale;
    int scrollX;
    int scrollY;
    int frameScrollX;
    int frameScrollY;
    // The scroll slider: asked for by the program, shown while the content is
    // taller than the panel, and its record, the host's own and in no list,
    // made when first asked for.
    int scrollbar;
    bool barShown;
    Slider* bar;
    bool frameBar;  // the last frame showed it
};

constexpr int kGridCell = 64;

// Scrolling, kept in scroll.cpp. The part of the content a panel shows, in
// the content's pixels; a slider window shows all of its own.
Rect _wexoView(const Host* host);
// From the host window's pixels to its content's, and back.
int _wexoContentX(const Host* host, int x);
int _wexoContentY(const Host* host, int y);
// A slider's rectangle moved from the content's pixels to the host window's.
Rect _wexoOnWindow(const Slider* slider);
// The far edges of a panel's content as a slider's rectangle changes from
// `was` to `now`, or as one comes (no `was`) or goes (no `now`).
void _wexoContentChanged(Host* host, const Rect* was, const Rect* now);
// Shows the content from (x, y), clamped; the pointer at (*px, *py) of the
// window, or where it was last seen, follows the content. The scroll slider
// follows unless it moved the content itself.
void _wexoScrollTo(Host* host, long long x, long long y, const int* px, const int* py,
                   bool fromBar);
// The scroll clamped to the content as it is now, after a layout, a
// placement or a slider gone; anything shown moved follows.
void _wexoClampScroll(Host* host);
// The content as it is now, found again only after its far edge went.
void _wexoFreshContent(Host* host);

// The scroll slider, kept in scrollbar.cpp.
constexpr int kScrollbarWidth = 16;
// The width a panel lays its sliders out in: less the scroll slider's while
// it shows.
int _wexoLayoutWidth(const Host* host);
// The host's scroll slider while it shows, else null.
Slider* _wexoShownBar(const Host* host);
bool _wexoIsBar(const Slider* slider);
// After the content or the panel changed: the scroll slider shown or hidden,
// the sliders laid out again where that changed the width, the scroll
// clamped, the knob where the scroll is.
void _wexoSettleContent(Host* host);
// The scroll slider's knob where the scroll is.
void _wexoSyncBar(Host* host);
// The user moved the scroll slider: the content follows.
void _wexoBarMoved(Slider* bar);
// A slider by its id, the scroll sliders' own included, for the interaction
// to find again what it held.
Slider* _wexoFindAgain(int id);
// The host is going: nothing of the interaction holds its scroll slider.
void _wexoForgetBar(const Host* host);
void _wexoFreeBar(Host* host);
// A wheel or sideways scroll button over a panel: true if it scrolls the
// panel, which then takes its press and release; x and y in the window's
// pixels.
bool _wexoWheelScrolls(Host* host, const Slider* under, int button, int state, int x, int y);

// The knob's travel runs from kKnobLow to length - kKnobHighMargin.
constexpr int kKnobLow = 23;
constexpr int kKnobHighMargin = 26;

// Newest first, both.
extern Slider* sliderList;
extern Host* hostList;
// Hosts the program destroyed, newest first, each freed when freeglut closes
// its window; the sliders destroyed, freed once the call that destroyed them
// is over; and whether the timer that hands them on is armed.
extern Host* endingList;
extern Slider* goneList;
extern bool endingArmed;

// Panel sliders' ids count from here, which no freeglut window id reaches,
// and are never given twice.
constexpr int kFirstPanelSlider = 1 << 30;

// Where the keys over a parent's sliders go that the sliders do not use, and
// their releases.
struct Forward {
    int parent;
    void (*keyboard)(unsigned char key, int x, int y);
    void (*special)(int key, int x, int y);
    void (*keyboardUp)(unsigned char key, int x, int y);
    void (*specialUp)(int key, int x, int y);
    Forward* next;
};
extern Forward* forwardList;

// Keyboard focus, for each parent window that turned it on: the slider that
// takes every key pressed over the parent's sliders and panels. Kept in
// focus.cpp.
struct Focus {
    int parent;
    int slider;  // its id, 0 for none; a destroyed slider's id names no slider
    Focus* next;
};
extern Focus* focusList;

// Allocation of records; replaceable so that failure can be exercised.
extern void* (*allocateRecord)(std::size_t count, std::size_t size);

// The indexes beside sliderList and hostList.
void* _wexoIndexFind(const IdIndex* index, int key);
// Room for `count` keys; false, the index unchanged, where memory ran out.
bool _wexoIndexReserve(IdIndex* index, std::size_t count);
// False where the key is new and memory ran out.
bool _wexoIndexPut(IdIndex* index, int key, void* value);
void _wexoIndexRemove(IdIndex* index, int key);
void _wexoIndexFree(IdIndex* index);
// The ids of the live sliders, and the windows of the live hosts.
extern IdIndex sliderIndex;
extern IdIndex hostIndex;
// Puts the slider into its panel's grid by its rectangle, or takes it out.
void _wexoGridAdd(Slider* slider);
void _wexoGridRemove(Slider* slider);
// The newest slider of the panel whose rectangle holds (x, y), top-down.
Slider* _wexoGridAt(const Host* panel, int x, int y);
// The panel's sliders whose rectangles meet its own, in creation order: all
// that its frames draw, at a cost that grows with them, not with the panel's
// count. A slider outside it keeps nothing of what a frame showed of it.
const std::vector<Slider*>& _wexoInView(const Host* panel);
bool _wexoIsInView(const Slider* slider);
// Starts an empty registry, forgetting every record; the caller owns them.
void _wexoForgetRegistry();
// Frees every record, listed or waiting, and starts an empty registry.
void _wexoFreeRecords();

// Records, value and knob.
Slider* _wexoSliderOf(int id);
Host* _wexoHostOf(int window);
// The host whose window is current, for its handlers; prints a line if none.
Host* _wexoCurrentHost();
// The newest slider of the host: a slider window's one slider.
Slider* _wexoSliderOfHost(const Host* host);
// Takes the record out of the registry: its id is no slider from then on.
void _wexoTakeOut(Slider* slider);
// The topmost slider at (x, y) of the host's window, top-down; for a slider
// window, its slider wherever the pointer is.
Slider* _wexoSliderAt(const Host* host, int x, int y);
Host* _wexoPanelOf(int id);
// Enters a new record in the registry, its index room reserved.
void _wexoListSlider(Slider* slider);
void _wexoListHost(Host* host);
// Take the record out of the registry and out of the interaction state; the
// caller frees it.
void _wexoUnlinkSlider(Slider* slider);
void _wexoUnlinkHost(Host* host);
// Whether the program destroyed the host whose window this is, and freeglut
// has not closed it yet: its handlers then do nothing.
bool _wexoIsEnding(int window);
// Its record then, or null.
const Host* _wexoEndingHost(int window);
// Hands the windows of destroyed hosts to freeglut, each in a later turn
// than the program's call, and frees the sliders destroyed before.
void _wexoDestroyTimer(int);
double _wexoSliderValue(const Slider* slider);
int _wexoKnobForValue(const Slider* slider, float value);
void _wexoClampKnob(Slider* slider);
// Places the knob from the stored value.
void _wexoPlaceKnob(Slider* slider);

int _wexoKnobForPlace(const Slider* slider, double place);
// A rectangle of 49 pixels or less along the axis leaves the knob no travel.
bool _wexoHasTravel(const Slider* slider);

// The value at a place along the travel and back, and the value a program
// may set; the ends are exact.
float _wexoValueAt(const Slider* slider, double place);
double _wexoPlaceOf(const Slider* slider, float value);
float _wexoClampValue(const Slider* slider, float value);
// Each sets place, value and knob together.
void _wexoSetPlace(Slider* slider, double place);
void _wexoMoveToPlace(Slider* slider, double place);  // onto a position, with steps
void _wexoMoveToValue(Slider* slider, float value);   // the program's value
void _wexoMoveToPosition(Slider* slider, int position);
// With steps only: the position nearest to a place, ties going up, and the
// slider's own.
int _wexoNearestPosition(const Slider* slider, double place);
int _wexoPositionOf(const Slider* slider);

// Changes by the user. Each moves the knob and settles the value: the knob's
// own with no steps, else the position it lands on. The caller then reports.
void _wexoDragTo(Slider* slider, int knob);     // where a drag's pointer takes the knob
void _wexoPage(Slider* slider, int direction);  // a press, a repeat, a wheel notch, a key
void _wexoStep(Slider* slider, int direction);  // a pixel, or a position with steps
// The keys' and the wheel's: the slider's increments where set, else the two above.
void _wexoStepIncrement(Slider* slider, int direction);
void _wexoPageIncrement(Slider* slider, int direction);
// A new range, mapping or steps makes them meaningless.
void _wexoForgetIncrements(Slider* slider);

// Placement, resolved against the parent's size, within what a window can take.
int _wexoResolvePosition(int position, int size, int parentSize);
int _wexoResolveSize(int size, int position, int parentSize);
Rect _wexoResolve(Placement given, int width, int height);
// Pointer coordinates can lie far outside a window; results that would not
// fit an int saturate, which sane inputs never reach.
int _wexoSaturate(long long value);
void _wexoSetPixelProjection(int width, int height);
// One pixel a unit, bottom-up, in the viewport at (x, y) of the window.
void _wexoProjectPixels(int x, int y, int width, int height);
bool _wexoHasHosts(int parent);
// The parent's size at its last layout, for a host that has not seen one.
void _wexoLearnParentSize(Host* host);
// Places the host's window against its parent's size, and its sliders in it;
// leaves the host's window current.
void _wexoLayOutHost(Host* host, int parentWidth, int parentHeight);
// The slider's rectangle in its host: the whole of a slider window.
Rect _wexoRectIn(const Host* host, const Slider* slider);
// Places the slider in that rectangle; the value stays.
void _wexoFitSlider(Slider* slider);

// The current window as GLUT keeps it: saved on entry, given back on exit.
void _wexoRestoreWindow(int window);
// Asks for the slider's redraw, leaving the current window as it was.
void _wexoRedraw(const Slider* slider);
void _wexoRedrawHost(Host* host);
// The window current on entry to a function whose done callback may destroy
// sliders; a host's window that went meanwhile is not made current again.
struct SavedWindow {
    int window;
    bool host;
};
SavedWindow _wexoSaveWindow();
void _wexoRestoreSaved(SavedWindow saved);
// freeglut makes a window current for its handler and leaves it current
// after, so that the program's idle function and timers would see the host's
// window. Made at the start of a host's handler or of the toolkit's timer,
// this makes current when it returns the window current at the start, or the
// host's parent for a host's window, as if the slider were not there (with
// none current at the start, the program's window of what is current then).
// freeglut gives the display handler's caller its current window back by
// itself.
class ProgramWindowAfter {
public:
    ProgramWindowAfter();
    ~ProgramWindowAfter();
    ProgramWindowAfter(const ProgramWindowAfter&) = delete;
    ProgramWindowAfter& operator=(const ProgramWindowAfter&) = delete;
    ProgramWindowAfter(ProgramWindowAfter&&) = delete;
    ProgramWindowAfter& operator=(ProgramWindowAfter&&) = delete;

private:
    int window_;
};
// The parent of a host's window, also of one on its way out; 0 for none.
int _wexoParentOfHost(int window);

// Whether a caller's format is one printf conversion of a float: flags from
// "-+ #0", width and precision of two digits at most, one of "fFeEgG", and
// any "%%", in printable ASCII; nothing else ever reaches printf.
bool _wexoValidFormat(const char* format);
// The value as the slider's format prints it: the bytes printed, at most
// size - 1.
int _wexoFormatValue(const Slider* slider, char* text, int size);
// Whether the text starts with a character from U+00A0 to U+00FF in UTF-8.
bool _wexoIsLatin1(const char* text);
// UTF-8 as glyphs of the 8x13 font, one each: printable ASCII, Latin-1 from
// U+00A0, and '?' for any other character and each byte of a malformed
// sequence. The glyphs' count; `glyphs` holds `length` at most.
int _wexoGlyphs(const char* text, int length, unsigned char* glyphs);
// Whether the value or the size changed since the text callback was last
// asked.
bool _wexoTextStale(const Slider* slider);
// Asks the text callback anew if the text is stale; false if it destroyed
// the slider.
bool _wexoRefreshText(Slider* slider);
// The glyphs the slider shows: the program's text, or the value in the
// format; `glyphs` holds kPrintedSize.
int _wexoSliderGlyphs(const Slider* slider, unsigned char* glyphs);
// The default look and range of a new slider.
void _wexoSetDefaults(Slider* slider);

// Drawing. A slider's own pixels are moved to a place of its host's
// projection: a slider window's origin, or its corner in a panel of the size
// given, bottom-up.
struct Canvas {
    bool panel;
    int originX;
    int originY;
    int width;
    int height;
};
void _wexoDrawSlider(const Slider* slider, const Canvas& canvas);
// Every pixel in the host that the slider's drawing may light, top-down:
// its rectangle and what lines and a knob longer than it reach beyond.
Rect _wexoDrawnBounds(const Slider* slider);
Shown _wexoLookOf(const Slider* slider);
bool _wexoSameLook(const Shown& a, const Shown& b);
// The host's frame: a slider window's, or a panel's, which shows itself.
void _wexoHostDisplay();
// freeglut's notices that the host's window got its real size from the X
// server, and that it was shown, covered or uncovered: each draws it anew.
void _wexoHostReshape(int width, int height);
void _wexoHostStatus(int state);
// `sized`: the window had its size already at the last frame.
void _wexoDrawPanel(Host* host, bool sized);
// Shows the panel's frame, by a swap if asked, else by copying the areas
// given (top-down), or the whole window where there are none; true if the
// back buffer keeps it for the next.
bool _wexoShowFrame(const Host* host, bool swap, const Rect* areas, std::size_t count);
// Asks for the host's next frame for a change of the toolkit's, its window
// current: a frame not asked for may follow an expose, and is shown whole.
void _wexoAskFrame(Host* host);
// A colour that a fill and a clear both store as the byte a clear in the
// given one stores.
float _wexoFillShade(float shade);
// The grey a disabled slider shows for a colour.
float _wexoGrey(float r, float g, float b);
void _wexoDrawBox(int raised, int highlighted, int x, int y, int w, int h);
// Glyphs of the 8x13 font as rectangles, the first at raster position
// (x, y) of the projection, added to the frame's batch; false while the
// glyphs could not be read, and they must be drawn with glBitmap.
bool _wexoQueueGlyphs(Host* host, long long x, long long y, const unsigned char* glyphs, int count,
                      int style);
// Draws the batch, in order, over what was drawn before; the GL state it
// sets is put back. A frame draws it before anything that may cover its text.
void _wexoDrawGlyphs();
// Forgets the glyphs read and the batch, as if no text had been drawn.
void _wexoForgetGlyphs();

// Interaction: one pointer and one keyboard, so one drag, one auto-repeat
// chain and one edit for all sliders. Kept in interact.cpp.
struct Edit {
    Slider* slider;  // none while no edit is open
    float start;     // the value it started from
};

// The entry a value is typed into: its text, the cursor after `cursor`
// bytes, and the selection from selectFrom to selectTo, empty where equal.
struct Entry {
    Slider* slider;  // none while no entry is open
    char text[kTextSize];
    int length;
    int cursor;
    int selectFrom;
    int selectTo;
};

// A release of a forwarded key that waits to see whether a press of it
// follows at once.
struct HeldRelease {
    int parent;  // 0: none waits
    bool special;
    int key;
    int x;  // in the parent's pixels
    int y;
    unsigned chain;  // the timer armed for it carries this
};

struct Interaction {
    // The drag.
    Slider* dragSlider;  // the slider whose knob is held, if any
    // The pointer at the last press, or at the last drag step, in the
    // parent's pixels, top-down: a layout that moves or resizes the slider
    // does not move them, so the drag goes on from where the pointer was.
    int lastX;
    int lastY;
    // A drag follows the pointer in whole pixels, the knob can only show positions.
    int dragKnob;          // where the pointer has taken the knob
    int dragFromKnob;      // the knob where the drag began or was restarted
    double dragFromPlace;  // the value's place there
    float dragFromValue;   // and the value itself
    bool dragFromOnKnob;   // that place is the knob's own
    int fineDrag;          // nonzero: Shift was held at the press
    int fineAnchor;        // the pointer at the press, within the accepted range, as lastX/lastY

    // Where the pointer was last seen over a slider, bottom-up in its own
    // pixels, so that a knob moved under a resting pointer lights up.
    Slider* pointerSlider;  // none: over none
    int pointerX;
    int pointerY;

    // The pointer's grab, as X keeps it for the window of a press: from a
    // press in a host to the release of the last button held, its events are
    // for the slider pressed, or none where a panel was pressed beside them.
    int grabHost;          // the host's window; 0: no grab
    Slider* grabSlider;    // none: gone, or pressed beside every slider
    unsigned grabButtons;  // one bit a button held
    // The wheel's and sideways scroll's buttons held, one bit each, by how
    // their presses were taken: as notches or as ordinary buttons.
    unsigned notchPresses;
    unsigned buttonPresses;
    // Those whose presses scrolled a panel: their releases are nothing.
    unsigned scrollPresses;

    // The auto-repeat chain. Each mouse button event starts a new one; a
    // firing armed for an older one does nothing.
    int repeatDirection;  // -1 down, +1 up, 0 no auto-repeat
    unsigned repeatChain;
    int repeatSlider;  // the slider the chain pages
    // The pointer while the button is held, bottom-up in that slider.
    int repeatX;
    int repeatY;

    // The edits by the user; at the end of each the done callback hears of a
    // changed value. The pointer's runs from a press to the next button event.
    Edit pointerEdit;
    // A key's runs from its press to its release. X sends each auto-repeat as
    // a release and a press at once, so a release counts only once no press
    // of the key has followed it for a moment.
    Edit keyEdit;
    int heldKey;
    unsigned keyChain;  // a pending release is for this chain only
    // Keys whose presses a slider took, characters and special keys, each
    // with the host's window it took it over; 0 for none. A release is the
    // slider's only over that host, with the pointer in it since the press;
    // every other release is forwarded, so that no key the program saw
    // pressed stays held for it.
    int takenCharacters[256];
    int takenSpecials[256];
    // A forwarded release held back while the parent ignores key repeats:
    // X sends each repeat as a release and at once a press, and the pair
    // then reaches the program as nothing.
    HeldRelease heldRelease;
    // A wheel notch's lasts while it is handled.
    Edit notchEdit;
    // One keyboard, so one entry for all sliders.
    Entry entry;
};
extern Interaction interaction;

// Lights the knob if it moved under the pointer, or dims it if it moved away.
void _wexoRelight(Slider* slider);
// A drag in progress goes on from where the program or a layout put the knob,
// and from where the pointer stands.
void _wexoRestartDrag(Slider* slider);
// After the program moved the value: a drag goes on from there, and an edit
// in progress counts from there, the program's change being none of the user's.
void _wexoMovedByProgram(Slider* slider);
// Typing a value. Opening fails where the slider cannot move or the text
// would not fit; the keys of an open entry are all its own.
bool _wexoOpenEntry(Slider* slider);
void _wexoCloseEntry();  // leaves the value as it was
void _wexoEntryCharacter(Slider* slider, unsigned char key);
void _wexoEntrySpecial(Slider* slider, int key);
void _wexoDrawEntry(const Slider* slider);
// Whether `count` glyphs fit on the slider, centred: 8 pixels each within its
// width less 6, on a slider 20 pixels high or more.
bool _wexoTextFits(const Slider* slider, int count);
// Paging up to the pointer: where the pointer is while the button is held,
// in the slider's own pixels, top-down; and whether a firing of the chain
// waits for it rather than paging.
void _wexoHeldPointerAt(const Slider* slider, int x, int y);
bool _wexoRepeatWaits(const Slider* slider);
// Ends a drag and an auto-repeat on the slider, whatever a firing has pending.
void _wexoLetGo(const Slider* slider);
// Ends a drag, a repeat and the edits on the slider; for disabling and destroying.
void _wexoEndInteraction(Slider* slider);

// The host window's handlers: each finds the slider the event is for and
// hands it on in the slider's own pixels, top-down as GLUT gives them.
// Whether a button is held since a press in the host: X's grab keeps the
// pointer's events with it.
bool _wexoGrabbed(const Host* host);
void _wexoHostMouse(int button, int state, int x, int y);
void _wexoHostMotion(int x, int y);
void _wexoHostPassive(int x, int y);
void _wexoHostSpecial(int key, int x, int y);
void _wexoHostSpecialUp(int key, int x, int y);
void _wexoHostKeyboard(unsigned char key, int x, int y);
// A character's release goes on unless a slider took its press.
void _wexoHostKeyboardUp(unsigned char key, int x, int y);
void _wexoHostEntry(int state);
// freeglut's notice that a host's window is going.
void _wexoHostClosed();

// What the sliders do with them, the host's window current.
void _wexoSliderMouse(Slider* slider, int button, int state, int x, int y);
void _wexoSliderMotion(Slider* slider, int x, int y);
// True if the knob's light changed.
bool _wexoSliderPassive(Slider* slider, int x, int y);
void _wexoSliderSpecial(Slider* slider, int key, int x, int y);
void _wexoSliderKeyboard(Slider* slider, unsigned char key, int x, int y);
void _wexoSliderSpecialUp(Slider* slider, int key, int x, int y);
// A special key's release beside every slider of a panel, in the host's
// pixels: forwarded unless a slider took its press.
void _wexoHostKeyUp(const Host* host, int key, int x, int y);
// The pointer left the host's window, or the window is going: the releases of
// the keys pressed over it are forwarded from now on.
void _wexoForgetTakenKeys(int window);
// A special key's release over a host's window on its way out, whose sliders
// are gone: forwarded, as the program may have seen the press.
void _wexoForwardGoingKeyUp(int key, int x, int y);
// A release held back is delivered now, before whatever comes next.
void _wexoSendHeldRelease();
// The pointer has left the slider.
void _wexoSliderLeft(Slider* slider);
// What the slider does with a key or a release, the host's window current;
// false for one it does not use, which the caller forwards or hands back.
bool _wexoSliderUsesSpecial(Slider* slider, int key);
bool _wexoSliderUsesKeyboard(Slider* slider, unsigned char key);
bool _wexoSliderUsesSpecialUp(Slider* slider, int key);
// The held key's edit, if on the slider, ends a moment after its release.
void _wexoReleaseHeldKey(const Slider* slider, int key);
// A character whose press the toolkit used, and whether a release's press was.
void _wexoTakeCharacter(unsigned char key);
bool _wexoCharacterUpTaken(unsigned char key);

// Focus. Whether the parent has it on; whether the slider shows the mark.
bool _wexoFocusOn(int parent);
bool _wexoIsFocused(const Slider* slider);
// A slider disabled or made keyless loses the focus.
void _wexoFocusRecheck(const Slider* slider);
// A press of a button other than the wheel's in the host, on the slider
// given or beside every one.
void _wexoFocusPress(const Host* host, int button, const Slider* under);
// The host's keys while its parent has focus on, in the host's pixels: true
// where the focus took the key, which the caller then leaves alone.
bool _wexoFocusSpecial(const Host* host, int key, int x, int y);
bool _wexoFocusKeyboard(const Host* host, unsigned char key, int x, int y);
bool _wexoFocusSpecialUp(const Host* host, int key, int x, int y);

// The host window's key handlers, for its sliders' keys and its parent's
// forwarding; the host's window must be current.
void _wexoInstallKeyHandlers(const Host* host);
// The parent's forwarding, or null.
Forward* _wexoForwardOf(int parent);
// Hand a key no slider uses, or its release, to the host's parent's
// forwarding, if any; x and y in the host's pixels.
void _wexoForwardSpecial(const Host* host, int key, int x, int y);
void _wexoForwardKeyboard(const Host* host, unsigned char key, int x, int y);
void _wexoForwardSpecialUp(const Host* host, int key, int x, int y);
void _wexoForwardKeyboardUp(const Host* host, unsigned char key, int x, int y);
// Whether freeglut knows a window by this id; it may make it current.
bool _wexoIsWindow(int id);
// Whether GLUT has been initialised: freeglut ends the process on most calls before.
bool _wexoGlutReady();
// Its value is the chain it was armed for.
void _wexoSliderTimer(int value);
// GLUT reports y top-down; the knob counts bottom-up.
void _wexoFlipY(const Slider* slider, int* y);
// 0 on the knob, -1 below it, +1 above it.
int _wexoKnobSide(const Slider* slider, int x, int y);
// Calls the client with the value, the parent current: always with no steps,
// with steps only when the value is not `before`. The record may be gone when
// it returns.
void _wexoReport(Slider* slider, float before);
void _wexoBeginEdit(Edit* edit, Slider* slider);
// Ends the edit, if open, calling the done callback with the parent current;
// true if it did.
bool _wexoEndEdit(Edit* edit);
// Ends the slider's open edits, each with its done notice; false if a done
// callback destroyed it. The record itself lasts until the call is over.
bool _wexoEndEditsOf(Slider* slider);
bool _wexoIsEditing(const Slider* slider);
// Tells the done callback of a change since `before`, the parent current;
// true if it did.
bool _wexoDone(Slider* slider, float before);
// One page towards -1 or +1.
void _wexoPageStep(Slider* slider, int direction);

}  // namespace wexo

#endif
