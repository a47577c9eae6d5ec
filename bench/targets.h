// SPDX-License-Identifier: MIT
// The targets tarsel is held to, each checked against the rounds and shown
// as PASS or MISS; they never fail the run.
#pragma once

#include <string>
#include <vector>

#include "panels.h"
#include "rounds.h"

namespace bench {

struct Verdict {
    std::string target, measured;
    bool pass;
};

// "No worse": within 10 % of the plain program's median, or within `slack`
// of it, whichever is looser, so that noise on small figures does not decide.
bool no_worse(double ours, double theirs, double slack);

// tarsel's rounds `t` against the plain program's `p`.
std::vector<Verdict> verdicts(const std::vector<RoundResult>& t, const std::vector<RoundResult>& p,
                              const Settings& s);

// Many sliders in a panel: what 100 add over one, a drag against a lone
// slider window, the X server's part of a drag in a large panel against a
// slider window, and an idle panel.
std::vector<Verdict> panel_verdicts(const PanelCosts& p, const PanelSettings& s);

}  // namespace bench
