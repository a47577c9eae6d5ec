// SPDX-License-Identifier: MIT
#include "fake_glut.h"

// The framebuffer object functions are declared only with this.
#define GL_GLEXT_PROTOTYPES 1

#include <GL/glu.h>
#include <GL/glut.h>
// After glut.h, which defines what it needs.
#include <GL/freeglut_ext.h>
#include <GL/glext.h>
#include <GL/glx.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace fake {
namespace {

// Stands in for GLUT, GL and GLU by routing the calls through this one object. The API functions
// at the bottom log themselves with record() and change the windows, the current window or the
// timers kept here. The deliver functions go the other way: they make a window current and run the
// handler stored in it. advance() and fireNext() do the same for timers by moving a clock that
// nothing else here moves. As the state is shared by the whole process, reset() has to separate
// one test from the next.
State theState;

// Stamps the entry with the window current at this moment, so the order inside a caller matters:
// glutSetWindow() records first and shows the window being left, glutCreateWindow() records last
// and shows the new one.
void record(const char* name, std::vector<double> args = {}) {
    theState.calls.push_back(Call{name, theState.current, std::move(args)});
}

// Null when the current id is 0 or unknown. The pointer goes into a std::map node, so adding or
// erasing other windows leaves it valid.
Window* currentWindow() {
    auto it = theState.windows.find(theState.current);
    return it == theState.windows.end() ? nullptr : &it->second;
}

// freeglut ends the process when a call needs a current window and there is none.
bool needsWindow(const char* what) {
    if (currentWindow() != nullptr) return true;
    // The process goes on here: the misuse becomes an entry in errors, and the false result tells
    // the caller to skip its effect.
    theState.errors.push_back(std::string(what) + ": no current window");
    return false;
}

// Children first, then the window itself, each told with itself current, as
// freeglut does when it destroys a window.
void destroyTree(int id) {
    std::vector<int> children;
    for (const auto& entry : theState.windows)
        if (entry.second.parent == id) children.push_back(entry.first);
    for (int child : children) destroyTree(child);
    const int current = theState.current;
    theState.current = id;
    if (auto* notice = theState.windows.at(id).close) notice();
    theState.current = current == id ? 0 : current;
    theState.windows.erase(id);
    theState.contexts.erase(id);
    if (theState.current != 0 && theState.windows.count(theState.current) == 0)
        theState.current = 0;
}

// freeglut ends the process on most calls made before glutInit.
bool initialised(const char* what) {
    if (theState.initialised) return true;
    theState.errors.push_back(std::string(what) + ": before glutInit");
    return false;
}

// Only reports: callers apply the geometry whatever is found. Size and position are tested apart,
// so width 0 at x 40000 adds two errors, while 0x0 at a valid position adds one.
void checkGeometry(const char* what, int x, int y, int width, int height) {
    if (width < 1 || height < 1 || width > 65535 || height > 65535)
        theState.errors.push_back(std::string(what) + ": size " + std::to_string(width) + "x" +
                                  std::to_string(height));
    if (x < -32768 || x > 32767 || y < -32768 || y > 32767)
        theState.errors.push_back(std::string(what) + ": position " + std::to_string(x) + "," +
                                  std::to_string(y));
}

int newWindow(int parent, const std::string& title, int x, int y, int width, int height) {
    Window w;
    // Ids rise from 1 and are not reused before reset(), so a destroyed window's id stays unknown
    // and 0 is free to mean no window.
    w.id = theState.nextWindow++;
    w.parent = parent;
    w.title = title;
    w.x = x;
    w.y = y;
    w.width = width;
    w.height = height;
    theState.windows[w.id] = w;
    theState.current = w.id;
    return w.id;
}

}  // namespace

State& state() { return theState; }

Context& context() { return theState.contexts[theState.current]; }

bool glyphBit(int code, int column, int row) {
    if ((column == 0 || column == 7) && row == (code % 14)) return true;
    if ((row == 0 || row == 13) && column == (code % 8)) return true;
    return (code * 7 + column * 3 + row * 5) % 4 == 0;
}

void offerFramebuffers() { theState.glVersion = "4.5 (Compatibility Profile)"; }

// Assigns into the same object, so a reference from state() stays valid, while pointers and
// references to windows, calls or timers do not. Ids start again at 1.
void reset() { theState = State{}; }

// Throws std::out_of_range for an unknown id. The deliver functions set the current window before
// they get here, so after such a throw it holds the bad id.
Window& window(int id) { return theState.windows.at(id); }

// Returns copies, which outlive a later clearCalls().
std::vector<Call> calls(const std::string& name) {
    std::vector<Call> out;
    for (const Call& c : theState.calls)
        if (c.name == name) out.push_back(c);
    return out;
}

std::vector<std::string> callNames() {
    std::vector<std::string> out;
    for (const Call& c : theState.calls) out.push_back(c.name);
    return out;
}

void clearCalls() { theState.calls.clear(); }

void note(const std::string& name, std::vector<double> args) {
    theState.calls.push_back(Call{name, theState.current, std::move(args)});
}

