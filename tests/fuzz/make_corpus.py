#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the seed inputs of fuzz_events into tests/fuzz/corpus/.

Each seed is a short script in the target's byte code (see run() in
fuzz_events.cpp) that reaches one kind of behaviour, so that fuzzing starts
from presses, drags, repeats, keys, reshapes and the program's own calls
instead of from nothing. Run it again after changing the byte code, and
commit the result.

Windows for deliveries are named by their place in the target's list: the
top-level windows first (0 the main window, then parents in the order they
were made), then the live sliders in the order they were made (the demo's
slider first). Ids for the program's calls go through ident().
"""
import os
import struct
import sys

# Opcodes, as run() takes them modulo 32.
CREATE, PARENT, LAYOUT, RESHAPE = 0, 1, 2, 3
MOUSE, MOTION, HOVER, ADVANCE, DISPLAY, APP_CLIENT, WINDOW = 5, 7, 9, 10, 11, 12, 13
LAYOUT_NAMED, SET, DESTROY, GLUT_DESTROY, KEYS, KEY, CALLBACK, TUNE = 14, 15, 16, 17, 18, 19, 21, 22
ENTRY, KEY_UP, ASCII, FORWARD, EDITING, PLACE, UNINIT, TAP = 23, 24, 25, 26, 27, 28, 29, 30
# The range, mapping and look, each then chosen by a byte.
LOOK = 31
RANGE, LOG, FORMAT, COLOUR, IS_SLIDER = range(5)
DOWN, UP = 0, 1
ENTERED, LEFT_WINDOW = 1, 0
# GLUT's special keys, by their place in the target's table.
LEFT, RIGHT, KUP, KDOWN, PAGE_UP, PAGE_DOWN, HOME, END, F1, INSERT = range(10)


def coord(v):
    """An int in the coord() encoding: small ones as they are, others in 32 bits."""
    if 0 <= v < 1200:
        return bytes([4]) + struct.pack("<H", v)
    if -128 <= v < 128:
        return bytes([0]) + struct.pack("<b", v)
    return bytes([3]) + struct.pack("<i", v)


def value(v):
    """In [0, 1] as a fraction of 65535; anything else as raw float bits."""
    if 0 <= v <= 1:
        return bytes([2]) + struct.pack("<H", round(v * 65535))
    return bytes([1]) + struct.pack("<f", v)


def ms(n):
    return bytes([2]) + struct.pack("<H", n)


def absolute(x, y):
    return bytes([0]) + coord(x) + coord(y)


def at_knob(offset, across=10):
    """On (or beside) the knob of the slider the event goes to."""
    return bytes([1, across]) + struct.pack("<b", offset)


def at_end(high, across=10, inwards=0):
    """At an end of the slider, or 0..7 px in from it."""
    return bytes([2, across, (inwards << 1) | (1 if high else 0)])


def at_reach(index, across=10):
    """Knob offsets -22, -21, -20, -1, 0, 1, 21, 22, 23 by index: the knob's
    box runs from 20 px before it to 22 after."""
    return bytes([3, across, index])


def button_byte(button, shift, ctrl=False):
    """The byte run() reads as `button` (its value modulo 7, never a
    multiple of 8), with the high bit for Shift and the next for Ctrl."""
    return next(b for b in range(256)
                if b % 8 != 0 and b % 7 == button and (b >= 128) == shift and
                ((b & 64) != 0) == ctrl)


def mouse(window, button, state, where, shift=False, ctrl=False):
    """Button 0..6 (3 and 4 the wheel, 5 and 6 sideways); with Shift or Ctrl when asked."""
    return bytes([MOUSE, window, button_byte(button, shift, ctrl), 1, state]) + where


def motion(window, where):
    return bytes([MOTION, window]) + where


def hover(window, where):
    return bytes([HOVER, window]) + where


def advance(n):
    return bytes([ADVANCE]) + ms(n)


def reshape(index, w, h):
    """The top-level window `index` (0 the main one) through its reshape handler."""
    return bytes([RESHAPE, index]) + struct.pack("<HH", w, h)


def app_reshape(w, h):
    return reshape(0, w, h)


def layout(window, w, h):
    """wexoReshape with `window` current."""
    return bytes([LAYOUT, window]) + coord(w) + coord(h)


def ident(kind, n=0):
    """An id for the program's calls: a live slider by its place, a parent,
    a destroyed window, one past the newest window, or any number."""
    if kind == "slider":
        return bytes([4 + 8 * n])
    if kind == "parent":
        return bytes([2 + 8 * n])
    if kind == "dead":
        return bytes([0 + 8 * n])
    if kind == "next":
        return bytes([1 + 8 * (8 + n)])
    return bytes([3]) + coord(n)


def layout_named(parent, current, w, h):
    return bytes([LAYOUT_NAMED]) + parent + current + coord(w) + coord(h)


def parent(w, h):
    return bytes([PARENT]) + coord(w) + coord(h)


def create(vertical, parent_index, x, y, w, h, v, client=True):
    return (bytes([CREATE, 1 if vertical else 0, parent_index]) + coord(x) + coord(y) +
            coord(w) + coord(h) + value(v) + bytes([1 if client else 0, 1]))


def display(window):
    return bytes([DISPLAY, window])


def set_value(which, v):
    return bytes([SET]) + which + value(v)


def destroy(which):
    return bytes([DESTROY]) + which


def glut_destroy(window, then=()):
    """glutDestroyWindow, then in the same turn wexoDestroySlider on each of
    `then` (at most 3): their count in the window byte's top two bits."""
    return bytes([GLUT_DESTROY, window | (len(then) << 6)]) + b"".join(then)


def keys(which, on=True):
    return bytes([KEYS]) + which + bytes([1 if on else 0])


def key(window, k, where):
    return bytes([KEY, window, k]) + where


def callback(which, done=False, none=False):
    return bytes([CALLBACK]) + which + bytes([(1 if done else 0) | (2 if none else 0)])


def steps(which, index):
    """Steps by their place in the target's table: 0, 1, 2, 3, 5, 11, 101, -1,
    INT_MIN, INT_MAX, 65536, 256, 1000000, 1000001."""
    return bytes([TUNE, 0]) + which + bytes([index])


def enable(which, on):
    return bytes([TUNE, 1]) + which + bytes([1 if on else 0])


def wheel(which, on):
    return bytes([TUNE, 2]) + which + bytes([1 if on else 0])


def read(which):
    return bytes([TUNE, 3]) + which


def entry(window, state):
    return bytes([ENTRY, window, 1 if state == ENTERED else 2])


def increments(which, step, page):
    """wexoSetSliderIncrements, both amounts as value() encodes them."""
    return bytes([TUNE, 4]) + which + bytes([0]) + value(step) + bytes([0]) + value(page)


