// The variable-shift iteration for a single real zero of the state's polynomial.
#pragma once

#include "decimal/bcd.h"

// How a real iteration ended.
struct RealIterationResult {
    int zero_count = 0;    // 1: the zero is in small_zero_re; 0: none found
    bool cluster = false;  // the iterate stalled with a tiny step: a cluster of zeros is likely
    BcdReal last{};        // with cluster, the last iterate
};

// Iterates from `start` for a real zero of poly (degree >= 3), at most ten steps. On success
// zero_count = 1, small_zero_re = the zero, small_zero_im = 0 and quot_poly[0 ... n - 1] = poly
// divided by (x - zero). Changes k_poly and k_quot in any case.
RealIterationResult real_iteration(const BcdReal& start);