// Resets the counters alone; the glutPostRedisplay entries in the call list stay.
void clearRedisplays() {
    for (auto& entry : theState.windows) entry.second.redisplays = 0;
}

bool exists(int id) { return theState.windows.count(id) != 0; }

bool closing(int id) {
    return std::find(theState.closing.begin(), theState.closing.end(), id) !=
           theState.closing.end();
}

void endTurn() {
    // Destroying may name more windows; freeglut takes them in the same loop.
    for (std::size_t i = 0; i < theState.closing.size(); i++) {
        const int id = theState.closing[i];
        if (!exists(id)) {
            theState.errors.push_back("glutDestroyWindow: window " + std::to_string(id) +
                                      " freed twice at the end of the turn");
            continue;
        }
        destroyTree(id);
    }
    theState.closing.clear();
}

void deliverDisplay(int id) {
    const int before = theState.current;
    theState.current = id;
    if (auto* handler = window(id).display) handler();
    if (exists(before)) theState.current = before;
}

void deliverReshape(int id, int width, int height) {
    theState.current = id;
    Window& w = window(id);
    // The size is stored before the handler runs, so glutGet(GLUT_WINDOW_WIDTH) inside it already
    // answers with the new width.
    w.width = width;
    w.height = height;
    if (w.reshape) w.reshape(width, height);
}

void deliverMouse(int id, int button, int state, int x, int y) {
    deliverMouseWith(id, 0, button, state, x, y);
}

namespace {

// An input event: its window current and, as freeglut keeps them only
// meanwhile, its modifiers known while the handler runs.
template <class Handler, class... Args>
void deliverInput(int id, int modifiers, Handler Window::*handler, Args... args) {
    theState.current = id;
    theState.modifiers = modifiers;
    theState.inInputHandler = true;
    // The member pointer picks which handler of the window to run, and a null one is skipped.
    if (auto* h = window(id).*handler) h(args...);
    // The modifiers keep their last value; it is this flag that stops glutGetModifiers() from
    // handing them out later.
    theState.inInputHandler = false;
}

}  // namespace

void deliverMouseWith(int id, int modifiers, int button, int state, int x, int y) {
    deliverInput(id, modifiers, &Window::mouse, button, state, x, y);
}

void deliverSpecial(int id, int key, int x, int y, int modifiers) {
    deliverInput(id, modifiers, &Window::special, key, x, y);
}

void deliverSpecialUp(int id, int key, int x, int y, int modifiers) {
    deliverInput(id, modifiers, &Window::specialUp, key, x, y);
}

void deliverKeyboard(int id, unsigned char key, int x, int y, int modifiers) {
    deliverInput(id, modifiers, &Window::keyboard, key, x, y);
}

namespace {

bool dropsRepeats(int id) {
    return theState.keyRepeat == GLUT_KEY_REPEAT_OFF || window(id).ignoreKeyRepeat;
}

}  // namespace

void deliverSpecialRepeat(int id, int key, int x, int y, int modifiers) {
    if (dropsRepeats(id)) return;
    deliverSpecialUp(id, key, x, y, modifiers);
    if (exists(id)) deliverSpecial(id, key, x, y, modifiers);
}

void deliverKeyboardRepeat(int id, unsigned char key, int x, int y, int modifiers) {
    if (dropsRepeats(id)) return;
    deliverKeyboardUp(id, key, x, y, modifiers);
    if (exists(id)) deliverKeyboard(id, key, x, y, modifiers);
}

void deliverWindowStatus(int id, int state) {
    theState.current = id;
    if (auto* handler = window(id).status) handler(state);
}

void deliverKeyboardUp(int id, unsigned char key, int x, int y, int modifiers) {
    deliverInput(id, modifiers, &Window::keyboardUp, key, x, y);
}

// Entry, motion and passive events do not go through deliverInput(), so glutGetModifiers() called
// from their handlers warns and returns 0.
void deliverEntry(int id, int state) {
    theState.current = id;
    if (auto* handler = window(id).entry) handler(state);
}

void deliverMotion(int id, int x, int y) {
    theState.current = id;
    if (auto* handler = window(id).motion) handler(x, y);
}

void deliverPassive(int id, int x, int y) {
    theState.current = id;
    if (auto* handler = window(id).passive) handler(x, y);
}

namespace {

bool firesFirst(const Timer& a, const Timer& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
}

}  // namespace

void advance(unsigned long ms) {
    const unsigned long end = theState.now + ms;
    for (;;) {
        // One turn: what is due when it begins, then its end.
        const unsigned long check = theState.now;
        for (;;) {
            auto next =
                std::min_element(theState.timers.begin(), theState.timers.end(), firesFirst);
            if (next == theState.timers.end() || next->due > check) break;
            const Timer timer = *next;
            theState.timers.erase(next);
            timer.handler(timer.value);
        }
        endTurn();
        if (theState.idle != nullptr) theState.idle();
        auto next = std::min_element(theState.timers.begin(), theState.timers.end(), firesFirst);
        if (next == theState.timers.end() || next->due > end) break;
        theState.now = next->due;
    }
    theState.now = end;
}

