// Decimal logarithm and power of ten of the decimal type, built on the natural logarithm and the
// exponential. Both work in the calling thread's core registers.
#pragma once

#include "decimal/format/record.h"

// r = log10 x = ln x / ln 10. x = 0 gives -max and x < 0 zero with invalid, as the logarithm gives
// them. Overwrites what bcd_log_core and bcd_div_core overwrite. r may be x.
void bcd_log10(const BcdReal* x, BcdReal* r);

// r = 10^x = e^(x ln 10). A saturated x gives +max (x > 0) or zero (x < 0); x >= 10000 ln 10 gives
// +max; beyond that the exponential saturates (x >= 10000: +max, x <= -10000: zero). Never sets
// invalid. Overwrites what bcd_exp_core and bcd_mul_core overwrite. r may be x.
void bcd_pow10(const BcdReal* x, BcdReal* r);
