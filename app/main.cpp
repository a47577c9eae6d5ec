#include <cstdio>

#include "tarsel.h"

int main(int argc, char** argv) {
    // Each report line reaches a pipe as it happens.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    startTarsel(&argc, argv);
    return 0;
}