std::size_t pendingTimers() { return theState.timers.size(); }

const Timer* nextTimer() {
    auto next = std::min_element(theState.timers.begin(), theState.timers.end(), firesFirst);
    return next == theState.timers.end() ? nullptr : &*next;
}

bool fireNext(unsigned long limit) {
    const Timer* next = nextTimer();
    if (next == nullptr || next->due > limit) return false;
    const Timer timer = *next;
    theState.timers.erase(theState.timers.begin() + (next - theState.timers.data()));
    // A timer not yet due now fires in a later turn.
    if (timer.due > theState.now) {
        endTurn();
        theState.now = timer.due;
    }
    timer.handler(timer.value);
    return true;
}

}  // namespace fake

using fake::record;

// Textures and framebuffer objects, as far as text needs them.

namespace {

// The primitive being given, and its vertices with their texture coordinates.
GLenum primitive = 0;
bool inPrimitive = false;
std::array<double, 2> texCoord{0, 0};
struct TexturedVertex {
    double x, y, s, t;
};
std::vector<TexturedVertex> quad;

fake::Texture* boundTexture() {
    fake::Context& c = fake::context();
    auto it = c.textures.find(c.texture);
    return it == c.textures.end() ? nullptr : &it->second;
}

// Where a framebuffer object is bound, the texture drawn into.
fake::Texture* drawnTexture() {
    fake::Context& c = fake::context();
    if (c.framebuffer == 0) return nullptr;
    auto attached = c.framebuffers.find(c.framebuffer);
    if (attached == c.framebuffers.end()) return nullptr;
    auto it = c.textures.find(attached->second);
    return it == c.textures.end() ? nullptr : &it->second;
}

int byteOf(double shade) {
    return static_cast<int>(std::lround(std::clamp(shade, 0.0, 1.0) * 255));
}

// A pixel lit in what is bound: the texture of a framebuffer object, or the
// window's text.
void light(long long x, long long y, const fake::Pixel& p) {
    if (fake::Texture* t = drawnTexture()) {
        if (x >= 0 && y >= 0 && x < t->width && y < t->height)
            t->texels[static_cast<std::size_t>(y * t->width + x)] = p;
        return;
    }
    fake::context().text[{x, y}] = p;
}

// A textured rectangle of whole pixels mapped texel for texel, drawn with
// the alpha test, lights the pixels whose texels are opaque; anything else
// would not show glyphs pixel for pixel, and is an error.
void showQuad(const fake::Texture& texture) {
    double x0 = quad[0].x, y0 = quad[0].y, x1 = x0, y1 = y0;
    const double s0 = quad[0].s * texture.width - quad[0].x;
    const double t0 = quad[0].t * texture.height - quad[0].y;
    for (const TexturedVertex& v : quad) {
        x0 = std::min(x0, v.x);
        y0 = std::min(y0, v.y);
        x1 = std::max(x1, v.x);
        y1 = std::max(y1, v.y);
        const double ds = v.s * texture.width - v.x - s0;
        const double dt = v.t * texture.height - v.y - t0;
        if (std::abs(ds) > 1e-3 || std::abs(dt) > 1e-3 || v.x != std::floor(v.x) ||
            v.y != std::floor(v.y))
            fake::state().errors.push_back("a textured rectangle not texel for pixel");
    }
    const fake::Context& c = fake::context();
    const bool tested = c.enabled.count(GL_ALPHA_TEST) != 0 && c.enabled.at(GL_ALPHA_TEST);
    for (double y = y0; y < y1; y++) {
        for (double x = x0; x < x1; x++) {
            const auto s = static_cast<long long>(std::lround(x + s0));
            const auto t = static_cast<long long>(std::lround(y + t0));
            if (s < 0 || t < 0 || s >= texture.width || t >= texture.height) {
                fake::state().errors.push_back("a textured rectangle beyond its texture");
                return;
            }
            const fake::Pixel& texel =
                texture.texels[static_cast<std::size_t>(t * texture.width + s)];
            if (tested && texel[3] <= 127) continue;
            light(static_cast<long long>(x), static_cast<long long>(y), texel);
        }
    }
}

void addVertex(double x, double y) {
    if (!inPrimitive || primitive != GL_QUADS) return;
    fake::Context& c = fake::context();
    if (!c.enabled[GL_TEXTURE_2D]) return;
    quad.push_back(TexturedVertex{x, y, texCoord[0], texCoord[1]});
    if (quad.size() < 4) return;
    if (c.envMode != GL_REPLACE) fake::state().errors.push_back("textured text not GL_REPLACE");
    if (const fake::Texture* t = boundTexture()) showQuad(*t);
    quad.clear();
}

}  // namespace

// GLUT

// GLUT declares the count writable.
void glutInit(int* pargc, char** argv) {  // NOLINT(readability-non-const-parameter)
    // Copies all arguments, the program name included, and leaves the caller's count and array
    // untouched.
    fake::theState.initArgs.assign(argv, argv + *pargc);
    fake::theState.initialised = true;
    record("glutInit", {static_cast<double>(*pargc)});
}

