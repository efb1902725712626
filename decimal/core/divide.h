// Division of BcdReal values by decimal long division: 59 quotient digits, rounded half-up when
// the dividend's mantissa is at least the divisor's and truncated otherwise.
#pragma once

#include "decimal/format/record.h"

// r = x / y (A <- y, the divisor; B <- x, the dividend; bcd_div_core; r <- R). r may be x or y.
// y = 0 gives bcd_const_max with invalid; x = 0 gives zero. A y of exponent +9999 gives zero, of
// exponent -9999 the maximum of the quotient's sign (invalid when positive); other quotients
// beyond +9999 give the maximum of their sign, below -9999 zero.
void bcd_div(const BcdReal* x, const BcdReal* y, BcdReal* r);
