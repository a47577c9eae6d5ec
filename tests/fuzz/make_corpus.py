#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the seed inputs of fuzz_events into tests/fuzz/corpus/.

Each seed is a short script in the target's byte code (see run() in
fuzz_events.cpp) that reaches one kind of behaviour, so that fuzzing starts
from presses, drags, repeats and reshapes instead of from nothing. Run it
again after changing the byte code, and commit the result.

Windows are named by their place in the target's list: 0 the main window,
1 the demo's slider, then parents and sliders in the order they were made.
"""
import os
import struct
import sys

# Opcodes, as run() takes them modulo 14.
CREATE, PARENT, LAYOUT, APP_RESHAPE, PARENT_RESHAPE = 0, 1, 2, 3, 4
MOUSE, MOTION, HOVER, ADVANCE, DISPLAY, APP_CLIENT, WINDOW = 5, 7, 9, 10, 11, 12, 13
DOWN, UP = 0, 1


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
    """Knob offsets -21, -20, -19, -1, 0, 1, 19, 20, 21 by index."""
    return bytes([3, across, index])


def mouse(window, button, state, where):
    return bytes([MOUSE, window, 1, button, 1, state]) + where


def motion(window, where):
    return bytes([MOTION, window]) + where


def hover(window, where):
    return bytes([HOVER, window]) + where


def advance(n):
    return bytes([ADVANCE]) + ms(n)


def app_reshape(w, h):
    return bytes([APP_RESHAPE]) + struct.pack("<HH", w, h)


def layout(w, h):
    return bytes([LAYOUT]) + coord(w) + coord(h)


def parent(w, h):
    return bytes([PARENT]) + coord(w) + coord(h)


def parent_reshape(index, w, h):
    return bytes([PARENT_RESHAPE, index]) + coord(w) + coord(h)


def create(vertical, parent_index, x, y, w, h, v, client=True):
    return (bytes([CREATE, 1 if vertical else 0, parent_index]) + coord(x) + coord(y) +
            coord(w) + coord(h) + value(v) + bytes([1 if client else 0, 1]))


def display(window):
    return bytes([DISPLAY, window])


SEEDS = {
    # Press beside the knob, hold through the first repeat and on to the end,
    # then release; the same towards the low end with the wheel.
    "hold-to-both-ends": app_reshape(600, 620) + mouse(1, 0, DOWN, at_end(True)) +
    advance(499) + advance(1) + advance(2000) + mouse(1, 0, UP, at_end(True)) +
    mouse(1, 3, DOWN, at_end(False)) + advance(700) + mouse(1, 3, UP, at_end(False)) +
    display(1) + display(0),
    # Press on the knob and drag both ways, past the ends, then release.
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
    # Reshapes of the demo's window from tiny to huge while a repeat runs.
    "reshapes-during-repeat": mouse(1, 0, DOWN, at_end(False)) + advance(500) +
    b"".join(app_reshape(w, h) + advance(20) for w, h in
             ((1, 1), (68, 620), (69, 620), (70, 20), (2000, 2000), (600, 620))) +
    mouse(1, 0, UP, at_end(False)) + advance(100) + display(1) + display(0),
    # A vertical slider reaching to 10 px short of its parent's bottom, in a
    # second parent that is then resized before and after a layout pass.
    "vertical-in-a-parent": parent(300, 400) + create(True, 0x01, 5, 10, 20, -10, 0.25) +
    mouse(3, 0, DOWN, at_end(True)) + advance(540) + mouse(3, 0, UP, at_end(True)) +
    parent_reshape(1, 300, 200) + hover(3, at_knob(0)) + layout(300, 200) +
    mouse(3, 0, DOWN, at_knob(0)) + motion(3, at_knob(-12)) + motion(3, at_knob(-30)) +
    mouse(3, 0, UP, at_knob(0)) +
    hover(3, at_knob(5)) + display(3),
    # Placements counted from the far edges, extreme values and layout passes
    # with sizes no window has.
    "placements-and-extremes": create(False, 0x00, -1, -1, -30, 20, 2.0) +
    create(True, 0x00, -40, 30, 20, -1, -1.0, client=False) +
    bytes([CREATE, 0, 0]) + coord(0) + coord(50) + coord(40000) + coord(0) +
    bytes([0, 0]) + bytes([1, 1]) +
    layout(-32768, 0) + layout(2**31 - 1, -(2**31)) + layout(600, 620) +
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
