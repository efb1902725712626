// Exponential of the decimal type. Works in the core registers and is not reentrant.
#pragma once

#include "decimal/format/record.h"

// r = e^x (A <- x, bcd_exp_core, r <- R). e^0 = 1 exactly; |x| >= 10000 ln 10 gives
// bcd_const_max for x > 0 and zero for x < 0, and a negative x whose power of ten would be 9999
// gives zero. Never sets invalid; a saturated argument counts by its digits. r may be x.
void bcd_exp(const BcdReal* x, BcdReal* r);

// R = e^A. Overwrites A, B, T1, T3, the four wide buffers, bcd_multiples, bcd_exp_delta,
// bcd_shift_count, the core's loop counter and quotient digit and bcd_exp_negative.
void bcd_exp_core();
