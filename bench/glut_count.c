/* SPDX-License-Identifier: MIT */
/* LD_PRELOAD shim: counts what a GLUT program does, so that the benchmark
 * can measure the shipped binary as it is.
 *
 * Per window (found with glutGetWindow): frames shown (buffer swaps, and
 * copies of the back buffer with GLX_MESA_copy_sub_buffer, which a window
 * may show its frame with instead) and display callback runs with their wall
 * time, and the moments of the first few frames. For the
 * process: timers set and fired, event-loop wake-ups (freeglut sleeps in
 * select), redisplay requests, the mouse, motion and passive-motion
 * callbacks freeglut ran, and GL context switches.
 * Everything goes to the file named by $BENCH_COUNTERS (see counters.h).
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/select.h>
#include <time.h>
#include <unistd.h>

#include <GL/glx.h>

#include "counters.h"

#define EXPORT __attribute__((visibility("default")))

static struct BenchCounters local_counters;
static struct BenchCounters* counters = &local_counters;

#define BUMP(field, by) __atomic_fetch_add(&(field), (uint64_t)(by), __ATOMIC_RELAXED)
#define STORE(field, v) __atomic_store_n(&(field), (uint64_t)(v), __ATOMIC_RELAXED)

static void* next_symbol(const char* name) {
    void* f = dlsym(RTLD_NEXT, name);
    if (f == NULL) {
        fprintf(stderr, "glut_count: %s not found\n", name);
        abort();
    }
    return f;
}

/* The program may call into GLUT before our constructor has run (it never
 * does in practice, but the lookups cost nothing), so every wrapper looks up
 * what it needs on first use. */
#define REAL(type, name)                                                               \
    static type real = NULL;                                                           \
    if (real == NULL) {                                                                \
        void* found = next_symbol(name);                                               \
        memcpy(&real, &found, sizeof real); /* ISO C has no object-to-function cast */ \
    }

typedef int (*IntFn)(void);
typedef void (*VoidFn)(void);
typedef int (*CreateWindowFn)(const char*);
typedef int (*CreateSubWindowFn)(int, int, int, int, int);
typedef void (*DisplayFuncFn)(void (*)(void));
typedef void (*TimerFuncFn)(unsigned int, void (*)(int), int);
typedef void (*MouseFuncFn)(void (*)(int, int, int, int));
typedef void (*MotionFuncFn)(void (*)(int, int));
typedef Bool (*MakeContextCurrentFn)(Display*, GLXDrawable, GLXDrawable, GLXContext);
typedef int (*SelectFn)(int, fd_set*, fd_set*, fd_set*, struct timeval*);

static int current_window(void) {
    REAL(IntFn, "glutGetWindow");
    return real();
}

static struct BenchWindowCounters* window_counters(int id) {
    return &counters->windows[id > 0 && id < BENCH_MAX_WINDOWS ? id : 0];
}

static uint64_t now_ns(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (uint64_t)ts.tv_sec * 1000000000u + (uint64_t)ts.tv_nsec;
}

__attribute__((constructor)) static void open_counters(void) {
    const char* path = getenv("BENCH_COUNTERS");
    if (path == NULL || *path == '\0') return;
    int fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        perror("glut_count: open");
        return;
    }
    if (ftruncate(fd, (off_t)sizeof(struct BenchCounters)) == 0) {
        void* p =
            mmap(NULL, sizeof(struct BenchCounters), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (p != MAP_FAILED) counters = p;
    }
    close(fd);
    counters->loaded_ns = now_ns();
    counters->version = BENCH_COUNTERS_VERSION;
    __atomic_store_n(&counters->magic, BENCH_COUNTERS_MAGIC, __ATOMIC_RELEASE);
}

/* A frame shown in the current window. */
static void count_frame(void) {
    struct BenchWindowCounters* w = window_counters(current_window());
    /* Stamped once the frame is out of the program's hands. */
    const uint64_t done = __atomic_load_n(&w->swaps, __ATOMIC_RELAXED);
    if (done < BENCH_EARLY_SWAPS) {
        const uint64_t at = now_ns();
        if (done == 0) STORE(w->first_swap_ns, at);
        STORE(w->early_swap_ns[done], at);
    }
    BUMP(w->swaps, 1);
}

EXPORT void glutSwapBuffers(void) {
    REAL(VoidFn, "glutSwapBuffers");
    real();
    count_frame();
}

/* glXCopySubBufferMESA is only reached through glXGetProcAddress: those hand
 * out this counting stand-in for it. */
typedef void (*CopySubBufferFn)(Display*, GLXDrawable, int, int, int, int);
typedef void (*ProcFn)(void);
typedef ProcFn (*GetProcAddressFn)(const GLubyte*);

static CopySubBufferFn real_copy_sub_buffer;

static void counted_copy_sub_buffer(Display* display, GLXDrawable drawable, int x, int y, int width,
                                    int height) {
    real_copy_sub_buffer(display, drawable, x, y, width, height);
    count_frame();
}

static ProcFn counted_proc(const GLubyte* name, ProcFn found) {
    if (found == NULL || strcmp((const char*)name, "glXCopySubBufferMESA") != 0) return found;
    memcpy(&real_copy_sub_buffer, &found, sizeof found);
    CopySubBufferFn ours = counted_copy_sub_buffer;
    ProcFn out;
    memcpy(&out, &ours, sizeof out);
    return out;
}

EXPORT ProcFn glXGetProcAddressARB(const GLubyte* name) {
    REAL(GetProcAddressFn, "glXGetProcAddressARB");
    return counted_proc(name, real(name));
}

EXPORT ProcFn glXGetProcAddress(const GLubyte* name) {
    REAL(GetProcAddressFn, "glXGetProcAddress");
    return counted_proc(name, real(name));
}