void glutInitDisplayMode(unsigned int mode) {
    fake::theState.displayMode = mode;
    record("glutInitDisplayMode", {static_cast<double>(mode)});
}

void glutInitWindowSize(int width, int height) {
    fake::theState.initWidth = width;
    fake::theState.initHeight = height;
    record("glutInitWindowSize", {double(width), double(height)});
}

void glutInitWindowPosition(int x, int y) {
    fake::theState.initX = x;
    fake::theState.initY = y;
    record("glutInitWindowPosition", {double(x), double(y)});
}

int glutCreateWindow(const char* title) {
    auto& s = fake::theState;
    // Parent 0 makes it top-level. Size and position come from the last glutInitWindowSize() and
    // glutInitWindowPosition(), and are not checked here.
    const int id = fake::newWindow(0, title, s.initX, s.initY, s.initWidth, s.initHeight);
    record("glutCreateWindow", {double(id)});
    return id;
}

int glutCreateSubWindow(int parent, int x, int y, int width, int height) {
    // Returns before recording, so a call made too early shows up in errors but not in the call
    // list.
    if (!fake::initialised("glutCreateSubWindow")) return 0;
    // freeglut returns 0 for a parent it does not know, creating nothing.
    if (!fake::exists(parent)) {
        // The last argument is the id returned, here 0, so both outcomes record six arguments.
        record("glutCreateSubWindow",
               {double(parent), double(x), double(y), double(width), double(height), 0.0});
        return 0;
    }
    fake::checkGeometry("glutCreateSubWindow", x, y, width, height);
    const int id = fake::newWindow(parent, "", x, y, width, height);
    record("glutCreateSubWindow",
           {double(parent), double(x), double(y), double(width), double(height), double(id)});
    return id;
}

void glutSetWindow(int id) {
    record("glutSetWindow", {double(id)});
    if (!fake::initialised("glutSetWindow")) return;
    // freeglut warns and leaves the current window as it was.
    if (!fake::exists(id)) {
        fake::theState.warnings.push_back("glutSetWindow(): window ID " + std::to_string(id) +
                                          " not found!");
        return;
    }
    fake::theState.current = id;
}

// freeglut only lists the window for the end of the turn, leaves no window
// current if it was, and clears its handlers but the close notice.
void glutDestroyWindow(int id) {
    record("glutDestroyWindow", {double(id)});
    if (!fake::exists(id)) {
        fake::theState.errors.push_back("glutDestroyWindow: no window " + std::to_string(id));
        return;
    }
    auto& s = fake::theState;
    s.closing.push_back(id);
    if (s.current == id) s.current = 0;
    fake::Window& w = fake::window(id);
    void (*close)() = w.close;
    fake::Window cleared;
    cleared.id = w.id;
    cleared.parent = w.parent;
    cleared.title = w.title;
    cleared.x = w.x;
    cleared.y = w.y;
    cleared.width = w.width;
    cleared.height = w.height;
    cleared.close = close;
    w = cleared;
}

int glutGetModifiers() {
    record("glutGetModifiers");
    if (!fake::theState.inInputHandler) {
        fake::theState.warnings.push_back("glutGetModifiers() called outside an input callback");
        return 0;
    }
    return fake::theState.modifiers;
}

int glutGetWindow() {
    record("glutGetWindow");
    if (!fake::initialised("glutGetWindow")) return 0;
    return fake::theState.current;
}

void glutPositionWindow(int x, int y) {
    record("glutPositionWindow", {double(x), double(y)});
    if (!fake::needsWindow("glutPositionWindow")) return;
    if (auto* w = fake::currentWindow()) {
        // Tests the new position together with the size the window already has, and the position
        // is stored even when it is reported.
        fake::checkGeometry("glutPositionWindow", x, y, w->width, w->height);
        w->x = x;
        w->y = y;
    }
}

// Stores the size without running the reshape handler; deliverReshape() does that.
void glutReshapeWindow(int width, int height) {
    record("glutReshapeWindow", {double(width), double(height)});
    if (!fake::needsWindow("glutReshapeWindow")) return;
    if (auto* w = fake::currentWindow()) {
        fake::checkGeometry("glutReshapeWindow", w->x, w->y, width, height);
        w->width = width;
        w->height = height;
    }
}

int glutGet(GLenum query) {
    record("glutGet", {double(query)});
    // These two queries are answered even before glutInit; others report an error and give 0.
    if (query != GLUT_INIT_STATE && query != GLUT_ELAPSED_TIME && !fake::initialised("glutGet"))
        return 0;
    // With no current window the size and position queries give 0 and report nothing.
    const auto* w = fake::currentWindow();
    switch (query) {
        case GLUT_WINDOW_WIDTH:
            return w ? w->width : 0;
        case GLUT_WINDOW_HEIGHT:
            return w ? w->height : 0;
        case GLUT_WINDOW_X:
            return w ? w->x : 0;
        case GLUT_WINDOW_Y:
            return w ? w->y : 0;
        case GLUT_ELAPSED_TIME:
            return static_cast<int>(fake::theState.now);
        case GLUT_INIT_STATE:
            return fake::theState.initialised ? 1 : 0;
        default:
            return 0;
    }
}