def forward_ups(which, keyboard, special):
    """Forwarding of releases to the harness's handlers 1 or 2, or 0 for none."""
    return bytes([TUNE, 5]) + which + bytes([keyboard, special])


def ascii_up(window, k, where):
    return bytes([TUNE, 6, window, k]) + where


def modified_key(window, k, modifiers, where):
    """A key by its place in the table, with Shift, Ctrl, Alt or all three (0..3)."""
    return bytes([TUNE, 7, window, k, modifiers]) + where


def text(which, mode, claim):
    """The harness's text callback in mode 1..4 (0: none), a claimed length by index."""
    return bytes([LOOK, 8]) + which + bytes([mode, claim])


def carried(how, x, y, w, h, on):
    """A layout during the drag: the dragged slider placed anew (how 1) or its
    parent reshaped to w x h (how 0); then the pointer where it was, and `on`
    pixels along the axis."""
    return bytes([LOOK, 7, how]) + coord(x) + coord(y) + coord(w) + coord(h) + struct.pack("<b", on)


def refresh(which):
    """wexoRefreshSlider: the text callback's mode 5 keeps it and asks it again."""
    return bytes([LOOK, 8]) + which + bytes([5, 0])


def typing(which, on=True):
    return bytes([LOOK, 9]) + which + bytes([1 if on else 0])


def typed(window, chars, where):
    return b"".join(ascii_key(window, c, where) for c in chars)


def key_up(window, k, where):
    return bytes([KEY_UP, window, k]) + where


def tap(window, k, where, wait=30):
    """A key pressed and let go, then 29, 30 or 31 ms."""
    return bytes([TAP, window, k, wait - 29]) + where


def ascii_key(window, k, where):
    return bytes([ASCII, window, k]) + where


def forward(which, keyboard, special):
    """Forwarding to the harness's handlers 1 or 2, or 0 for none."""
    return bytes([FORWARD]) + which + bytes([keyboard, special])


def ignore_repeats(parent_index, on=True):
    """glutIgnoreKeyRepeat on the parent at that place among the parents."""
    return bytes([TUNE, 0x83, 0x10 if on else 0x00, parent_index])


def key_repeat_off(off=True):
    """glutSetKeyRepeat, off or on."""
    return bytes([TUNE, 0x83, 0x11 if off else 0x01])


def repeat(window, k, where, ascii=False):
    """One auto-repeat of a key held, as freeglut delivers it to the window."""
    return bytes([TUNE, 0x83, 0x22 if ascii else 0x02, window, k]) + where


def editing(which):
    return bytes([EDITING]) + which


def place(which, x, y, w, h):
    return bytes([PLACE]) + which + coord(x) + coord(y) + coord(w) + coord(h)


def create_uninitialised(vertical, parent_index, x, y, w, h, v):
    return bytes([UNINIT, 1]) + create(vertical, parent_index, x, y, w, h, v)[1:]


def forward_uninitialised(which):
    return bytes([UNINIT, 0]) + which


def range_end(v):
    """A whole number in 16 bits as it is; anything else as raw float bits."""
    if float(v).is_integer() and -32768 <= v < 32768 and not (v == 0 and str(v).startswith("-")):
        return bytes([3]) + struct.pack("<h", int(v))
    return bytes([2, 1]) + struct.pack("<f", v)


def set_range(which, lo, hi):
    return bytes([LOOK, RANGE]) + which + bytes([1]) + range_end(lo) + range_end(hi)


def listed_range(which, index):
    """From the target's table: [0, 1], [1000, 1001], [-1e6, 1e6], [1e-6, 1e6], ..."""
    return bytes([LOOK, RANGE]) + which + bytes([0, index])


def logarithmic(which, index):
    """Enabled by its place in the target's table: 0, 1, 2, -1, INT_MIN, INT_MAX, 256."""
    return bytes([LOOK, LOG]) + which + bytes([index])


def no_format(which):
    return bytes([LOOK, FORMAT]) + which + bytes([0])


def listed_format(which, index):
    """From the target's list of formats and near misses."""
    return bytes([LOOK, FORMAT]) + which + bytes([1, index])


def raw_format(which, text):
    return bytes([LOOK, FORMAT]) + which + bytes([2, len(text)]) + text


def conversion(flags, width, precision, letter):
    """A piece: '%', flags by index into "-+ #0", width digits, precision
    digits after a '.' (None for no '.'), a letter by index into
    "fFeEgGsndlL*%aAxcpi.9"."""
    shape = len(flags) | (len(width) << 2)
    if precision is not None:
        shape |= 0x10 | (len(precision) << 5)
    out = bytes([1, shape]) + bytes(flags) + bytes(int(d) for d in width)
    if precision is not None:
        out += bytes(int(d) for d in precision)
    return out + bytes([letter])


def text_piece(index):
    """'', ' ', 'gain ', ' dB', 'x', '%%', '100', '~', tab, DEL, a Latin-1 byte, '%', '-', 30 x 'a'."""
    return bytes([0, index])


def built_format(which, *pieces):
    return bytes([LOOK, FORMAT]) + which + bytes([3, len(pieces) - 1]) + b"".join(pieces)


def colour(which, r, g, b):
    return bytes([LOOK, COLOUR]) + which + value(r) + value(g) + value(b)


def is_slider(which):
    return bytes([LOOK, IS_SLIDER]) + which


NAN, INF = float("nan"), float("inf")

# Panels: under LOOK, the byte that leaves 5 modulo 6, then which panel step.
PANEL_STEP = 5
P_CREATE, P_SLIDER, P_GESTURE, P_CALL = 0, 1, 3, 6
# What a gesture does, by the low three bits of its byte.
G_BUTTON, G_MOVE, G_KEY, G_ASCII, G_TIME, G_PROGRAM = 0, 2, 4, 5, 6, 7
# What the program does in the middle of one.
I_DESTROY_PANEL, I_GLUT_DESTROY, I_DESTROY_GRAB, I_DISABLE = 0, 1, 2, 4


def panel_step(kind, rest):
    return bytes([LOOK, PANEL_STEP, kind]) + rest


def create_panel(parent_index, x, y, w, h):
    return panel_step(P_CREATE, bytes([parent_index]) + coord(x) + coord(y) + coord(w) +
                      coord(h) + bytes([1]))


def live_panel(n=0):
    return bytes([2 + 8 * n])


def panel_slider(panel, vertical, x, y, w, h, v=0.5):
    return panel_step(P_SLIDER, panel + bytes([1 if vertical else 0]) + coord(x) + coord(y) +
                      coord(w) + coord(h) + value(v) + bytes([1]))


