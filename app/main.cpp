// SPDX-License-Identifier: MIT
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

#include "tarsel.h"

namespace {

// An X error here means the window is gone (destroyed by another client, say)
// or the server refused a request. Xlib's own handler calls exit(), and
// freeglut's clean-up then waits on a lock already held: the process hangs.
// Every report line is already out, as stdout is line-buffered.
int onXError(Display* display, XErrorEvent* error) {
    char text[256];
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "tarsel: X error: %s (request %d)\n", text, error->request_code);
    std::_Exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    // Each report line reaches a pipe as it happens.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    XSetErrorHandler(onXError);
    startTarsel(&argc, argv);
    return 0;
}