void glutPostRedisplay() {
    record("glutPostRedisplay");
    if (!fake::needsWindow("glutPostRedisplay")) return;
    // Counts requests without merging them, so three calls give 3, and runs no display handler.
    if (auto* w = fake::currentWindow()) w->redisplays++;
}

void glutSwapBuffers() {
    record("glutSwapBuffers");
    fake::needsWindow("glutSwapBuffers");
}

// Returns at once, unlike the real loop, so the caller's next statements run and events come from
// the deliver functions.
void glutMainLoop() { record("glutMainLoop"); }

void glutTimerFunc(unsigned int ms, void (*handler)(int), int value) {
    auto& s = fake::theState;
    record("glutTimerFunc", {double(ms), double(value)});
    // Due counts from the virtual clock: 20 ms armed at 100 is due at 120. The rising order number
    // makes timers with equal due times fire as armed.
    s.timers.push_back(fake::Timer{s.now + ms, s.armed++, handler, value});
}

void glutIdleFunc(void (*handler)()) {
    record("glutIdleFunc");
    fake::theState.idle = handler;
}

void glutIgnoreKeyRepeat(int ignore) {
    record("glutIgnoreKeyRepeat", {double(ignore)});
    if (!fake::needsWindow("glutIgnoreKeyRepeat")) return;
    fake::currentWindow()->ignoreKeyRepeat = ignore != 0;
}

void glutSetKeyRepeat(int repeatMode) {
    record("glutSetKeyRepeat", {double(repeatMode)});
    fake::theState.keyRepeat =
        repeatMode == GLUT_KEY_REPEAT_OFF ? GLUT_KEY_REPEAT_OFF : GLUT_KEY_REPEAT_ON;
}

// The current window's glutIgnoreKeyRepeat, and glutSetKeyRepeat's mode.
int glutDeviceGet(GLenum query) {
    record("glutDeviceGet", {double(query)});
    switch (query) {
        case GLUT_DEVICE_IGNORE_KEY_REPEAT: {
            const auto* w = fake::currentWindow();
            return w != nullptr && w->ignoreKeyRepeat ? 1 : 0;
        }
        case GLUT_DEVICE_KEY_REPEAT:
            return fake::theState.keyRepeat;
        default:
            return 0;
    }
}

void glutDisplayFunc(void (*handler)()) {
    record("glutDisplayFunc");
    // Goes to whichever window is current, and a null handler removes the old one. With no window
    // the handler is dropped without an error, as in the other registration functions below.
    if (auto* w = fake::currentWindow()) w->display = handler;
}

void glutReshapeFunc(void (*handler)(int, int)) {
    record("glutReshapeFunc");
    if (auto* w = fake::currentWindow()) w->reshape = handler;
}

void glutMouseFunc(void (*handler)(int, int, int, int)) {
    record("glutMouseFunc");
    if (auto* w = fake::currentWindow()) w->mouse = handler;
}

void glutMotionFunc(void (*handler)(int, int)) {
    record("glutMotionFunc");
    if (auto* w = fake::currentWindow()) w->motion = handler;
}

void glutSpecialFunc(void (*handler)(int, int, int)) {
    record("glutSpecialFunc");
    if (auto* w = fake::currentWindow()) w->special = handler;
}

void glutSpecialUpFunc(void (*handler)(int, int, int)) {
    record("glutSpecialUpFunc");
    if (auto* w = fake::currentWindow()) w->specialUp = handler;
}

void glutKeyboardFunc(void (*handler)(unsigned char, int, int)) {
    record("glutKeyboardFunc");
    if (auto* w = fake::currentWindow()) w->keyboard = handler;
}

void glutWindowStatusFunc(void (*handler)(int)) {
    record("glutWindowStatusFunc");
    if (auto* w = fake::currentWindow()) w->status = handler;
}

void glutKeyboardUpFunc(void (*handler)(unsigned char, int, int)) {
    record("glutKeyboardUpFunc");
    if (auto* w = fake::currentWindow()) w->keyboardUp = handler;
}

void glutEntryFunc(void (*handler)(int)) {
    record("glutEntryFunc");
    if (auto* w = fake::currentWindow()) w->entry = handler;
}

void glutCloseFunc(void (*handler)()) {
    record("glutCloseFunc");
    if (auto* w = fake::currentWindow()) w->close = handler;
}

// freeglut names its fonts by the address of these.
void* glutBitmap8By13 = nullptr;

// Drawn into the texture of a bound framebuffer object, it is kept there
// with its colour; the raster position moves on 8 pixels.
void glutBitmapCharacter(void* font, int character) {
    const double which = font == GLUT_BITMAP_8_BY_13 ? 13.0 : 0.0;
    record("glutBitmapCharacter", {which, double(character)});
    fake::Context& c = fake::context();
    const auto& colour = fake::theState.colour;
    const fake::Pixel p{byteOf(colour[0]), byteOf(colour[1]), byteOf(colour[2]), 255};
    const auto x = static_cast<long long>(c.raster[0]);
    const auto y = static_cast<long long>(c.raster[1]) - 3;
    for (int row = 0; row < 14; row++)
        for (int column = 0; column < 8; column++)
            if (fake::glyphBit(character, column, row)) light(x + column, y + row, p);
    c.raster[0] += 8;
}

