// Exponential of the decimal type. Works in the calling thread's core registers.
#pragma once

#include "decimal/format/record.h"

// r = e^x (A <- x, bcd_exp_core, r <- R). e^0 = 1 exactly; |x| >= 10000 ln 10 gives
// bcd_const_max for x > 0 and zero for x < 0, and a negative x whose power of ten would be 9999
// gives zero. Never sets invalid; a saturated argument counts by its digits. r may be x.
void bcd_exp(const BcdReal* x, BcdReal* r);