def in_panel(slider, offset=0, across=10, coarse=False):
    """A point of the panel on slider `slider` (by its place in the panel),
    `offset` px along from its knob (eight times that when coarse)."""
    return bytes([(slider << 2) | (2 if coarse else 1), across + 1]) + struct.pack("<b", offset)


def panel_at(x, y):
    return bytes([0]) + coord(x) + coord(y)


def g_button(button, where, shift=False):
    """Presses the button, or lets it go if the gesture holds it."""
    return bytes([(button << 4) | G_BUTTON | (0x80 if shift else 0)]) + where


def g_move(where):
    return bytes([G_MOVE]) + where


def g_key(k, where, up=True):
    return bytes([(k << 3) | G_KEY | (0x40 if up else 0)]) + where


def g_time(n):
    return bytes([G_TIME]) + panel_at(0, 0) + ms(n)


def g_program(what, slider=0):
    return bytes([G_PROGRAM]) + panel_at(0, 0) + bytes([(slider << 3) | what])


def gesture(panel, *events):
    assert 1 <= len(events) <= 12
    return panel_step(P_GESTURE, panel + bytes([len(events) - 1]) + b"".join(events))


# Keyboard focus: under TUNE, a byte of 3 modulo 8 with bit 6 set (bit 7 is
# the key repeats'); then
# an id the focus calls must refuse, the parent by its place, and the count
# of actions less one. Each action: its byte (the case modulo 12, the top bit
# for the program's own handlers, bits 4 to 6 picking a host of the parent,
# and the flags), the pointer, then what the case reads.
F_TAB, F_FOCUS, F_PRESS, F_ESCAPE, F_DECLINED, F_OWN_KEY = 0, 2, 3, 4, 5, 6
F_DESTROY, F_DESTROY_WINDOW, F_ADVANCE = 9, 10, 11


def focus_byte(case, handle=False, host=0, flags=0):
    """The action byte: the first that gives the case, the handler bit and
    exactly the flags (0x08, 0x10, 0x40), 0x20 too where asked, with the host
    nibble where it can."""
    fits = [b for b in range(256) if b % 12 == case and bool(b & 0x80) == handle and
            all(bool(b & f) == bool(flags & f) for f in (0x08, 0x10, 0x40)) and
            (b & flags & 0x20) == flags & 0x20]
    exact = [b for b in fits if (b >> 4) & 7 == host]
    return (exact or fits)[0]


def focus_action(case, handle=False, host=0, flags=0, rest=b""):
    return bytes([focus_byte(case, handle, host, flags), 5, 5]) + rest


def focus_step(refused, parent_index, actions):
    return (bytes([TUNE, 0x43]) + refused + bytes([parent_index, len(actions) - 1]) +
            b"".join(actions))


