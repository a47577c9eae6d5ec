// SPDX-License-Identifier: MIT
// The benchmark's Markdown report: the machine, the table of measures for
// both programs, the targets, the callgrind split and any problems.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "callgrind.h"
#include "panels.h"
#include "rounds.h"

namespace bench {

// What was run, and how.
struct Setup {
    Settings settings;
    bool short_mode = false;
    Subject tarsel, plain;
    bool panels = true;  // the cost of many sliders, in a panel and as windows
    PanelSettings panel;
};

// Name and value, a row each.
using Machine = std::vector<std::pair<std::string, std::string>>;

std::string report(const Setup& o, const std::vector<RoundResult>& t,
                   const std::vector<RoundResult>& p, const std::optional<CallgrindSplit>& cg,
                   const std::optional<PanelCosts>& panels, const Machine& m);

}  // namespace bench