void glutPassiveMotionFunc(void (*handler)(int, int)) {
    record("glutPassiveMotionFunc");
    if (auto* w = fake::currentWindow()) w->passive = handler;
}

// GL

// Clears what is bound: to transparent black, all the toolkit clears a
// framebuffer object to, or the window's text.
void glClear(GLbitfield mask) {
    record("glClear", {double(mask)});
    if (fake::Texture* t = drawnTexture()) {
        std::fill(t->texels.begin(), t->texels.end(), fake::Pixel{0, 0, 0, 0});
        return;
    }
    fake::context().text.clear();
}
void glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a) {
    record("glClearColor", {r, g, b, a});
}
void glColor3f(GLfloat r, GLfloat g, GLfloat b) {
    fake::theState.colour = {r, g, b};
    record("glColor3f", {r, g, b});
}
void glBegin(GLenum mode) {
    record("glBegin", {double(mode)});
    primitive = mode;
    inPrimitive = true;
    quad.clear();
}
void glEnd() {
    record("glEnd");
    inPrimitive = false;
}
// A rectangle on whole pixels lights them in the current colour: the
// toolkit draws only glyphs' pixels so.
void glRecti(GLint x1, GLint y1, GLint x2, GLint y2) {
    record("glRecti", {double(x1), double(y1), double(x2), double(y2)});
    if (inPrimitive) fake::theState.warnings.push_back("glRecti() between glBegin and glEnd");
    const auto& colour = fake::theState.colour;
    const fake::Pixel p{byteOf(colour[0]), byteOf(colour[1]), byteOf(colour[2]), 255};
    for (long long y = std::min(y1, y2); y < std::max(y1, y2); y++)
        for (long long x = std::min(x1, x2); x < std::max(x1, x2); x++) light(x, y, p);
}
// Waits for the drawing so far; GL refuses it between glBegin and glEnd.
void glFinish() {
    record("glFinish");
    if (inPrimitive) fake::theState.warnings.push_back("glFinish() between glBegin and glEnd");
}
void glVertex2f(GLfloat x, GLfloat y) {
    record("glVertex2f", {x, y});
    addVertex(x, y);
}
void glCopyPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum type) {
    record("glCopyPixels", {double(x), double(y), double(width), double(height), double(type)});
}

// The raster position takes the current colour with it, as in GL.
void glRasterPos2i(GLint x, GLint y) {
    const auto& c = fake::theState.colour;
    record("glRasterPos2i", {double(x), double(y), c[0], c[1], c[2]});
    fake::context().raster = {double(x), double(y)};
}
// A rectangle covers the text under it in its colour.
void glRectf(GLfloat x1, GLfloat y1, GLfloat x2, GLfloat y2) {
    record("glRectf", {x1, y1, x2, y2});
    const auto& colour = fake::theState.colour;
    const fake::Pixel p{byteOf(colour[0]), byteOf(colour[1]), byteOf(colour[2]), 255};
    for (auto& [at, pixel] : fake::context().text) {
        const double x = static_cast<double>(at.first) + 0.5;
        const double y = static_cast<double>(at.second) + 0.5;
        if (x > std::min(x1, x2) && x < std::max(x1, x2) && y > std::min(y1, y2) &&
            y < std::max(y1, y2))
            pixel = p;
    }
}
void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    record("glViewport", {double(x), double(y), double(width), double(height)});
}
void glScissor(GLint x, GLint y, GLsizei width, GLsizei height) {
    record("glScissor", {double(x), double(y), double(width), double(height)});
}
void glMatrixMode(GLenum mode) { record("glMatrixMode", {double(mode)}); }
void glLoadIdentity() { record("glLoadIdentity"); }
void glPushMatrix() {
    record("glPushMatrix");
    fake::context().matrixDepth++;
}
void glPopMatrix() {
    record("glPopMatrix");
    fake::context().matrixDepth--;
}
void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
    record("glRotatef", {angle, x, y, z});
}
void glTranslatef(GLfloat x, GLfloat y, GLfloat z) { record("glTranslatef", {x, y, z}); }
void glScalef(GLfloat x, GLfloat y, GLfloat z) { record("glScalef", {x, y, z}); }
void glBitmap(GLsizei width, GLsizei height, GLfloat xorig, GLfloat yorig, GLfloat xmove,
              GLfloat ymove, const GLubyte* /*bitmap*/) {
    record("glBitmap", {double(width), double(height), xorig, yorig, xmove, ymove});
    auto& raster = fake::context().raster;
    raster[0] += xmove;
    raster[1] += ymove;
}
void glDisable(GLenum cap) {
    record("glDisable", {double(cap)});
    fake::context().enabled[cap] = false;
}
void glEnable(GLenum cap) {
    record("glEnable", {double(cap)});
    fake::context().enabled[cap] = true;
}