SEEDS = {
    # Panels: sliders as rectangles of one window, overlapping; presses that
    # go to the topmost, drags that keep their slider over a neighbour and
    # out of the panel, repeats, keys forwarded beside them, and the panel or
    # the slider held destroyed in the middle of a drag.
    "panels": forward(ident("parent"), 1, 1) + create_panel(0, 10, 40, -10, 300) +
    panel_slider(live_panel(), False, 0, 0, 300, 20) +
    panel_slider(live_panel(), False, 100, 5, 200, 20, 0.25) +
    panel_slider(live_panel(), True, 320, 0, 24, 200) +
    gesture(live_panel(), g_move(in_panel(0)), g_button(0, in_panel(1)), g_move(in_panel(0, 5)),
            g_move(panel_at(-40, 500)), g_button(0, in_panel(0)), g_move(in_panel(2, 90)),
            g_button(0, in_panel(2, 90)), g_time(600), g_button(0, in_panel(2, 90)),
            g_key(1, in_panel(0)), g_key(4, panel_at(500, 250))) +
    app_reshape(700, 500) +
    gesture(live_panel(), g_button(3, in_panel(1)), g_button(3, in_panel(1)),
            g_button(0, in_panel(1, 10, coarse=True)), g_move(in_panel(0)),
            g_program(I_DESTROY_GRAB), g_button(0, in_panel(0))) +
    panel_slider(live_panel(), False, -1, -1, 150, 30) +
    gesture(live_panel(), g_button(0, in_panel(0)), g_move(in_panel(1, 40)),
            g_program(I_DESTROY_PANEL)) +
    panel_slider(live_panel(), False, 0, 0, 100, 20) + create_panel(0, 0, 0, 100, 100) +
    panel_slider(live_panel(), True, 0, 0, 20, 100) +
    gesture(live_panel(), g_button(0, in_panel(0)), g_program(I_GLUT_DESTROY)),
    # A press on the knob keeps a value the knob cannot show; a drag away and
    # back gives it back, with and without steps, and Shift.
    "press-keeps-the-value": callback(ident("slider"), done=True) +
    set_value(ident("slider"), 0.3) + mouse(1, 0, DOWN, absolute(187, 10)) +
    motion(1, absolute(199, 10)) + motion(1, absolute(150, 10)) + motion(1, absolute(187, 10)) +
    mouse(1, 0, UP, absolute(187, 10)) + steps(ident("slider"), 4) +
    mouse(1, 0, DOWN, at_reach(2)) + motion(1, at_knob(40)) + motion(1, at_knob(-40)) +
    mouse(1, 0, UP, at_knob(0)) + steps(ident("slider"), 0) + set_value(ident("slider"), 0.7) +
    mouse(1, 0, DOWN, absolute(416, 10), shift=True) + motion(1, absolute(454, 10)) +
    motion(1, absolute(337, 10)) + motion(1, absolute(416, 10)) +
    mouse(1, 0, UP, absolute(416, 10)),
    # A slider too short to move: presses, keys, the wheel and sideways
    # scroll do nothing, though a button on it still ends another's drag.
    "no-travel": create(False, 0x00, 10, 40, 49, 20, 0.5) + create(False, 0x00, 10, 70, 50, 20, 0.5) +
    callback(ident("slider", 1), done=True) + callback(ident("slider", 1)) +
    keys(ident("slider", 1)) + wheel(ident("slider", 1), True) +
    mouse(1, 0, DOWN, at_knob(0)) + motion(1, at_knob(10)) +
    mouse(2, 0, DOWN, at_end(True)) + advance(600) + mouse(2, 0, UP, at_end(True)) +
    mouse(2, 0, DOWN, at_knob(0)) + motion(2, at_knob(5)) + hover(2, at_knob(0)) +
    key(2, RIGHT, at_knob(0)) + key(2, PAGE_UP, at_knob(0)) + key(2, F1, at_knob(0)) +
    mouse(2, 3, DOWN, at_knob(0)) + mouse(2, 6, DOWN, at_knob(0)) + mouse(2, 5, DOWN, at_knob(0)) +
    mouse(3, 0, DOWN, at_knob(0)) + mouse(3, 0, UP, at_knob(0)),
    # Steps page by the same count of positions both ways: presses beside,
    # repeats, notches and page keys.
    "stepped-pages": steps(ident("slider"), 11) + keys(ident("slider")) +
    wheel(ident("slider"), True) + callback(ident("slider"), done=True) +
    mouse(1, 0, DOWN, at_end(True)) + advance(540) + mouse(1, 0, UP, at_end(True)) +
    mouse(1, 0, DOWN, at_end(False)) + advance(520) + mouse(1, 0, UP, at_end(False)) +
    mouse(1, 3, DOWN, at_knob(0)) + mouse(1, 3, UP, at_knob(0)) + mouse(1, 4, DOWN, at_knob(0)) +
    tap(1, PAGE_UP, at_knob(0)) + tap(1, PAGE_DOWN, at_knob(0)) + steps(ident("slider"), 12) +
    app_reshape(80, 620) + mouse(1, 0, DOWN, at_end(True)) + mouse(1, 0, UP, at_end(True)) +
    steps(ident("slider"), 13) + mouse(1, 0, DOWN, at_end(False)) + mouse(1, 0, UP, at_end(False)),
    # Hover, entry and leaving light and dim the knob; disabled it stays dark.
    "hover-and-entry": hover(1, at_reach(2)) + entry(1, LEFT_WINDOW) + hover(1, at_reach(6)) +
    entry(1, ENTERED) + hover(1, at_reach(8)) + hover(1, at_reach(7)) +
    mouse(1, 0, DOWN, at_reach(7)) + mouse(1, 0, UP, at_reach(1)) +
    mouse(1, 0, UP, at_reach(0)) + hover(1, at_knob(0)) + enable(ident("slider"), False) +
    hover(1, at_knob(0)) + mouse(1, 0, DOWN, at_knob(0)) + enable(ident("slider"), True) +
    hover(1, at_knob(0)) + entry(1, LEFT_WINDOW) + app_reshape(40, 620) +
    mouse(1, 0, UP, at_knob(0)) +
    hover(1, at_knob(0)) + app_reshape(600, 620) + hover(1, at_knob(0)),
    # A held key: X's auto-repeat is a release and a press at once, so the
    # done notice comes once, 30 ms after the last release; leaving, another
    # key, turning keys off and disabling end the edit too.
    "held-keys": keys(ident("slider")) + callback(ident("slider"), done=True) +
    callback(ident("slider")) + key(1, RIGHT, at_knob(30)) + key_up(1, RIGHT, at_knob(30)) +
    advance(10) + key(1, RIGHT, at_knob(30)) + key_up(1, RIGHT, at_knob(30)) + advance(29) +
    advance(1) + editing(ident("slider")) + tap(1, LEFT, at_knob(30), 29) +
    key(1, LEFT, at_knob(30)) + key_up(1, LEFT, at_knob(30)) + key(1, END, at_knob(30)) +
    editing(ident("slider")) + entry(1, LEFT_WINDOW) + key(1, HOME, at_knob(30)) +
    mouse(1, 0, DOWN, at_end(True)) + key(1, PAGE_UP, at_knob(30)) + mouse(1, 0, UP, at_end(True)) +
    editing(ident("slider")) + keys(ident("slider"), False) + keys(ident("slider")) +
    key(1, KDOWN, at_knob(30)) + enable(ident("slider"), False) + enable(ident("slider"), True) +
    key(1, KUP, at_knob(30)) + key_up(1, KDOWN, at_knob(30)) + advance(40) +
    destroy(ident("slider")),
    # Keys forwarded to the parent in its pixels, with it current; ids that
    # are no window refuse, a slider's own window takes them.
    "forwarding": parent(300, 200) + create(False, 0x01, 20, 30, 200, 20, 0.5) +
    forward(ident("parent", 1), 1, 2) + ascii_key(3, 0x61, at_knob(3)) +
    key(3, F1, at_knob(3)) + key(3, LEFT, at_knob(3)) + keys(ident("slider", 1)) +
    key(3, LEFT, at_knob(3)) + key(3, F1, at_knob(3)) + key(3, INSERT, absolute(700, -5)) +
    create(True, 0x01, -1, 5, 20, -5, 0.25) + ascii_key(4, 0x1b, at_knob(0)) +
    forward(ident("parent", 1), 0, 1) + ascii_key(3, 0x62, at_knob(0)) +
    key(4, PAGE_DOWN, at_knob(0)) + forward(ident("parent", 1), 0, 0) +
    ascii_key(3, 0x63, at_knob(0)) + key(3, HOME, at_knob(0)) + forward(ident("parent", 0), 2, 0) +
    ascii_key(2, 0x64, at_knob(0)) + forward(ident("dead"), 1, 1) + forward(ident("next"), 1, 1) +
    forward(ident("any", 0), 1, 1) + forward(ident("any", -7), 1, 1) +
    forward(ident("slider", 0), 1, 1) + glut_destroy(1) + forward(ident("dead"), 1, 1) +
    forward_uninitialised(ident("parent")),
    # Wheel and sideways scroll: a page per notch on a horizontal slider,
    # nothing on a vertical one; with the wheel off, ordinary buttons.
    "sideways": create(True, 0x00, -30, 40, 20, -10, 0.5) + wheel(ident("slider", 0), True) +
    wheel(ident("slider", 1), True) + callback(ident("slider", 0), done=True) +
    mouse(1, 0, DOWN, at_knob(0)) + mouse(1, 5, DOWN, at_knob(0)) + mouse(1, 5, UP, at_knob(0)) +
    motion(1, at_knob(30)) + mouse(1, 6, DOWN, at_knob(0)) + mouse(1, 0, UP, at_knob(0)) +
    mouse(2, 5, DOWN, at_knob(0)) + mouse(2, 6, DOWN, at_knob(0)) + mouse(2, 3, DOWN, at_knob(0)) +
    wheel(ident("slider", 0), False) + mouse(1, 6, DOWN, at_end(True)) + advance(520) +
    mouse(1, 6, UP, at_end(True)) + mouse(1, 5, DOWN, at_knob(0)) + motion(1, at_knob(9)) +
    mouse(1, 5, UP, at_knob(0)),
    # Placing sliders anew: against the parent's size from GLUT before any
    # layout, then against the last layout's, kept by later passes.
    "placement": parent(400, 300) + create(False, 0x01, 10, 10, 200, 20, 0.4) +
    place(ident("slider", 1), -1, -1, -20, 20) + place(ident("slider", 1), 5, 5, 100, 30) +
    reshape(1, 500, 200) + place(ident("slider", 1), -1, 5, 100, -5) + reshape(1, 250, 250) +
    layout(1, 600, 100) + place(ident("slider", 0), 0, 0, 40, 20) + app_reshape(600, 620) +
    place(ident("slider", 0), 2**31 - 1, -(2**31), -32768, 65536) +
    place(ident("dead"), 1, 1, 1, 1) + place(ident("any", -3), 1, 1, 1, 1) +
    mouse(3, 0, DOWN, at_knob(0)) + motion(3, at_knob(4)) +
    place(ident("slider", 1), 0, 0, 300, 20) + motion(3, at_knob(10)) +
    motion(3, at_knob(-10)) + mouse(3, 0, UP, at_knob(0)) + app_reshape(300, 300) +
    create_uninitialised(False, 0x00, 0, 0, 100, 20, 0.5) + set_value(ident("slider", 0), -0.0) +
    create(False, 0x00, 0, 0, 100, 20, -0.0),
    # Press beside the knob, hold through the first repeat and on to the end,
    # then release; the same towards the low end with the wheel.
    "hold-to-both-ends": app_reshape(600, 620) + mouse(1, 0, DOWN, at_end(True)) +
    advance(499) + advance(1) + advance(2000) + mouse(1, 0, UP, at_end(True)) +
    mouse(1, 3, DOWN, at_end(False)) + advance(700) + mouse(1, 3, UP, at_end(False)) +
    display(1) + display(0),
    # Press on the knob and drag both ways, past the ends, then release.
    # Drags of a slider docked to the far edges while its parent grows and
    # shrinks and while it is placed anew, horizontal and vertical, fine too.
    "carried-drags": app_reshape(600, 620) +
    create(False, 0, -11, 40, 300, 20, 0.5) + create(True, 0, 20, -11, 20, 300, 0.5) +
    mouse(2, 0, DOWN, at_knob(2)) + motion(2, at_knob(8)) + carried(0, 0, 0, 650, 620, 1) +
    carried(1, 150, 40, 330, 20, -1) + carried(0, 0, 0, 560, 600, 3) + mouse(2, 0, UP, at_knob(0)) +
    mouse(3, 0, DOWN, at_knob(0), shift=True) + motion(3, at_knob(40)) +
    carried(0, 0, 0, 600, 680, 10) + carried(1, 40, 100, 20, -60, -10) +
    mouse(3, 0, UP, at_knob(0)),
    # The wheel turned on while button 3 drags, and off while button 4's
    # notch is held during a drag: each release goes the way its press was
    # taken. A release level with the knob but beside the slider lights nothing.
    "wheel-turned-mid-press": app_reshape(600, 620) + create(False, 0, 10, 40, 300, 20, 0.5) +
    mouse(2, 3, DOWN, at_knob(0)) + wheel(ident("slider", 1), True) + motion(2, at_knob(6)) +
    mouse(2, 3, UP, at_knob(0)) + motion(2, at_knob(9)) +
    mouse(2, 0, DOWN, at_knob(0)) + mouse(2, 4, DOWN, at_knob(5)) +
    wheel(ident("slider", 1), False) + mouse(2, 4, UP, at_knob(5)) + motion(2, at_knob(7)) +
    mouse(2, 0, UP, at_knob(0, across=22)) + mouse(2, 0, DOWN, at_knob(0)) +
    mouse(2, 0, UP, absolute(148, -3)),
    "drag": app_reshape(600, 620) + mouse(1, 0, DOWN, at_knob(2)) +
    b"".join(motion(1, at_knob(d)) for d in (5, 9, 15, -7, -30, 40)) +
    motion(1, absolute(5000, 10)) + motion(1, absolute(-5000, 10)) + motion(1, at_knob(3)) +
    mouse(1, 0, UP, at_knob(0)) + motion(1, at_knob(20)) + display(1),
    # The edges of the knob's reach and of the drag's range.
    "boundaries": b"".join(hover(1, at_reach(i)) for i in range(9)) +
    mouse(1, 0, DOWN, at_reach(3)) + motion(1, at_end(True, inwards=5)) +
    motion(1, at_end(True, inwards=6)) + motion(1, at_end(False, inwards=4)) +
    motion(1, at_end(False, inwards=3)) + mouse(1, 0, UP, at_reach(4)) +
    mouse(1, 0, DOWN, at_reach(1)) + mouse(1, 0, UP, at_reach(1)) +
    mouse(1, 0, DOWN, at_reach(7)) + mouse(1, 0, UP, at_reach(7)),
    # Hover on and off the knob, then a drag handed over by a second button.
    "hover-and-second-button": hover(1, at_knob(0)) + hover(1, at_knob(19)) +
    hover(1, at_knob(20)) + mouse(1, 0, DOWN, at_knob(0)) + mouse(1, 2, DOWN, at_knob(10)) +
    motion(1, at_knob(15)) + mouse(1, 2, UP, at_knob(15)) + mouse(1, 0, UP, at_knob(15)),
    # Reshapes of the demo's window from short to huge while a repeat runs
    # (the slider is 20 px shorter than the window: 70 leaves it 1 px of
    # travel), then to sizes that leave it none, and a press there.
    "reshapes-during-repeat": mouse(1, 0, DOWN, at_end(False)) + advance(500) +
    b"".join(app_reshape(w, h) + advance(20) for w, h in
             ((70, 620), (71, 20), (2000, 2000), (600, 620))) +
    mouse(1, 0, UP, at_end(False)) + advance(100) +
    b"".join(app_reshape(w, h) + mouse(1, 0, DOWN, at_end(False)) + advance(520) +
             mouse(1, 0, UP, at_end(False)) for w, h in ((1, 1), (68, 620), (69, 620))) +
    app_reshape(600, 620) + display(1) + display(0),
    # A vertical slider reaching to 10 px short of its parent's bottom, in a
    # second parent that is then resized before and after a layout pass.
    "vertical-in-a-parent": parent(300, 400) + create(True, 0x01, 5, 10, 20, -10, 0.25) +
    mouse(3, 0, DOWN, at_end(True)) + advance(540) + mouse(3, 0, UP, at_end(True)) +
    reshape(1, 300, 200) + hover(3, at_knob(0)) + layout(1, 300, 200) +
    mouse(3, 0, DOWN, at_knob(0)) + motion(3, at_knob(-12)) + motion(3, at_knob(-30)) +
    mouse(3, 0, UP, at_knob(0)) +
    hover(3, at_knob(5)) + display(3),
    # Placements counted from the far edges, extreme values and layout passes
    # with sizes no window has.
    "placements-and-extremes": create(False, 0x00, -1, -1, -30, 20, 2.0) +
    create(True, 0x00, -40, 30, 20, -1, -1.0, client=False) +
    bytes([CREATE, 0, 0]) + coord(0) + coord(50) + coord(40000) + coord(0) +
    bytes([0, 0]) + bytes([1, 1]) +
    layout(0, -32768, 0) + layout(0, 2**31 - 1, -(2**31)) + layout(0, 600, 620) +
    mouse(2, 4, DOWN, at_end(True)) + mouse(2, 4, UP, at_end(True)) +
    mouse(3, 0, DOWN, absolute(10, -(2**31))) + mouse(3, 0, UP, absolute(10, 2**31 - 1)) +
    display(2) + display(3) + display(4),
    # The handlers on a window with no slider, a slider inside a slider,
    # and the demo's own client and redraw.
    "no-record-and-nested": bytes([WINDOW, 0, 1]) + mouse(0, 0, DOWN, absolute(300, 10)) +
    hover(0, absolute(300, 10)) + create(False, 0x81, 0, 0, -5, 10, 0.75) +
    mouse(2, 0, DOWN, at_knob(0)) + motion(0, at_knob(8)) + mouse(2, 0, UP, at_knob(8)) +
    app_reshape(300, 300) + bytes([APP_CLIENT]) + struct.pack("<H", 40000) + display(0) +
    bytes([WINDOW, 2, 0]) + advance(1000),
    # The program's calls with every kind of value and id.
    "program-calls": create(False, 0x00, 10, 30, -10, 20, 0.3) +
    b"".join(set_value(ident("slider", 1), v) for v in
             (NAN, -NAN, INF, -INF, 1e30, -1e30, 3.4e38, 0.25, 1.0000001, -0.0)) +
    set_value(ident("parent"), 0.5) + set_value(ident("next"), 0.5) +
    set_value(ident("any", -1), 0.5) + read(ident("slider", 1)) + read(ident("any", 0)) +
    steps(ident("slider", 1), 3) + steps(ident("slider", 1), 1) + steps(ident("slider", 1), 7) +
    steps(ident("slider", 1), 9) + set_value(ident("slider", 1), 0.6) + app_reshape(300, 300) +
    steps(ident("slider", 1), 0) + enable(ident("slider", 0), False) +
    mouse(2, 0, DOWN, at_end(True)) + mouse(2, 0, UP, at_end(True)) +
    enable(ident("slider", 0), True) + wheel(ident("slider", 1), True) +
    mouse(3, 3, DOWN, at_knob(0)) + mouse(3, 3, UP, at_knob(0)) + mouse(3, 4, DOWN, at_knob(0)) +
    layout_named(ident("parent"), ident("slider"), 500, 100) +
    layout_named(ident("dead"), ident("any", 7), 500, 100),
    # Sliders in two parents, laid out by each one's reshape, by name and with
    # another window current; one created after the first layout.
    "two-parents": parent(250, 150) + create(True, 0x01, -1, 5, 20, -5, 0.5) +
    create(False, 0x00, -1, 30, 200, 20, 0.75) + reshape(1, 250, 150) + app_reshape(600, 620) +
    reshape(1, 180, 100) + create(False, 0x01, -30, 5, 100, 20, 0.1) + reshape(1, 400, 300) +
    layout_named(ident("parent", 1), ident("parent", 0), 60, 60) +
    layout(1, 400, 300) + layout(2, 50, 50) + display(4) + display(5),
    # Destroying sliders and windows: during a drag, a pending repeat and an
    # edit with a done notice, a parent with its sliders, and the same ids again.
    "destroy": parent(300, 200) + create(False, 0x01, 0, 0, -1, 20, 0.5) +
    create(True, 0x01, -1, 0, 20, -1, 0.5) + callback(ident("slider", 1), done=True) +
    callback(ident("slider", 1)) + mouse(3, 0, DOWN, at_end(True)) + destroy(ident("slider", 1)) +
    advance(600) + destroy(ident("dead")) + mouse(3, 0, DOWN, at_knob(0)) +
    motion(3, at_knob(10)) + glut_destroy(3) + motion(2, at_knob(5)) + advance(600) +
    mouse(2, 0, DOWN, at_end(False)) + glut_destroy(1) + advance(600) + reshape(0, 500, 500) +
    destroy(ident("dead", 1)) + destroy(ident("next")) + destroy(ident("any", 0)) +
    set_value(ident("dead"), 0.5),
    # Destroying in any order within one turn: a parent by GLUT and then its
    # sliders, one inside another, through the toolkit; a slider through the
    # toolkit and then the slider inside it, and another's parent, by GLUT.
    "destroy-orders": parent(300, 200) + create(False, 0x01, 10, 10, 200, 20, 0.5) +
    create(True, 0x01, 250, 10, 20, 150, 0.5) + create(False, 0x82, 5, 5, 80, 20, 0.5) +
    glut_destroy(1, then=[ident("slider", 1), ident("slider", 3)]) + advance(10) +
    parent(200, 200) + create(False, 0x01, 0, 0, 150, 60, 0.5) +
    create(False, 0x81, 5, 5, 80, 20, 0.5) + destroy(ident("slider", 1)) + glut_destroy(3) +
    advance(10) + create(False, 0x01, 0, 0, 150, 20, 0.5) + destroy(ident("slider", 1)) +
    glut_destroy(1) + advance(10) + display(0),
    # The keyboard, with and without steps, on a disabled slider and one
    # that never asked for it.
    "keys": keys(ident("slider")) + callback(ident("slider"), done=True) +
    b"".join(key(1, k, at_knob(30)) for k in
             (LEFT, RIGHT, KUP, KDOWN, PAGE_UP, PAGE_DOWN, END, RIGHT, HOME, LEFT, F1)) +
    steps(ident("slider"), 4) +
    b"".join(key(1, k, at_knob(30)) for k in (END, LEFT, PAGE_DOWN, PAGE_DOWN, RIGHT, F1)) +
    enable(ident("slider"), False) + key(1, RIGHT, at_knob(30)) + keys(ident("slider"), False) +
    enable(ident("slider"), True) + key(1, RIGHT, at_knob(30)) + key(0, RIGHT, at_knob(0)),
    # A press that starts a repeat, then a press on another slider: the
    # first repeat's firing does nothing; a fine drag with Shift; done notices.
    "one-chain": create(False, 0x00, 10, 40, -10, 20, 0.5) +
    callback(ident("slider", 0), done=True) + callback(ident("slider", 1), done=True) +
    callback(ident("slider", 1)) + mouse(1, 0, DOWN, at_end(True)) + advance(100) +
    mouse(2, 0, DOWN, at_end(False)) + advance(450) + advance(100) + mouse(2, 0, UP, at_end(False)) +
    mouse(1, 0, DOWN, at_knob(0), shift=True) + motion(1, at_knob(25)) + motion(1, at_knob(-60)) +
    mouse(1, 0, UP, at_knob(0)) + mouse(2, 0, DOWN, at_knob(0)) + motion(2, absolute(5000, 5)) +
    mouse(2, 1, DOWN, at_knob(0)) + mouse(2, 0, UP, at_knob(0)),
    # Ranges: values kept inside, clamped onto the ends (and positions),
    # refusals that change nothing, the same range again; presses, keys and
    # drags reporting only values in range.
    "ranges": callback(ident("slider"), done=True) + set_range(ident("slider"), 1000, 1001) +
    set_value(ident("slider"), 1000.25) + listed_range(ident("slider"), 1) +
    mouse(1, 0, DOWN, at_end(True)) + advance(540) + mouse(1, 0, UP, at_end(True)) +
    keys(ident("slider")) + key(1, HOME, at_knob(30)) + key(1, RIGHT, at_knob(30)) +
    listed_range(ident("slider"), 2) + set_value(ident("slider"), -0.0) +
    mouse(1, 0, DOWN, at_knob(0)) + motion(1, at_knob(15)) + motion(1, at_knob(0)) +
    mouse(1, 0, UP, at_knob(0)) + steps(ident("slider"), 5) + set_range(ident("slider"), -3, 7) +
    set_value(ident("slider"), 2.5) + set_range(ident("slider"), 0, 10) +
    set_range(ident("slider"), 0, 10) + set_range(ident("slider"), 5, 5) +
    set_range(ident("slider"), NAN, 1) + set_range(ident("slider"), 0, INF) +
    set_range(ident("slider"), 2, 1) + listed_range(ident("slider"), 6) +
    listed_range(ident("slider"), 9) + listed_range(ident("slider"), 10) +
    set_range(ident("dead"), 0, 1) + set_range(ident("any", 9999), 0, 1) +
    read(ident("slider")) + display(1),
    # The logarithmic mapping: only over a range above 0, the value kept
    # (onto positions with steps), refused ranges that reach 0 or below.
    "logarithmic": logarithmic(ident("slider"), 1) + set_range(ident("slider"), 1, 1000) +
    set_value(ident("slider"), 31.5) + logarithmic(ident("slider"), 2) +
    logarithmic(ident("slider"), 4) + set_range(ident("slider"), 0, 10) +
    set_range(ident("slider"), -1, 10) + steps(ident("slider"), 3) +
    logarithmic(ident("slider"), 0) + logarithmic(ident("slider"), 3) +
    keys(ident("slider")) + key(1, PAGE_UP, at_knob(30)) + key(1, LEFT, at_knob(30)) +
    listed_range(ident("slider"), 3) + steps(ident("slider"), 0) +
    mouse(1, 0, DOWN, at_knob(0)) + motion(1, at_knob(-25)) + motion(1, at_knob(0)) +
    mouse(1, 0, UP, at_knob(0)) + listed_range(ident("slider"), 11) +
    set_value(ident("slider"), 3.0e30) + key(1, END, at_knob(30)) +
    logarithmic(ident("dead"), 1) + logarithmic(ident("any", -1), 1) + display(1),
    # Formats good and bad: listed ones, built from pieces and raw bytes;
    # the text drawn where it fits, none where it does not or with none.
    "formats": listed_format(ident("slider"), 0) + display(1) +
    listed_format(ident("slider"), 4) + listed_format(ident("slider"), 6) +
    listed_format(ident("slider"), 2) + listed_format(ident("slider"), 14) +
    listed_format(ident("slider"), 12) + listed_format(ident("slider"), 16) +
    listed_format(ident("slider"), 17) + listed_format(ident("slider"), 19) +
    built_format(ident("slider"), text_piece(2), conversion([1, 0], "1", "", 0), text_piece(5)) +
    built_format(ident("slider"), conversion([], "123", None, 4)) +
    built_format(ident("slider"), conversion([4], "", "2", 6)) +
    raw_format(ident("slider"), b"%-9.3e units") + raw_format(ident("slider"), b"%\x01f") +
    raw_format(ident("slider"), b"x" * 60 + b"%f") + raw_format(ident("slider"), b"%.9f") +
    enable(ident("slider"), False) + display(1) + enable(ident("slider"), True) +
    set_range(ident("slider"), -1e6, 1e6) + set_value(ident("slider"), -123456.0) + display(1) +
    app_reshape(90, 620) + display(1) + app_reshape(600, 19) + display(1) +
    app_reshape(600, 620) + create(True, 0x00, 5, 40, 60, 200, 0.5) +
    listed_format(ident("slider", 1), 1) + display(2) + no_format(ident("slider")) + display(1) +
    listed_format(ident("dead"), 0) + no_format(ident("any", 0)),
    # Trough colours: clamped to [0, 1], NaN refused, greyed when disabled;
    # and which ids are sliders.
    "colours": colour(ident("slider"), 0.25, 0.5, 1.0) + display(1) +
    colour(ident("slider"), -1.0, 2.0, -0.0) + colour(ident("slider"), NAN, 0.5, 0.5) +
    colour(ident("slider"), 0.5, 0.5, INF) + colour(ident("slider"), 1e30, -INF, 0.75) +
    enable(ident("slider"), False) + display(1) + enable(ident("slider"), True) +
    colour(ident("dead"), 0.1, 0.1, 0.1) + is_slider(ident("slider")) +
    is_slider(ident("parent")) + create(False, 0x00, 10, 40, 100, 20, 0.5) +
    destroy(ident("slider", 1)) + is_slider(ident("dead")) + is_slider(ident("next")) +
    is_slider(ident("any", 0)) + is_slider(ident("any", -1)),
    # Keys and the wheel by increments in the range's units, on a linear, a
    # logarithmic and a stepped slider, and refused ones.
    "increments": app_reshape(600, 620) + keys(ident("slider")) + wheel(ident("slider"), True) +
    increments(ident("slider"), 0.01, 0.1) + tap(1, RIGHT, at_end(False, inwards=3)) +
    tap(1, PAGE_UP, at_end(False, inwards=3)) + mouse(1, 3, DOWN, at_end(False, inwards=3)) +
    mouse(1, 3, UP, at_end(False, inwards=3)) + increments(ident("slider"), -1.0, NAN) +
    listed_range(ident("slider"), 3) + logarithmic(ident("slider"), 1) +
    increments(ident("slider"), 2.0, 10.0) + tap(1, LEFT, at_end(True, inwards=3)) +
    tap(1, PAGE_DOWN, at_end(True, inwards=3)) + steps(ident("slider"), 5) +
    increments(ident("slider"), 3.0, 1e30) + tap(1, RIGHT, at_end(False, inwards=3)) +
    tap(1, PAGE_UP, at_end(False, inwards=3)) + display(1),
    # An entry opened by Enter and by Ctrl and a press on the knob, edited,
    # refused, committed, and closed by Escape, leaving and a press.
    "typing": app_reshape(600, 620) + typing(ident("slider")) +
    ascii_key(1, 13, at_end(False, inwards=3)) + display(1) +
    typed(1, b"42", at_end(False, inwards=3)) + key(1, LEFT, at_end(False, inwards=3)) +
    typed(1, b"\x08.5x\x7f", at_end(False, inwards=3)) + key(1, HOME, at_end(False, inwards=3)) +
    typed(1, b"-e\r", at_end(False, inwards=3)) + display(1) +
    key(1, END, at_end(False, inwards=3)) + typed(1, b"\x08\x08\x08\r", at_end(False, inwards=3)) +
    ascii_up(1, 13, at_end(False, inwards=3)) +
    mouse(1, 0, DOWN, at_knob(4), ctrl=True) + mouse(1, 0, UP, at_knob(4), ctrl=True) +
    typed(1, b"1e999\r\x1b", at_end(False, inwards=3)) + ascii_key(1, 13, at_knob(4)) +
    entry(1, LEFT_WINDOW) + ascii_key(1, 13, at_knob(4)) + mouse(1, 0, DOWN, at_knob(4)) +
    mouse(1, 0, UP, at_knob(4)) + steps(ident("slider"), 6) + ascii_key(1, 13, at_knob(4)) +
    typed(1, b"0.333\r", at_knob(4)) + display(1),
    # The program's words: written and returned honestly, returning other
    # lengths, filling the buffer, and destroying the slider.
    "program-text": app_reshape(600, 620) + text(ident("slider"), 1, 0) + display(1) +
    set_value(ident("slider"), 0.9) + display(1) + text(ident("slider"), 2, 4) + display(1) +
    text(ident("slider"), 2, 0) + display(1) + text(ident("slider"), 3, 1) + display(1) +
    text(ident("slider"), 0, 0) + display(1) + text(ident("slider"), 4, 0) + display(1),
    # Asking for the text again: with the program's words, with none, and
    # for ids that are no slider.
    "text-refresh": app_reshape(600, 620) + text(ident("slider"), 1, 0) + display(1) +
    refresh(ident("slider")) + display(1) + text(ident("slider"), 3, 1) +
    refresh(ident("slider")) + display(1) + text(ident("slider"), 0, 0) +
    refresh(ident("slider")) + display(1) + refresh(ident("parent")) + refresh(ident("dead")) +
    refresh(ident("next")),
    # Shortcuts and releases forwarded: characters, keys the slider does not
    # use, keys with modifiers, and the slider's own, over a disabled slider too.
    "key-ups": app_reshape(600, 620) + keys(ident("slider")) + forward(ident("parent"), 1, 2) +
    forward_ups(ident("parent"), 2, 1) + ascii_key(1, ord("q"), at_knob(4)) +
    ascii_up(1, ord("q"), at_knob(4)) + key(1, F1, at_knob(4)) + key_up(1, F1, at_knob(4)) +
    modified_key(1, HOME, 1, at_knob(4)) + key_up(1, HOME, at_knob(4)) +
    key(1, RIGHT, at_knob(4)) + key_up(1, RIGHT, at_knob(4)) + advance(40) +
    enable(ident("slider"), False) + key(1, LEFT, at_knob(4)) + key_up(1, LEFT, at_knob(4)) +
    forward_ups(ident("parent"), 0, 0) + key_up(1, F1, at_knob(4)),
    # Focus on the main window's slider windows and a panel: Tab over a host
    # and through the program's handlers both ways, keys it declines and its
    # own, Escape, a press on the program's window, the focused slider
    # destroyed and Tab after it; a Tab the program heard pressed before
    # focus was on, let go while it is.
    "focus": app_reshape(600, 620) + create(False, 0, 10, 40, 300, 20, 0.5) +
    create(False, 0, 10, 70, 300, 20, 0.5) + keys(ident("slider")) + keys(ident("slider", 1)) +
    typing(ident("slider", 2)) + forward(ident("parent"), 1, 2) +
    forward_ups(ident("parent"), 2, 1) + create_panel(0, 10, 100, 300, 60) +
    panel_slider(live_panel(), False, 0, 0, 300, 20) + ascii_key(2, ord("\t"), at_knob(4)) +
    focus_step(ident("next"), 0, [
        focus_action(F_OWN_KEY, host=2, flags=0x28),
        focus_action(F_TAB, host=1), focus_action(F_TAB, handle=True),
        focus_action(F_TAB, handle=True, flags=0x08), focus_action(F_DECLINED, host=1),
        focus_action(F_FOCUS, rest=ident("slider", 1)),
        focus_action(F_OWN_KEY, host=1, flags=0x40),
        focus_action(F_ESCAPE, host=2), focus_action(F_TAB, host=3),
        focus_action(F_PRESS, handle=True), focus_action(F_TAB, handle=True),
        focus_action(F_DESTROY, flags=0x10), focus_action(F_ADVANCE, rest=ms(40)),
    ]) + focus_step(ident("slider"), 0, [
        focus_action(F_TAB), focus_action(F_TAB, handle=True, flags=0x08),
        focus_action(F_OWN_KEY, flags=0x58), focus_action(F_DESTROY_WINDOW, flags=0x10,
                                                          rest=bytes([1])),
        focus_action(F_TAB, handle=True), focus_action(F_ADVANCE, rest=ms(40)),
    ]),
    # Keys held across the slider and the parent's own window, whose handlers
    # hear the keys over it; the parent ignoring key repeats, and repeats off.
    "repeats-and-releases": app_reshape(600, 620) + keys(ident("slider")) +
    forward(ident("parent"), 1, 2) + forward_ups(ident("parent"), 2, 1) +
    key(1, RIGHT, at_knob(4)) + key_up(0, RIGHT, at_knob(4)) + key(0, RIGHT, at_knob(4)) +
    key_up(1, RIGHT, at_knob(4)) + ignore_repeats(0) + key(1, F1, at_knob(4)) +
    repeat(1, F1, at_knob(4)) + repeat(1, F1, at_knob(4)) + key_up(1, F1, at_knob(4)) +
    advance(40) + ascii_key(1, ord("w"), at_knob(4)) + repeat(1, ord("w"), at_knob(4), True) +
    ascii_up(1, ord("w"), at_knob(4)) + key(0, LEFT, at_knob(4)) + repeat(1, LEFT, at_knob(4)) +
    key_up(1, LEFT, at_knob(4)) + advance(40) + ignore_repeats(0, False) + key_repeat_off() +
    key(1, F1, at_knob(4)) + repeat(1, F1, at_knob(4)) + key_up(1, F1, at_knob(4)) +
    key_repeat_off(False),
}


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
    if len(sys.argv) > 1:
        out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)
    print(f"{len(SEEDS)} seeds in {out}")


if __name__ == "__main__":
    main()
