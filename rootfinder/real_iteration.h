// The variable-shift iteration for a single real zero of the state's polynomial.
#pragma once

#include "decimal/bcd.h"

// Iterates from `start` for a real zero of poly (degree >= 3), at most ten steps. On success
// zero_count = 1, small_zero_re = the zero, small_zero_im = 0 and quot_poly[0 ... n - 1] = poly
// divided by (x - zero). When the iterate stalls with a tiny step, cluster_flag = 1 and `start`
// receives the last iterate. Changes k_poly and k_quot in any case.
void real_iteration(BcdReal& start, int& zero_count, int& cluster_flag);
