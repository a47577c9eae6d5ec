// SPDX-License-Identifier: MIT
#include "fake_glut.h"

#include <GL/glu.h>
#include <GL/glut.h>
// After glut.h, which defines what it needs.
#include <GL/freeglut_ext.h>
#include <GL/glx.h>

#include <algorithm>
#include <utility>

namespace fake {
namespace {

State theState;

void record(const char* name, std::vector<double> args = {}) {
    theState.calls.push_back(Call{name, theState.current, std::move(args)});
}

Window* currentWindow() {
    auto it = theState.windows.find(theState.current);
    return it == theState.windows.end() ? nullptr : &it->second;
}

// freeglut ends the process when a call needs a current window and there is none.
bool needsWindow(const char* what) {
    if (currentWindow() != nullptr) return true;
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
    if (theState.current != 0 && theState.windows.count(theState.current) == 0)
        theState.current = 0;
}

// freeglut ends the process on most calls made before glutInit.
bool initialised(const char* what) {
    if (theState.initialised) return true;
    theState.errors.push_back(std::string(what) + ": before glutInit");
    return false;
}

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

void reset() { theState = State{}; }

Window& window(int id) { return theState.windows.at(id); }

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
    theState.current = id;
    if (auto* handler = window(id).display) handler();
}

void deliverReshape(int id, int width, int height) {
    theState.current = id;
    Window& w = window(id);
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
    if (auto* h = window(id).*handler) h(args...);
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

void deliverWindowStatus(int id, int state) {
    theState.current = id;
    if (auto* handler = window(id).status) handler(state);
}

void deliverKeyboardUp(int id, unsigned char key, int x, int y, int modifiers) {
    deliverInput(id, modifiers, &Window::keyboardUp, key, x, y);
}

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

// GLUT

// GLUT declares the count writable.
void glutInit(int* pargc, char** argv) {  // NOLINT(readability-non-const-parameter)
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
    const int id = fake::newWindow(0, title, s.initX, s.initY, s.initWidth, s.initHeight);
    record("glutCreateWindow", {double(id)});
    return id;
}

int glutCreateSubWindow(int parent, int x, int y, int width, int height) {
    if (!fake::initialised("glutCreateSubWindow")) return 0;
    // freeglut returns 0 for a parent it does not know, creating nothing.
    if (!fake::exists(parent)) {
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
        fake::checkGeometry("glutPositionWindow", x, y, w->width, w->height);
        w->x = x;
        w->y = y;
    }
}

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
    if (query != GLUT_INIT_STATE && query != GLUT_ELAPSED_TIME && !fake::initialised("glutGet"))
        return 0;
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
    if (auto* w = fake::currentWindow()) w->redisplays++;
}

void glutSwapBuffers() {
    record("glutSwapBuffers");
    fake::needsWindow("glutSwapBuffers");
}

void glutMainLoop() { record("glutMainLoop"); }

void glutTimerFunc(unsigned int ms, void (*handler)(int), int value) {
    auto& s = fake::theState;
    record("glutTimerFunc", {double(ms), double(value)});
    s.timers.push_back(fake::Timer{s.now + ms, s.armed++, handler, value});
}

void glutDisplayFunc(void (*handler)()) {
    record("glutDisplayFunc");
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

void glutBitmapCharacter(void* font, int character) {
    const double which = font == GLUT_BITMAP_8_BY_13 ? 13.0 : 0.0;
    record("glutBitmapCharacter", {which, double(character)});
}

void glutPassiveMotionFunc(void (*handler)(int, int)) {
    record("glutPassiveMotionFunc");
    if (auto* w = fake::currentWindow()) w->passive = handler;
}

// GL

void glClear(GLbitfield mask) { record("glClear", {double(mask)}); }
void glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a) {
    record("glClearColor", {r, g, b, a});
}
void glColor3f(GLfloat r, GLfloat g, GLfloat b) {
    fake::theState.colour = {r, g, b};
    record("glColor3f", {r, g, b});
}
void glBegin(GLenum mode) { record("glBegin", {double(mode)}); }
void glEnd() { record("glEnd"); }
void glVertex2f(GLfloat x, GLfloat y) { record("glVertex2f", {x, y}); }
void glCopyPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum type) {
    record("glCopyPixels", {double(x), double(y), double(width), double(height), double(type)});
}

// The raster position takes the current colour with it, as in GL.
void glRasterPos2i(GLint x, GLint y) {
    const auto& c = fake::theState.colour;
    record("glRasterPos2i", {double(x), double(y), c[0], c[1], c[2]});
}
void glRectf(GLfloat x1, GLfloat y1, GLfloat x2, GLfloat y2) {
    record("glRectf", {x1, y1, x2, y2});
}
void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    record("glViewport", {double(x), double(y), double(width), double(height)});
}
void glScissor(GLint x, GLint y, GLsizei width, GLsizei height) {
    record("glScissor", {double(x), double(y), double(width), double(height)});
}
void glMatrixMode(GLenum mode) { record("glMatrixMode", {double(mode)}); }
void glLoadIdentity() { record("glLoadIdentity"); }
void glPushMatrix() { record("glPushMatrix"); }
void glPopMatrix() { record("glPopMatrix"); }
void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
    record("glRotatef", {angle, x, y, z});
}
void glTranslatef(GLfloat x, GLfloat y, GLfloat z) { record("glTranslatef", {x, y, z}); }
void glScalef(GLfloat x, GLfloat y, GLfloat z) { record("glScalef", {x, y, z}); }
void glBitmap(GLsizei width, GLsizei height, GLfloat xorig, GLfloat yorig, GLfloat xmove,
              GLfloat ymove, const GLubyte* /*bitmap*/) {
    record("glBitmap", {double(width), double(height), xorig, yorig, xmove, ymove});
}
void glDisable(GLenum cap) { record("glDisable", {double(cap)}); }
void glEnable(GLenum cap) { record("glEnable", {double(cap)}); }

// GLU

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
GLXContext glXGetCurrentContext() {
    return fake::theState.current != 0 ? reinterpret_cast<GLXContext>(&theDisplay) : nullptr;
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
