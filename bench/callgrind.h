// SPDX-License-Identifier: MIT
// Where a drag's CPU goes: one scripted drag under callgrind, and the split of
// callgrind_annotate's function table into our own code and the rest.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "session.h"

namespace bench {

struct CallgrindSplit {
    std::vector<std::string> problems;
    int events = 0;
    unsigned long long total_ir = 0, own_ir = 0;  // summed over the functions
    unsigned long long program_total_ir = 0;      // callgrind_annotate's PROGRAM TOTALS
    std::vector<std::pair<std::string, unsigned long long>> by_object;      // largest first
    std::vector<std::pair<std::string, unsigned long long>> own_functions;  // largest first
};

// One scripted drag of `events` motions under callgrind, counting from the
// press to the last frame only.
// The dump is copied to `keep` unless that is empty.
CallgrindSplit run_callgrind(const Subject& subject, int events, const std::string& keep);

// Our own code: the program's binary and libwexo.
bool is_own_object(const std::string& object, const std::string& program_path);

// Sums the exclusive counts of callgrind_annotate's function table by object
// file. Its lines look like
//   "1,234 (12.34%)  file.c:function [/path/object.so]"
// and leave the object out on a function's inlined parts.
void split_annotation(const std::vector<std::string>& lines, const std::string& program_path,
                      CallgrindSplit& split);

}  // namespace bench