// A query, kept out of the calls: a frame's drawing is checked call by call.
const GLubyte* glGetString(GLenum name) {
    const std::string& answer =
        name == GL_VERSION ? fake::theState.glVersion : fake::theState.glExtensions;
    return reinterpret_cast<const GLubyte*>(answer.c_str());
}

void glGetIntegerv(GLenum name, GLint* value) {
    record("glGetIntegerv", {double(name)});
    const fake::Context& c = fake::context();
    if (name == GL_TEXTURE_BINDING_2D) {
        *value = static_cast<GLint>(c.texture);
    } else if (name == GL_FRAMEBUFFER_BINDING) {
        *value = static_cast<GLint>(c.framebuffer);
    } else {
        *value = 0;
    }
}

void glGenTextures(GLsizei n, GLuint* names) {
    record("glGenTextures", {double(n)});
    fake::Context& c = fake::context();
    for (GLsizei i = 0; i < n; i++) {
        names[i] = c.nextName++;
        c.textures[names[i]];
    }
}

void glDeleteTextures(GLsizei n, const GLuint* names) {
    record("glDeleteTextures", {double(n), n > 0 ? double(names[0]) : 0.0});
    fake::Context& c = fake::context();
    for (GLsizei i = 0; i < n; i++) {
        c.textures.erase(names[i]);
        if (c.texture == names[i]) c.texture = 0;
    }
}

void glBindTexture(GLenum target, GLuint name) {
    record("glBindTexture", {double(target), double(name)});
    fake::Context& c = fake::context();
    // A name never made in this context is a new, empty texture, as GL has it.
    if (name != 0 && c.textures.count(name) == 0) {
        c.textures[name];
        fake::theState.warnings.push_back("glBindTexture: " + std::to_string(name) +
                                          " is no texture of this context");
    }
    c.texture = name;
}

void glTexParameteri(GLenum target, GLenum name, GLint value) {
    record("glTexParameteri", {double(target), double(name), double(value)});
}

void glTexImage2D(GLenum target, GLint level, GLint internal, GLsizei width, GLsizei height,
                  GLint border, GLenum format, GLenum type, const void* pixels) {
    record("glTexImage2D", {double(target), double(level), double(internal), double(width),
                            double(height), double(border), double(format), double(type)});
    if (fake::Texture* t = boundTexture()) {
        t->width = width;
        t->height = height;
        t->texels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                         fake::Pixel{0, 0, 0, 0});
        // RGBA or luminance and alpha bytes, rows packed, as the toolkit
        // gives them.
        const auto* bytes = static_cast<const unsigned char*>(pixels);
        for (std::size_t i = 0; bytes != nullptr && i < t->texels.size(); i++) {
            if (format == GL_LUMINANCE_ALPHA) {
                t->texels[i] = {bytes[2 * i], bytes[2 * i], bytes[2 * i], bytes[2 * i + 1]};
            } else {
                t->texels[i] = {bytes[4 * i], bytes[4 * i + 1], bytes[4 * i + 2], bytes[4 * i + 3]};
            }
        }
    }
}

void glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
                  void* pixels) {
    record("glReadPixels",
           {double(x), double(y), double(width), double(height), double(format), double(type)});
    auto* bytes = static_cast<unsigned char*>(pixels);
    const fake::Texture* t = drawnTexture();
    if (format != GL_RGBA && format != GL_ALPHA) {
        fake::theState.errors.push_back("glReadPixels: a format the stand-in has not");
        return;
    }
    for (GLsizei row = 0; row < height; row++) {
        for (GLsizei col = 0; col < width; col++) {
            fake::Pixel p{0, 0, 0, 0};
            const long long tx = x + col, ty = y + row;
            if (t != nullptr && tx < t->width && ty < t->height)
                p = t->texels[static_cast<std::size_t>(ty * t->width + tx)];
            const auto at = static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                            static_cast<std::size_t>(col);
            if (format == GL_ALPHA) {
                bytes[at] = static_cast<unsigned char>(p[3]);
                continue;
            }
            for (std::size_t k = 0; k < 4; k++)
                bytes[4 * at + k] = static_cast<unsigned char>(p[k]);
        }
    }
}

void glPixelStorei(GLenum name, GLint value) {
    record("glPixelStorei", {double(name), double(value)});
}

void glPushClientAttrib(GLbitfield mask) {
    record("glPushClientAttrib", {double(mask)});
    fake::context().clientAttribs++;
}

void glPopClientAttrib() {
    record("glPopClientAttrib");
    fake::context().clientAttribs--;
}

void glTexEnvi(GLenum target, GLenum name, GLint value) {
    record("glTexEnvi", {double(target), double(name), double(value)});
    if (name == GL_TEXTURE_ENV_MODE) fake::context().envMode = value;
}

void glAlphaFunc(GLenum func, GLclampf ref) { record("glAlphaFunc", {double(func), ref}); }

void glTexCoord2f(GLfloat s, GLfloat t) {
    texCoord = {s, t};
    record("glTexCoord2f", {s, t});
}

