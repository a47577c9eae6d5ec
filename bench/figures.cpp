// SPDX-License-Identifier: MIT
#include "figures.h"

#include <algorithm>
#include <iomanip>
#include <sstream>

namespace bench {

// Reduces per-round results to printable figures: column and pooled gather values over the rounds,
// stat_of sorts its own copy and takes count, range and median, and show formats them. A missing
// figure has two forms. The optionals are empty, which column skips and show prints as a dash;
// frame_ms and the frame functions built on it return -1, which positive turns into an empty
// optional.
std::optional<Stat> stat_of(std::vector<double> v) {
    if (v.empty()) return std::nullopt;
    std::sort(v.begin(), v.end());
    Stat s;
    s.n = v.size();
    s.min = v.front();
    s.max = v.back();
    // An even count averages the two middle values: 1, 2, 4, 10 gives 3.
    s.median = v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    return s;
}

std::string number(double v, int decimals) {
    std::ostringstream os;
    os << std::fixed << std::setprecision(decimals) << v;
    return os.str();
}

std::string show(const std::optional<Stat>& s, int decimals) {
    if (!s) return "—";
    if (s->n == 1 || s->min == s->max) return number(s->median, decimals);
    return number(s->median, decimals) + " (" + number(s->min, decimals) + "–" +
           number(s->max, decimals) + ")";
}

std::vector<double> column(const std::vector<RoundResult>& rounds, const Pick& pick) {
    std::vector<double> v;
    for (const auto& r : rounds)
        if (auto x = pick(r)) v.push_back(*x);
    return v;
}

std::optional<double> positive(double v) {
    return v >= 0 ? std::optional<double>(v) : std::nullopt;
}

// A count of 0 gives no figure instead of a division by zero; a count of 1 just wraps the total as
// an optional.
std::optional<double> per(double total, double count) {
    return count > 0 ? std::optional<double>(total / count) : std::nullopt;
}

// 30,000,000 ns over 4 frames gives 7.5 ms.
double frame_ms(std::uint64_t ns, std::uint64_t frames) {
    return frames ? static_cast<double>(ns) / static_cast<double>(frames) / 1e6 : -1;
}

std::vector<double> pooled(const std::vector<RoundResult>& rounds,
                           std::vector<double> RoundResult::*field) {
    std::vector<double> v;
    for (const auto& r : rounds) v.insert(v.end(), (r.*field).begin(), (r.*field).end());
    return v;
}

std::optional<double> median(const std::vector<RoundResult>& rounds, const Pick& pick) {
    auto s = stat_of(column(rounds, pick));
    return s ? std::optional<double>(s->median) : std::nullopt;
}

std::optional<double> median_of(const std::vector<double>& v) {
    auto s = stat_of(v);
    return s ? std::optional<double>(s->median) : std::nullopt;
}

double scene_frame(const RoundResult& r) {
    return frame_ms(r.paced.counts.scene_display_ns, r.paced.counts.scene_displays);
}
double slider_frame(const RoundResult& r) {
    return frame_ms(r.paced.counts.slider_display_ns, r.paced.counts.slider_displays);
}
// Needs both parts: if either window drew nothing the result is -1, so half a frame is not
// reported as a whole one.
double program_frame(const RoundResult& r) {
    const double a = scene_frame(r), b = slider_frame(r);
    return a >= 0 && b >= 0 ? a + b : -1;
}

}  // namespace bench