EXPORT void glutPostRedisplay(void) {
    REAL(VoidFn, "glutPostRedisplay");
    BUMP(counters->post_redisplays, 1);
    real();
}

EXPORT int glutCreateWindow(const char* title) {
    REAL(CreateWindowFn, "glutCreateWindow");
    int id = real(title);
    STORE(window_counters(id)->kind, BENCH_WINDOW_TOP);
    return id;
}

EXPORT int glutCreateSubWindow(int parent, int x, int y, int width, int height) {
    REAL(CreateSubWindowFn, "glutCreateSubWindow");
    int id = real(parent, x, y, width, height);
    STORE(window_counters(id)->kind, BENCH_WINDOW_SUB);
    return id;
}

/* Display callbacks by window identifier; windows past the table are passed
 * through untimed. */
#define DISPLAY_TABLE 256
static void (*display_of[DISPLAY_TABLE])(void);

static void timed_display(void) {
    const int id = current_window();
    void (*display)(void) = id > 0 && id < DISPLAY_TABLE ? display_of[id] : NULL;
    if (display == NULL) return;
    const uint64_t start = now_ns();
    display();
    const uint64_t took = now_ns() - start;
    struct BenchWindowCounters* w = window_counters(id);
    BUMP(w->displays, 1);
    BUMP(w->display_ns, took);
    if (took > __atomic_load_n(&w->display_max_ns, __ATOMIC_RELAXED))
        STORE(w->display_max_ns, took);
}

EXPORT void glutDisplayFunc(void (*callback)(void)) {
    REAL(DisplayFuncFn, "glutDisplayFunc");
    const int id = current_window();
    if (callback == NULL || id <= 0 || id >= DISPLAY_TABLE) {
        real(callback);
        return;
    }
    display_of[id] = callback;
    real(timed_display);
}

/* Input callbacks, by window identifier as for display, counted as they run. */
static void (*mouse_of[DISPLAY_TABLE])(int, int, int, int);
static void (*motion_of[DISPLAY_TABLE])(int, int);
static void (*passive_of[DISPLAY_TABLE])(int, int);

static int table_index(void) {
    const int id = current_window();
    return id > 0 && id < DISPLAY_TABLE ? id : 0;
}

static void counted_mouse(int button, int state, int x, int y) {
    BUMP(counters->mouse_events, 1);
    void (*f)(int, int, int, int) = mouse_of[table_index()];
    if (f != NULL) f(button, state, x, y);
}

static void counted_motion(int x, int y) {
    BUMP(counters->motion_events, 1);
    void (*f)(int, int) = motion_of[table_index()];
    if (f != NULL) f(x, y);
}

static void counted_passive(int x, int y) {
    BUMP(counters->passive_events, 1);
    void (*f)(int, int) = passive_of[table_index()];
    if (f != NULL) f(x, y);
}

EXPORT void glutMouseFunc(void (*callback)(int, int, int, int)) {
    REAL(MouseFuncFn, "glutMouseFunc");
    const int id = current_window();
    if (callback == NULL || id <= 0 || id >= DISPLAY_TABLE) {
        real(callback);
        return;
    }
    mouse_of[id] = callback;
    real(counted_mouse);
}

EXPORT void glutMotionFunc(void (*callback)(int, int)) {
    REAL(MotionFuncFn, "glutMotionFunc");
    const int id = current_window();
    if (callback == NULL || id <= 0 || id >= DISPLAY_TABLE) {
        real(callback);
        return;
    }
    motion_of[id] = callback;
    real(counted_motion);
}

EXPORT void glutPassiveMotionFunc(void (*callback)(int, int)) {
    REAL(MotionFuncFn, "glutPassiveMotionFunc");
    const int id = current_window();
    if (callback == NULL || id <= 0 || id >= DISPLAY_TABLE) {
        real(callback);
        return;
    }
    passive_of[id] = callback;
    real(counted_passive);
}

/* A timer's own callback and value wait in a slot whose index rides as the
 * value GLUT hands back. */
#define TIMER_SLOTS 1024
struct TimerSlot {
    void (*callback)(int);
    int value;
    int used;
};
static struct TimerSlot timer_slots[TIMER_SLOTS];

static void counted_timer(int slot) {
    struct TimerSlot t = timer_slots[slot];
    timer_slots[slot].used = 0;
    BUMP(counters->timers_fired, 1);
    if (t.callback != NULL) t.callback(t.value);
}

EXPORT void glutTimerFunc(unsigned int msecs, void (*callback)(int), int value) {
    REAL(TimerFuncFn, "glutTimerFunc");
    BUMP(counters->timers_set, 1);
    for (int i = 0; i < TIMER_SLOTS; i++) {
        if (!timer_slots[i].used) {
            timer_slots[i] = (struct TimerSlot){callback, value, 1};
            real(msecs, counted_timer, i);
            return;
        }
    }
    BUMP(counters->timers_untracked, 1);
    real(msecs, callback, value);
}

EXPORT Bool glXMakeContextCurrent(Display* display, GLXDrawable draw, GLXDrawable read,
                                  GLXContext context) {
    REAL(MakeContextCurrentFn, "glXMakeContextCurrent");
    const uint64_t start = now_ns();
    const Bool made = real(display, draw, read, context);
    BUMP(counters->make_current_ns, now_ns() - start);
    BUMP(counters->make_currents, 1);
    return made;
}

EXPORT int select(int nfds, fd_set* readfds, fd_set* writefds, fd_set* exceptfds,
                  struct timeval* timeout) {
    REAL(SelectFn, "select");
    int r = real(nfds, readfds, writefds, exceptfds, timeout);
    BUMP(counters->selects, 1);
    return r;
}
