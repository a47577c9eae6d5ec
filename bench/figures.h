// SPDX-License-Identifier: MIT
// The figures of the table: a column of a measure over the rounds, its median
// and range, and the derived figures several rows and targets use.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "rounds.h"

namespace bench {

struct Stat {
    double median = 0, min = 0, max = 0;
    std::size_t n = 0;
};

std::optional<Stat> stat_of(std::vector<double> v);
std::string number(double v, int decimals);
// "median (min–max)", or the one value, or a dash for none.
std::string show(const std::optional<Stat>& s, int decimals);

// A round's figure for a row; nullopt where the round has none.
using Pick = std::function<std::optional<double>(const RoundResult&)>;

std::vector<double> column(const std::vector<RoundResult>& rounds, const Pick& pick);
// Every value of a per-round list, over all rounds.
std::vector<double> pooled(const std::vector<RoundResult>& rounds,
                           std::vector<double> RoundResult::*field);
std::optional<double> median(const std::vector<RoundResult>& rounds, const Pick& pick);
std::optional<double> median_of(const std::vector<double>& v);

std::optional<double> positive(double v);
std::optional<double> per(double total, double count);
// Mean of `ns` over `frames` in ms; -1 with no frames.
double frame_ms(std::uint64_t ns, std::uint64_t frames);

double scene_frame(const RoundResult& r);
double slider_frame(const RoundResult& r);
// One frame of the program: what showing one change costs, a scene redraw
// and a slider redraw.
double program_frame(const RoundResult& r);

}  // namespace bench
