// SPDX-License-Identifier: MIT
// A recording stand-in for the GLUT, GL and GLU calls of the toolkit and the
// scene. It keeps windows, the current window, handlers, redisplay requests
// and timers on a virtual clock, and records every call with its arguments
// and the window that was current.
#ifndef FAKE_GLUT_H
#define FAKE_GLUT_H

#include <array>
#include <map>
#include <string>
#include <vector>

namespace fake {

struct Call {
    std::string name;
    int window;  // current when the call was made
    std::vector<double> args;
};

struct Window {
    int id = 0;
    int parent = 0;  // 0 for a top-level window
    std::string title;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int redisplays = 0;  // requests since creation or the last clearRedisplays()
    void (*display)() = nullptr;
    void (*reshape)(int, int) = nullptr;
    void (*mouse)(int, int, int, int) = nullptr;
    void (*motion)(int, int) = nullptr;
    void (*passive)(int, int) = nullptr;
    void (*special)(int, int, int) = nullptr;
    void (*specialUp)(int, int, int) = nullptr;
    void (*keyboard)(unsigned char, int, int) = nullptr;
    void (*keyboardUp)(unsigned char, int, int) = nullptr;
    void (*entry)(int) = nullptr;   // GLUT_ENTERED or GLUT_LEFT
    void (*close)() = nullptr;      // freeglut's notice that the window is going
    void (*status)(int) = nullptr;  // GLUT_HIDDEN, GLUT_FULLY_RETAINED, ...
    // glutIgnoreKeyRepeat: freeglut then drops the auto-repeats of keys
    // delivered to this window.
    bool ignoreKeyRepeat = false;
};

// The stand-in's own 8x13 font: whether a glyph's bit at column 0..7 and
// row 0..13, bottom-up, is set. Each glyph has bits in its first and last
// columns and rows, so that what overlaps its neighbours shows.
bool glyphBit(int code, int column, int row);

// An RGBA pixel as GL stores it.
using Pixel = std::array<int, 4>;

// A texture of a context: its size and its texels, bottom-up.
struct Texture {
    int width = 0;
    int height = 0;
    std::vector<Pixel> texels;
};

// A window's GL context: freeglut makes one a window, and it goes with it.
struct Context {
    unsigned nextName = 1;  // names count from 1 in each context
    std::map<unsigned, Texture> textures;
    unsigned texture = 0;                       // bound to GL_TEXTURE_2D
    std::map<unsigned, unsigned> framebuffers;  // to the texture attached
    unsigned framebuffer = 0;                   // bound; 0: the window's
    std::map<unsigned, bool> enabled;
    int envMode = 0x2100;                        // GL_MODULATE
    int matrixDepth = 0;                         // pushes less pops
    std::vector<std::vector<int>> attribs;       // what each glPushAttrib kept
    std::vector<std::array<double, 3>> colours;  // the colour each kept, if it did
    int clientAttribs = 0;                       // client pushes less pops
    std::array<double, 2> raster{0, 0};
    // The window's text: the pixels glyphs lit, from glBitmap, textured
    // rectangles or glRecti (whole-pixel rectangles, which only glyphs are
    // drawn with), as later rectangles and clears left them.
    std::map<std::pair<long long, long long>, Pixel> text;
    char identity = 0;  // its address is the context
};

struct Timer {
    unsigned long due;
    unsigned long order;  // arming order breaks ties
    void (*handler)(int);
    int value;
};

struct State {
    std::map<int, Window> windows;
    int current = 0;
    int nextWindow = 1;
    int initWidth = 300;
    int initHeight = 300;
    int initX = -1;
    int initY = -1;
    unsigned displayMode = 0;
    std::vector<std::string> initArgs;
    std::vector<Call> calls;
    std::vector<Timer> timers;
    unsigned long now = 0;  // virtual milliseconds
    unsigned long armed = 0;
    // Requests that a real X server would refuse or misread (sizes below 1,
    // positions outside 16 bits).
    std::vector<std::string> errors;
    // What freeglut only warns about on stderr (a window id it does not know).
    std::vector<std::string> warnings;
    // Modifier keys of the input event being delivered; freeglut knows them
    // only inside a mouse or keyboard handler.
    int modifiers = 0;
    bool inInputHandler = false;
    // As after glutInit; a test clears it to act before. freeglut exits on
    // most calls before glutInit, and answers GLUT_INIT_STATE.
    bool initialised = true;
    // The last glColor3f: a raster position takes it, and the bitmap
    // characters drawn there are in it.
    std::array<double, 3> colour{1.0, 1.0, 1.0};
    // Windows glutDestroyWindow was called on this turn, in order: freeglut
    // destroys them at the end of the loop's turn. Naming a window twice, or
    // a window after an ancestor, frees it twice there.
    std::vector<int> closing;
    // The GLX extensions the current context's screen offers, as
    // glXQueryExtensionsString answers; none by default.
    std::string glxExtensions;
    // What glGetString answers: by default a GL without framebuffer
    // objects, which draws text with glBitmap.
    std::string glVersion = "2.1";
    std::string glExtensions;
    std::map<int, Context> contexts;  // by window
    // glutSetKeyRepeat: GLUT_KEY_REPEAT_OFF drops the auto-repeats of every
    // window.
    int keyRepeat = 1;  // GLUT_KEY_REPEAT_ON
    // glutIdleFunc's, which advance() runs at the end of each turn with
    // whatever window is current.
    void (*idle)() = nullptr;
};

State& state();

// Forgets every window, call, timer and error, and starts the clock at 0.
void reset();

Window& window(int id);
// The current window's context; a window without one yet gets it.
Context& context();
// GL as it would offer framebuffer objects, for text from a texture.
void offerFramebuffers();

// Calls whose name is given, in order.
std::vector<Call> calls(const std::string& name);
// Names of all calls in order, for checking sequences.
std::vector<std::string> callNames();
void clearCalls();

// Records something a test's own function did, so that its place among the
// GLUT and GL calls can be checked.
void note(const std::string& name, std::vector<double> args = {});

void clearRedisplays();

// Events as GLUT delivers them: the window made current, then its handler,
// after which whatever window is current stays so; only a display handler's
// caller gets its current window back, as freeglut's redraw gives it.
void deliverDisplay(int id);
void deliverReshape(int id, int width, int height);
void deliverMouse(int id, int button, int state, int x, int y);
void deliverMotion(int id, int x, int y);
void deliverPassive(int id, int x, int y);
// A special key (GLUT_KEY_*) with the pointer at (x, y) in that window.
void deliverSpecial(int id, int key, int x, int y, int modifiers = 0);
// Its release, as freeglut sends it; on X11 an auto-repeat is a release
// followed at once by a press.
void deliverSpecialUp(int id, int key, int x, int y, int modifiers = 0);
// An ASCII key with the pointer at (x, y) in that window.
void deliverKeyboard(int id, unsigned char key, int x, int y, int modifiers = 0);
// One auto-repeat of a held key, as freeglut delivers it to the window:
// a release and at once a press, or nothing where the window ignores key
// repeats or glutSetKeyRepeat turned them off.
void deliverSpecialRepeat(int id, int key, int x, int y, int modifiers = 0);
void deliverKeyboardRepeat(int id, unsigned char key, int x, int y, int modifiers = 0);
// The window shown, covered or uncovered (GLUT_FULLY_RETAINED and the rest).
void deliverWindowStatus(int id, int state);
// Its release.
void deliverKeyboardUp(int id, unsigned char key, int x, int y, int modifiers = 0);
// The pointer entering (GLUT_ENTERED) or leaving (GLUT_LEFT) the window.
void deliverEntry(int id, int state);
// A mouse button event with modifier keys held (GLUT_ACTIVE_*).
void deliverMouseWith(int id, int modifiers, int button, int state, int x, int y);

// Whether freeglut still knows the window (also while it waits to be
// destroyed at the end of the turn).
bool exists(int id);
// Whether glutDestroyWindow was called on it this turn.
bool closing(int id);

// The end of the event loop's turn: the windows glutDestroyWindow named go,
// children first, each told with itself current. One already freed by an
// earlier one in the list is a double free, kept in errors.
void endTurn();

// Runs the clock forward turn by turn, as GLUT's loop does: each turn fires
// the timers due when it began (and those armed meanwhile that are due then
// too) in order, with whatever window is current, then ends, and the idle
// function, if any, runs. The first turn
// is the one the events delivered so far belong to.
void advance(unsigned long ms);
// Pending timers.
std::size_t pendingTimers();

// The timer that fires next (earliest due, then arming order), or null.
const Timer* nextTimer();
// Fires that one timer alone if it is due by `limit` (virtual ms), moving the
// clock to its due time (ending the turn first if that moves it); false if
// none is. Lets a caller check each firing.
bool fireNext(unsigned long limit);

}  // namespace fake

#endif
