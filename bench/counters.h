// SPDX-License-Identifier: MIT
/* Counters the LD_PRELOAD shim keeps in a shared file while the program runs.
 *
 * The benchmark maps the same file and reads it whenever it likes, so taking
 * a reading never wakes the program: a signal would, and wake-ups are part of
 * what is measured. Single writer (the GLUT thread), relaxed atomics.
 */
#ifndef BENCH_COUNTERS_H
#define BENCH_COUNTERS_H

#include <stdint.h>

#define BENCH_COUNTERS_MAGIC 0x7461726cu
#define BENCH_COUNTERS_VERSION 1u
/* freeglut numbers windows from 1; larger identifiers share slot 0. */
#define BENCH_MAX_WINDOWS 32

/* Swaps whose moments are kept, for the start-up's timeline. */
#define BENCH_EARLY_SWAPS 6

enum { BENCH_WINDOW_UNKNOWN = 0, BENCH_WINDOW_TOP = 1, BENCH_WINDOW_SUB = 2 };

struct BenchWindowCounters {
    uint64_t kind;       /* BENCH_WINDOW_* */
    uint64_t swaps;      /* glutSwapBuffers with this window current */
    uint64_t displays;   /* display callback runs */
    uint64_t display_ns; /* wall time in the display callback, swap included */
    uint64_t display_max_ns;
    uint64_t first_swap_ns;                    /* CLOCK_MONOTONIC at the first swap, 0 before it */
    uint64_t early_swap_ns[BENCH_EARLY_SWAPS]; /* ... and at the first few */
};

struct BenchCounters {
    uint32_t magic;
    uint32_t version;
    uint64_t timers_set;       /* glutTimerFunc calls */
    uint64_t timers_fired;     /* timer callbacks run */
    uint64_t timers_untracked; /* set while every tracking slot was in use */
    uint64_t selects;          /* returns from select(): event-loop wake-ups */
    uint64_t post_redisplays;  /* glutPostRedisplay calls */
    uint64_t loaded_ns;        /* CLOCK_MONOTONIC when the shim was set up */
    /* Input callbacks freeglut ran: what reached the program. */
    uint64_t mouse_events;
    uint64_t motion_events;
    uint64_t passive_events;
    /* GL context switches freeglut made (each glutSetWindow to another
     * window is one) and the wall time they took. */
    uint64_t make_currents;
    uint64_t make_current_ns;
    struct BenchWindowCounters windows[BENCH_MAX_WINDOWS];
};

#endif
