// SPDX-License-Identifier: MIT
// The demo's shell and scene.
#ifndef TARSEL_H
#define TARSEL_H

extern float sceneTime;
extern int windowWidth;
extern int windowHeight;
// Frames still to draw after a reshape (see reshape).
extern int repaintsPending;

// Runs the start-up sequence and then the event loop.
void startTarsel(int* argc, char** argv);

void reshape(int width, int height);
void slider(float value);

void display();
void drawSquare();

#endif
