// Division of BcdReal values by decimal long division: 59 quotient digits, rounded half-up when
// the dividend's mantissa is at least the divisor's and truncated otherwise.
#pragma once

#include "decimal/format/record.h"

// r = x / y (A <- y, the divisor; B <- x, the dividend; bcd_div_core; r <- R). r may be x or y.
// y = 0 gives bcd_const_max with invalid.
void bcd_div(const BcdReal* x, const BcdReal* y, BcdReal* r);

// R = B / A: half-up when B's mantissa is at least A's, truncated otherwise. A and B are left
// unchanged; the work area (bcd_wide1, bcd_wide2, bcd_multiples, the loop counter, the quotient
// digit, bcd_exp_delta, bcd_shift_count) may be overwritten. A zero divisor gives bcd_const_max with
// invalid; a zero dividend zero; a divisor of exponent +9999 zero, of exponent -9999 the maximum of
// the quotient's sign (invalid when positive); other exponents beyond +9999 give the maximum of the
// quotient's sign, below -9999 zero.
void bcd_div_core();
