// SPDX-License-Identifier: MIT
// What the figures were taken on: processor, memory, kernel, renderer and the
// versions of the pieces that draw.
#pragma once

#include <string>

#include "report.h"

namespace bench {

// `build` says how tarsel was built.
Machine machine(const std::string& build);

// The 1, 5 and 15 minute load averages: other work on the machine shows in
// every figure.
std::string load_average();

}  // namespace bench