// What the toolkit saves: enables, and with the texture bit the binding and
// the texture environment.
void glPushAttrib(GLbitfield mask) {
    record("glPushAttrib", {double(mask)});
    fake::Context& c = fake::context();
    std::vector<int> kept{static_cast<int>(mask), static_cast<int>(c.texture), c.envMode};
    for (const auto& [cap, on] : c.enabled) {
        kept.push_back(static_cast<int>(cap));
        kept.push_back(on ? 1 : 0);
    }
    c.attribs.push_back(kept);
    if (mask & GL_CURRENT_BIT) c.colours.push_back(fake::theState.colour);
}

void glPopAttrib() {
    record("glPopAttrib");
    fake::Context& c = fake::context();
    if (c.attribs.empty()) {
        fake::theState.errors.push_back("glPopAttrib: nothing pushed");
        return;
    }
    const std::vector<int> kept = c.attribs.back();
    c.attribs.pop_back();
    const auto mask = static_cast<GLbitfield>(kept[0]);
    if (mask & GL_CURRENT_BIT) {
        fake::theState.colour = c.colours.back();
        c.colours.pop_back();
    }
    if (mask & GL_TEXTURE_BIT) {
        c.texture = static_cast<unsigned>(kept[1]);
        c.envMode = kept[2];
    }
    if (mask & GL_ENABLE_BIT) {
        c.enabled.clear();
        for (std::size_t i = 3; i + 1 < kept.size(); i += 2)
            c.enabled[static_cast<GLenum>(kept[i])] = kept[i + 1] != 0;
    }
}

void glGenFramebuffers(GLsizei n, GLuint* names) {
    record("glGenFramebuffers", {double(n)});
    fake::Context& c = fake::context();
    for (GLsizei i = 0; i < n; i++) {
        names[i] = c.nextName++;
        c.framebuffers[names[i]] = 0;
    }
}

void glDeleteFramebuffers(GLsizei n, const GLuint* names) {
    record("glDeleteFramebuffers", {double(n)});
    fake::Context& c = fake::context();
    for (GLsizei i = 0; i < n; i++) {
        c.framebuffers.erase(names[i]);
        if (c.framebuffer == names[i]) c.framebuffer = 0;
    }
}

void glBindFramebuffer(GLenum target, GLuint name) {
    record("glBindFramebuffer", {double(target), double(name)});
    fake::context().framebuffer = name;
}

void glFramebufferTexture2D(GLenum target, GLenum attachment, GLenum textarget, GLuint texture,
                            GLint level) {
    record("glFramebufferTexture2D",
           {double(target), double(attachment), double(textarget), double(texture), double(level)});
    fake::Context& c = fake::context();
    if (c.framebuffer != 0) c.framebuffers[c.framebuffer] = texture;
}

GLenum glCheckFramebufferStatus(GLenum target) {
    record("glCheckFramebufferStatus", {double(target)});
    const fake::Texture* t = drawnTexture();
    return t != nullptr && t->width > 0 && t->height > 0 ? GL_FRAMEBUFFER_COMPLETE
                                                         : GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT;
}

// GLU

GLboolean gluCheckExtension(const GLubyte* name, const GLubyte* all) {
    const std::string wanted(reinterpret_cast<const char*>(name));
    std::string list = " " + std::string(reinterpret_cast<const char*>(all)) + " ";
    return list.find(" " + wanted + " ") != std::string::npos ? GL_TRUE : GL_FALSE;
}

void gluOrtho2D(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top) {
    record("gluOrtho2D", {left, right, bottom, top});
}

// GLX, as far as the toolkit asks: the current context's display and
// drawable stand for the current window, and glXCopySubBufferMESA is found
// while the extensions name it.

namespace {

// Only its address is ever used.
char theDisplay;

void copySubBuffer(Display* /*display*/, GLXDrawable drawable, int x, int y, int width,
                   int height) {
    record("glXCopySubBufferMESA",
           {double(drawable), double(x), double(y), double(width), double(height)});
}

}  // namespace

Display* glXGetCurrentDisplay() {
    return fake::theState.current != 0 ? reinterpret_cast<Display*>(&theDisplay) : nullptr;
}
GLXDrawable glXGetCurrentDrawable() { return static_cast<GLXDrawable>(fake::theState.current); }
// Each window's own.
GLXContext glXGetCurrentContext() {
    if (fake::theState.current == 0) return nullptr;
    return reinterpret_cast<GLXContext>(&fake::context().identity);
}
int glXQueryContext(Display* /*display*/, GLXContext /*context*/, int attribute, int* value) {
    if (attribute != GLX_SCREEN) return GLX_BAD_ATTRIBUTE;
    *value = 0;
    return Success;
}
const char* glXQueryExtensionsString(Display* /*display*/, int /*screen*/) {
    return fake::theState.glxExtensions.c_str();
}
__GLXextFuncPtr glXGetProcAddressARB(const GLubyte* name) {
    const std::string wanted(reinterpret_cast<const char*>(name));
    if (wanted != "glXCopySubBufferMESA") return nullptr;
    return reinterpret_cast<__GLXextFuncPtr>(&copySubBuffer);
}
